#pragma once

class KdComm;

// What the buttons of the control's face do: the connect button opens or closes the test port, each
// test button drives one of the public methods with the control's current state. An automation
// error of the method is shown in a message box.
class KdCommTestButtons
{
public:
    static constexpr int TestPort = 15;

    explicit KdCommTestButtons(KdComm &control) : m_control(control) {}

    void Connect();
    void Run(int button);

private:
    void RunButton(int button);
    void SwitchMode();
    void SwitchBaudRate();
    void WriteTestCard();
    void WriteWord();

    KdComm &m_control;
};
