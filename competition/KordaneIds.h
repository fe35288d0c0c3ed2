#pragma once

#include "platform/automation/Dispatch.h"

// The punch-station handler's window ids, the class identifier and the dispatch ids of the
// punch-station component it hosts, and its language texts.
namespace KordaneId {
inline constexpr int HandlerWindow = 5003;
inline constexpr int Control = 5004;
inline constexpr const char *ClassId = "{5B8E2C41-7D3A-4F6E-9C1B-2A4D6E8F0B13}";

// Events.
inline constexpr DispId ReceiveComplete = 1;
inline constexpr DispId Error = 2;

// Methods.
inline constexpr DispId Initialize = 0x6003006E;
inline constexpr DispId SetModeDirect = 0x6003007C;
inline constexpr DispId GetTime = 0x6003007E;
inline constexpr DispId SetTime = 0x6003007F;
inline constexpr DispId Read_KdC_CardX = 0x60030082;
inline constexpr DispId Read_KdC_5 = 0x60030083;
inline constexpr DispId Read_KdC_6 = 0x60030084;
inline constexpr DispId BeepIfCardReady = 0x60030087;
inline constexpr DispId BeepIfStationReady = 0x60030088;

// Properties.
inline constexpr DispId PortOpen = 0x68030066;
inline constexpr DispId KdC_No = 0x68030062;
inline constexpr DispId KdS_Time = 0x68030054;
inline constexpr DispId KdC_Club = 0x68030052;
inline constexpr DispId KdC_SurName = 0x68030051;
inline constexpr DispId KdC_FirstName = 0x68030050;
inline constexpr DispId KdC_FinishTime = 0x6803003F;
inline constexpr DispId KdC_StartTime = 0x6803003E;
inline constexpr DispId KdC_PunchingCounter = 0x68030039;
inline constexpr DispId KdC_PunchingTimes = 0x68030038;
inline constexpr DispId KdC_PunchingCodeNumbers = 0x68030033;
inline constexpr DispId KdC_PunchingDates = 0x68030031;
inline constexpr DispId KdC_FinishCodeNumber = 0x68030025;
inline constexpr DispId PC_Time = 0x6803001F;
inline constexpr DispId PC_Date = 0x6803001D;
inline constexpr DispId KdS_Date = 0x6803001C;
} // namespace KordaneId

namespace KordaneText {
constexpr int DeviceName = 63433;     // "Kordane"
constexpr int OpenFailed = 63434;     // "Kordane laitteen alustus epäonnistui, ..."
constexpr int ComponentError = 63435; // "Kordane virhe"
constexpr int PortNotOpened = 64060;  // "%s: sarjaporttia %d ei voitu avata."
} // namespace KordaneText
