/*
 * Fixes the numbers and codes that the control and its automation callers must agree on. The ids
 * are compile-time constants, so the dispatcher can use the method ids as case labels and compare
 * property ids directly. It searches the property table before it switches over the methods, so a
 * method id that also stood in the table would not reach its case. Clients may have these values
 * built in, so changing one breaks them even though this code still compiles.
 */
#pragma once

#include "platform/automation/Dispatch.h"

// The automation contract of the punch-station control: dispatch ids of its methods, properties and
// events, its enumerations and the numbers of its Error event.
namespace KdCommId {

// Methods of _KdComm.
inline constexpr DispId Initialize = 0x6003006E;
// Method ids must differ from one another, because the dispatcher lists them in one switch and two
// equal case labels do not compile.
inline constexpr DispId GetKdS_LastAdr_NewBoard = 0x60030076;
inline constexpr DispId GetKdS_BackUp_NewBoard = 0x60030077;
inline constexpr DispId SetKdS_ExtendedProtocol_NewBoard = 0x60030078;
inline constexpr DispId SetKdS_Baudrate = 0x60030079;
inline constexpr DispId GetKdS_CPC = 0x6003007A;
inline constexpr DispId GetMode = 0x6003007B;
inline constexpr DispId SetModeDirect = 0x6003007C;
inline constexpr DispId SetModeRemote = 0x6003007D;
inline constexpr DispId GetTime = 0x6003007E;
inline constexpr DispId SetTime = 0x6003007F;
inline constexpr DispId SetPcTimeWithStation = 0x60030080;
inline constexpr DispId SetKdS_OFF = 0x60030081;
inline constexpr DispId Read_KdC_CardX = 0x60030082;
inline constexpr DispId Read_KdC_5 = 0x60030083;
inline constexpr DispId Read_KdC_6 = 0x60030084;
inline constexpr DispId Clear_CardData = 0x60030085;
inline constexpr DispId Command = 0x60030086;
inline constexpr DispId BeepIfCardReady = 0x60030087;
inline constexpr DispId BeepIfStationReady = 0x60030088;
inline constexpr DispId GetKdS_No_NewBoard = 0x60030089;
inline constexpr DispId GetKdS_sdata_NewBoard = 0x6003008A;
inline constexpr DispId SetDefinedTime = 0x6003008B;
inline constexpr DispId Write_Kd6 = 0x6003008C;
inline constexpr DispId Clear_KdCard_NewBoard = 0x6003008D;
inline constexpr DispId Write_KdCardX = 0x6003008E;
inline constexpr DispId Write_KdCardX_Bonus = 0x6003008F;
inline constexpr DispId zeit = 0x60030090;
inline constexpr DispId ViewHex = 0x60030091;
inline constexpr DispId BinToNum = 0x60030092;
inline constexpr DispId NumToBin = 0x60030093;
// The numbering is not continuous: it jumps here from 0x60030093 to 0x600300A5 and has further
// gaps below, so an id cannot be worked out from a method's position in the list.
inline constexpr DispId reConvertPrint = 0x600300A5;
inline constexpr DispId ConvertPrint = 0x600300A6;
inline constexpr DispId GetTimeKD = 0x600300A7;
inline constexpr DispId AddTimeKd = 0x600300A8;
inline constexpr DispId DifTimeKd = 0x600300A9;
inline constexpr DispId AppendFile = 0x600300AA;
inline constexpr DispId SendArray = 0x600300AD;
inline constexpr DispId makeCommandArray = 0x600300AE;
inline constexpr DispId makeSendArray = 0x600300AF;
inline constexpr DispId isNoPunch = 0x600300B9;
inline constexpr DispId isAllBytes = 0x600300BA;
inline constexpr DispId aGibKdSNr = 0x600300BC;

// Properties of _KdComm (those the component's own code names; the full table is KdCommPropertyTable).
inline constexpr DispId CommPort = 0x68030068;
// CommPort and Settings have their own branches in the dispatcher and in the property bag code,
// because their values are kept by the port object.
inline constexpr DispId Settings = 0x68030067;
inline constexpr DispId PortOpen = 0x68030066;
// ToolTip depends on Version when properties are loaded or saved, as its default text contains the
// version.
inline constexpr DispId ToolTip = 0x68030065;
inline constexpr DispId Version = 0x68030064;
inline constexpr DispId AES_Input = 0x68030063;
inline constexpr DispId KdC_No = 0x68030062;
inline constexpr DispId KdS_Mode = 0x6803005E;
inline constexpr DispId KdS_No = 0x6803005D;
inline constexpr DispId KdS_Time = 0x68030054;
inline constexpr DispId KdS_TimeKD = 0x68030053;
inline constexpr DispId KdC_Club = 0x68030052;
inline constexpr DispId KdC_SurName = 0x68030051;
inline constexpr DispId KdC_FirstName = 0x68030050;
inline constexpr DispId KdC_StartTime = 0x6803003E;
inline constexpr DispId KdC_FinishTime = 0x6803003F;
inline constexpr DispId KdC_PunchingCounter = 0x68030039;
inline constexpr DispId KdC_PunchingTimes = 0x68030038;
inline constexpr DispId KdC_PunchingCodeNumbers = 0x68030033;
inline constexpr DispId KdC_PunchingDates = 0x68030031;
inline constexpr DispId KdC_FinishCodeNumber = 0x68030025;
inline constexpr DispId PC_Time = 0x6803001F;
inline constexpr DispId PC_Date = 0x6803001D;
inline constexpr DispId KdS_Date = 0x6803001C;
inline constexpr DispId Use_OldStation_Commands = 0x68030019;

// Events of __KdComm.
inline constexpr DispId ReceiveComplete = 1;
// Event ids are small numbers of their own, apart from the ranges used for methods and properties.
inline constexpr DispId Error = 2;

} // namespace KdCommId

