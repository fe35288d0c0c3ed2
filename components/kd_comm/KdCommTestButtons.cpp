/*
 * Turns clicks on the control's test face into calls of its public methods. Connect and Run are
 * the entry points, and both catch AutomationError so that a failing method ends in a message box.
 * Run passes the button number to RunButton, which either calls the control directly or uses a
 * helper whose choice depends on the current station mode, port settings or extended protocol. The
 * port has to be set up by Initialize before it is opened.
 */
#include "components/kd_comm/KdCommTestButtons.h"

#include "components/kd_comm/KdComm.h"
#include "platform/Prompts.h"
#include "platform/automation/AutomationError.h"

#include <cstdlib>

namespace {

constexpr std::uint8_t ModeDirect = 'M';
constexpr int TestBaudRate = 38400;
constexpr int SlowBaudRate = 4800;

} // namespace

void KdCommTestButtons::Connect()
{
    try {
        if (m_control.m_port.PortOpen()) {
            m_control.PutPortOpen(false);
            m_control.m_face.SetConnectCaption("verbinden");
            return;
        }
        // The caption changes only after both calls succeed, so an error from either one leaves
        // the button offering to connect.
        m_control.Initialize(Variant(TestPort), Variant(TestBaudRate), Variant(ms_256), "", set_yes);
        m_control.PutPortOpen(true);
        m_control.m_face.SetConnectCaption("trennen");
    } catch (const AutomationError &error) {
        ShowMessageBox(error.what(), MB_ICONERROR);
    }
}

void KdCommTestButtons::Run(int button)
{
    try {
        RunButton(button);
    } catch (const AutomationError &error) {
        ShowMessageBox(error.what(), MB_ICONERROR);
    }
}

void KdCommTestButtons::RunButton(int button)
{
    KdComm &k = m_control;
    switch (button) {
    case 0:
        k.GetMode();
        return;
    case 1:
        SwitchMode();
        return;
    case 2:
        k.GetTime();
        return;
    case 3:
        k.SetTime();
        return;
    case 4:
        k.Read_KdC_CardX(CardX_Punch_Blocks);
        return;
    case 5:
        SwitchBaudRate();
        return;
    case 6:
        k.SetDefinedTime(Variant(2006), Variant(5), Variant(1), Variant(20), Variant(37), Variant(48));
        return;
    case 7:
        k.SetPcTimeWithStation();
        return;
    case 8:
        k.BeepIfCardReady();
        return;
    case 9:
        k.GetKdS_CPC();
        return;
    case 10:
        // This button sends nothing; it flips the flag that later commands work with.
        k.m_properties.Use_OldStation_Commands = !k.m_properties.Use_OldStation_Commands;
        return;
    case 11:
        WriteTestCard();
        return;
    case 12:
        WriteWord();
        return;
    default:
        return;
    }
}

void KdCommTestButtons::SwitchMode()
{
    // Any mode other than 'M', including the initial 0, switches to direct.
    if (m_control.m_state.stationMode == ModeDirect)
        m_control.SetModeRemote();
    else
        m_control.SetModeDirect();
}

void KdCommTestButtons::SwitchBaudRate()
{
    constexpr int BaudButton = 5;
    // atoi reads just the leading number of the settings text, so "4800,n,8,1" gives 4800. The new
    // caption names the rate that the next click will set.
    if (std::atoi(m_control.m_port.Settings().c_str()) == SlowBaudRate) {
        m_control.m_face.SetButtonCaption(BaudButton, "Set4800");
        m_control.SetKdS_Baudrate(set_34800);
    } else {
        m_control.m_face.SetButtonCaption(BaudButton, "Set38400");
        m_control.SetKdS_Baudrate(set_4800);
    }
}

void KdCommTestButtons::WriteTestCard()
{
    const Variant result = m_control.Write_Kd6(
        Variant(std::int32_t{123}), Variant("H21"), Variant("Testaaja"), Variant("Teemu"), Variant("FIN"),
        Variant("KOK"), Variant("4711"), Variant("0401234567"), Variant("teemu@example.org"),
        Variant("00100"), Variant("Helsinki"), Variant("Testikatu 1"), Variant("M"), Variant("01.02.1990"));
    // An empty result counts as failure and is tested first, so ToBool is reached only with a
    // value.
    if (result.IsEmpty() || !result.ToBool())
        ShowMessageBox("Write_Card Fehler!");
}

void KdCommTestButtons::WriteWord()
{
    // The flag is set before Command so that it is already in place while the command is sent.
    m_control.m_state.bNur1malWrite = true;
    const std::uint8_t code = m_control.IsExtended() ? 0xE4 : 0x64;
    m_control.Command(Variant(ByteArray{code, 1, 1, 1, 'A', 'B', 'C', 'D'}), KD_Standard);
}
