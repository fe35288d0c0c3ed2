#pragma once

#include <QPointer>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The control's face: three overlapping port indicators (0 closed, red; 1 open and idle, green;
// 2 receiving, yellow; the one brought to the front last shows), the connect button, the row of test
// buttons, the last frame, the completion texts and the time texts. Every element keeps its design
// position at any size of the face. The face keeps its state without a widget; a widget created for
// a host mirrors it.
class KdCommFace
{
public:
    enum Indicator
    {
        PortClosed = 0,
        PortIdle = 1,
        Receiving = 2
    };
    static constexpr int TestButtonCount = 13;

    // What the buttons do: the connect button, and a test button by its index.
    struct Actions
    {
        std::function<void()> connect;
        std::function<void(int)> testButton;
    };

    KdCommFace();

    void SetActions(Actions actions) { m_actions = std::move(actions); }

    void ShowIndicator(Indicator indicator);
    void SetFrameText(const std::string &text);
    void SetCompletionText(int box, const std::string &text);
    void SetTimeText(int label, const std::string &text);
    void SetTimeTextVisible(int label, bool visible);
    void SetConnectCaption(const std::string &caption);
    void SetButtonCaption(int button, const std::string &caption);

    Indicator ShownIndicator() const { return m_stacking.back(); }
    // The indicators from the back to the front.
    const std::array<Indicator, 3> &IndicatorStacking() const { return m_stacking; }
    const std::string &FrameText() const { return m_frameText; }
    const std::string &CompletionText(int box) const
    {
        return m_completion.at(static_cast<std::size_t>(box));
    }
    const std::string &TimeText(int label) const { return m_time.at(static_cast<std::size_t>(label)); }
    bool TimeTextVisible(int label) const { return m_timeVisible.at(static_cast<std::size_t>(label)); }
    const std::string &ConnectCaption() const { return m_connectCaption; }
    const std::string &ButtonCaption(int button) const
    {
        return m_buttonCaptions.at(static_cast<std::size_t>(button));
    }

    QWidget *CreateWidget(QWidget *parent);

private:
    void CreateIndicators();
    void CreateButtons();
    void CreateTexts();
    void Refresh();

    Actions m_actions;
    std::array<Indicator, 3> m_stacking{PortIdle, Receiving, PortClosed};
    std::string m_frameText;
    std::array<std::string, 2> m_completion{"Text1", "Text1"};
    std::array<std::string, 3> m_time{"Label1", "Label1", "Label1"};
    std::array<bool, 3> m_timeVisible{true, true, true};
    std::string m_connectCaption = "com";
    std::array<std::string, TestButtonCount> m_buttonCaptions;

    QPointer<QWidget> m_widget;
    std::array<QLabel *, 3> m_indicators{};
    QPushButton *m_connectButton = nullptr;
    std::array<QPushButton *, TestButtonCount> m_buttons{};
    QLabel *m_frameLabel = nullptr;
    std::array<QLineEdit *, 2> m_completionBoxes{};
    std::array<QLabel *, 3> m_timeLabels{};
};
