#pragma once

// The program's window messages. A message posted to a QObject travels as a WindowMessage event
// (platform/WindowMessage.h) whose event type is QEvent::User plus the message number.
constexpr int WM_USER = 0x0400;

constexpr int WM_SESSION_HEADER = WM_USER + 4;
constexpr int WM_SESSION_QUERY = WM_USER + 6;
constexpr int WM_START_TAG_READER = WM_USER + 8;
constexpr int WM_LOW_BATTERY_CODES = WM_USER + 11;
constexpr int WM_OPEN_FILE = WM_USER + 12;
constexpr int WM_PREENTRY_EDIT = WM_USER + 13;
constexpr int WM_TAG_LINE = WM_USER + 14;
constexpr int WM_PROGRESS_TOPMOST = WM_USER + 15;
constexpr int WM_STATION_OPEN = WM_USER + 16;
constexpr int WM_STATION_READOUT = WM_USER + 17;
constexpr int WM_STATION_ERROR = WM_USER + 18;
constexpr int WM_STATION_RECEIVED = WM_USER + 19;
constexpr int WM_ADD_COMPETITOR = WM_USER + 20;
constexpr int WM_OPEN_STATION_HANDLER = WM_USER + 21;
constexpr int WM_FIND_PERSON = WM_USER + 22;
constexpr int WM_SESSION_LINE = WM_USER + 23;
constexpr int WM_CREATE_AREA_GRID = WM_USER + 24;
constexpr int WM_RESUME_READER = WM_USER + 26;
constexpr int WM_PREENTRY_SERVER_ADD = WM_USER + 27;
constexpr int WM_PREENTRY_SERVER_MODIFY = WM_USER + 28;
constexpr int WM_PUNCH_MENU = WM_USER + 29;
// Sent by the grid combo cell's editor to its owner just after and just before it stores a choice.
constexpr int WM_COMBO_CHOICE_STORED = WM_USER + 100;
constexpr int WM_COMBO_CHOICE_STORING = WM_USER + 101;

// The name under which the date-time edit registers its message (RegisterWindowMessage).
constexpr const char *WM_DATETIME_EDIT_NAME = "WM_DATETIME_EDIT";
