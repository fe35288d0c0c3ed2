#pragma once

#include <QWidget>

#include <array>
#include <vector>

class Dispatch;
class QComboBox;
class QLineEdit;
class QRadioButton;

// The control's property page "General": the unit, the reading modus, the port (Com1..Com4), the
// time the ZNK2 unit was started and the log file of the first selected control, read and applied
// through the control's dispatch interface.
class GeneralPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PortOptions = 4;

    explicit GeneralPage(QWidget *parent = nullptr);

    // Shows the first control's values and marks the page unchanged.
    void SetSelectedControls(const std::vector<Dispatch *> &controls);
    bool Changed() const { return m_changed; }
    // Writes ComPrt (when a port is checked), ZNK2Start (when its text is a date), LogFile, Unit and
    // modus, in this order, through the properties' setters.
    void ApplyChanges();

private:
    void MarkChanged() { m_changed = true; }
    int CheckedPort() const;

    QComboBox *m_unit;
    QComboBox *m_modus;
    std::array<QRadioButton *, PortOptions> m_ports{};
    QLineEdit *m_znk2Start;
    QLineEdit *m_logFile;
    Dispatch *m_control = nullptr;
    bool m_changed = false;
};
