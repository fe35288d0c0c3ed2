/*
 * Pairs the members of the tag-reader component with the numbers they are called by, so a constant
 * must keep the component's own number whatever its C++ name becomes. A property has a single id
 * here, shared by its get and its put member in the wrapper.
 */
#pragma once

#include "platform/automation/Dispatch.h"

// Dispatch ids of the tag-reader component's members and events.
namespace VqtReadingId {
inline constexpr DispId Unit = 0x68030013;
inline constexpr DispId Modus = 0x68030012;
inline constexpr DispId LogFile = 0x68030011;
inline constexpr DispId ZNK2Start = 0x68030010;
inline constexpr DispId StartComm = 0x6003001A;
inline constexpr DispId StopComm = 0x6003001C;
inline constexpr DispId ComPrt = 0x6803000F;
inline constexpr DispId IComStarted = 0x6803001D;
inline constexpr DispId Spool = 0x6003003C;
inline constexpr DispId ISpool = 0x6803001F;
inline constexpr DispId GetMessage = 0x6003003D;
inline constexpr DispId IGetMessage = 0x6803001E;
inline constexpr DispId ISetClock = 0x6803003F;
inline constexpr DispId IClearMem = 0x6803003E;
inline constexpr DispId ClearMem = 0x6003005C;
inline constexpr DispId SetClock = 0x6003005D;
inline constexpr DispId IGetStatus = 0x6803005F;
inline constexpr DispId GetStatusFromBKX = 0x6003007E;
inline constexpr DispId INewSession = 0x6803005E;
inline constexpr DispId BKXNewSession = 0x6003007F;
// CVqtReading declares no member for this id or the next one.
inline constexpr DispId GetNextBadge = 1;
inline constexpr DispId GetNextBadgeNo = 2;
} // namespace VqtReadingId