// Enumerations of the type library.
enum CardXCardRead_Type : int {
    // The negative values are modes and not block numbers, so a value has to be tested for its
    // sign before it is used as a block index.
    CardX_BlocksP = -3,
    CardX_Punch_Blocks = -2,
    CardX_Punch_BlocksP = -1,
    CardX_block_0 = 0,
    CardX_block_1 = 1,
    CardX_AutoSend_Blocks = 8,
};
// Unscoped enumerators share the surrounding scope, which is why block_0 and CardX_block_0 need
// different names. Only the first and last block are named; a number between them, such as 3, is
// still a valid value because the underlying type is fixed as int.
enum Card6Read_Type : int { Punch_0_blocks = -2, Punch_1_blocks = -1, block_0 = 0, block_7 = 7, AutoSend_Blocks = 8 };
// The value 1 has no name here, so the enumerators cannot be treated as a continuous range.
enum Command_Type : int { KD_Standard = 0, Character = 2 };
enum ms_Type : int { ms_no = 0, ms_20 = 1, ms_256 = 2 };
enum Set_Type : int { set_no = 0, set_yes = 1 };
// The values are selectors and not rates: 4800 passed as a number would match neither of them.
enum Set_Baud : int { set_4800 = 0, set_34800 = 1 };
// The values are plain numbers and not flags: Series2 | Series4 gives 6, which is Series6.
enum CardX_CardSeries : int { Series1 = 1, Series2 = 2, Series4 = 4, Series6 = 6, Series15 = 15 };

// Numbers of the Error event.
namespace KdCommError {
// The codes are text with leading zeros; turned into a number, "001" would become 1 and no longer
// match. As they are character pointers, == between two of them compares addresses, so a
// comparison has to go through std::string or strcmp.
inline constexpr const char *Nak = "001";
inline constexpr const char *InvalidDayOfBirth = "006";
inline constexpr const char *NoClearCard = "010";
inline constexpr const char *NoAutoSend = "012";
inline constexpr const char *InvalidDefinedTime = "013";
inline constexpr const char *WrongCardSeries = "014";
inline constexpr const char *CardXMissing = "015";
inline constexpr const char *CardTextTooLong = "016";
inline constexpr const char *OnlyNamesExpected = "017";
inline constexpr const char *PortNotOpen = "021";
inline constexpr const char *InitializeProblems = "099";
inline constexpr const char *ValueRange = "106";
} // namespace KdCommError
