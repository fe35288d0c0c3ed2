#pragma once

#include "platform/automation/Dispatch.h"

#include <cstdint>

// The automation contract of the tag-reader control: dispatch ids of _VqtReading and __VqtReading
// and the enumerations eUnit and eModus.
namespace VqtId {

// Properties of _VqtReading.
inline constexpr DispId Unit = 0x68030013;
inline constexpr DispId modus = 0x68030012;
inline constexpr DispId LogFile = 0x68030011;
inline constexpr DispId ZNK2Start = 0x68030010;
inline constexpr DispId ComPrt = 0x6803000F;
inline constexpr DispId iComStarted = 0x6803001D;
inline constexpr DispId iSpool = 0x6803001F;
inline constexpr DispId iGetMessage = 0x6803001E;
inline constexpr DispId iSetClock = 0x6803003F;
inline constexpr DispId iClearMem = 0x6803003E;
inline constexpr DispId iGetStatus = 0x6803005F;
inline constexpr DispId iNewSession = 0x6803005E;

// Methods of _VqtReading.
inline constexpr DispId StartComm = 0x6003001A;
inline constexpr DispId StopComm = 0x6003001C;
inline constexpr DispId Spool = 0x6003003C;
inline constexpr DispId GetMessage = 0x6003003D;
inline constexpr DispId ClearMem = 0x6003005C;
inline constexpr DispId SetClock = 0x6003005D;
inline constexpr DispId GetStatusFromBKX = 0x6003007E;
inline constexpr DispId BKXNewSession = 0x6003007F;

// Events of __VqtReading.
inline constexpr DispId GetNextBadge = 1;
inline constexpr DispId GetNextBadgeNo = 2;

} // namespace VqtId

// eUnit: the unit on the serial port.
enum eUnit : std::int16_t { ZNK2 = 1, READUNIT = 2, ZNK2LOW = 3, BKX = 4 };
// eModus: what the reading unit returns.
enum eModus : std::int16_t { ALLDATA = 1, BADGE = 2 };
