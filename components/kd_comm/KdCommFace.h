#pragma once

#include <QPointer>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QWidget;

// The control's face: the port indicator (0 closed, red; 1 open and idle, green; 2 receiving,
// yellow), the last frame, the completion texts and the time texts. The face keeps its texts
// without a widget; a widget created for a host mirrors them.
class KdCommFace
{
public:
    enum Indicator { PortClosed = 0, PortIdle = 1, Receiving = 2 };

    void ShowIndicator(Indicator indicator);
    void SetFrameText(const std::string &text);
    void SetCompletionText(int box, const std::string &text);
    void SetTimeText(int label, const std::string &text);
    void SetTimeTextVisible(int label, bool visible);

    Indicator ShownIndicator() const { return m_indicator; }
    const std::string &FrameText() const { return m_frameText; }
    const std::string &CompletionText(int box) const { return m_completion.at(static_cast<std::size_t>(box)); }
    const std::string &TimeText(int label) const { return m_time.at(static_cast<std::size_t>(label)); }
    bool TimeTextVisible(int label) const { return m_timeVisible.at(static_cast<std::size_t>(label)); }

    QWidget *CreateWidget(QWidget *parent);

private:
    void Refresh();

    Indicator m_indicator = PortClosed;
    std::string m_frameText;
    std::array<std::string, 2> m_completion{"Text1", "Text1"};
    std::array<std::string, 3> m_time{"Label1", "Label1", "Label1"};
    std::array<bool, 3> m_timeVisible{true, true, true};

    QPointer<QWidget> m_widget;
    QLabel *m_indicatorLabel = nullptr;
    QLabel *m_frameLabel = nullptr;
    std::array<QLineEdit *, 2> m_completionBoxes{};
    std::array<QLabel *, 3> m_timeLabels{};
};
