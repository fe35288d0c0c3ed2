/*
 * Keeps the texts, visibility and indicator order of the control's face and draws them with Qt
 * widgets once a host asks for one. Each setter changes the stored state and then calls Refresh,
 * which copies the whole state into the widget if there is one. CreateWidget builds the children
 * first and ends with the same Refresh, so setters may be called before or after it.
 */
#include "components/kd_comm/KdCommFace.h"

#include "platform/TextConversion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

// Place divides by this with integer division, dropping fractions: the connect button at 720, 120
// with size 855 by 375 lands at pixel 48, 8 with size 57 by 25, and a width of 200 becomes 13.
constexpr int TwipsPerPixel = 15;

// A design rectangle in twips, as left, top, width and height.
struct Twips
{
    int left, top, width, height;
};

void Place(QWidget *widget, const Twips &twips)
{
    widget->setGeometry(twips.left / TwipsPerPixel, twips.top / TwipsPerPixel, twips.width / TwipsPerPixel,
                        twips.height / TwipsPerPixel);
}

QString Named(const char *name, std::size_t index)
{
    return QString("%1_%2").arg(name).arg(index);
}

// Colours and places are indexed by the Indicator values, so their order must follow that
// enumeration.
const char *const IndicatorColours[] = {"red", "green", "yellow"};
constexpr Twips IndicatorPlaces[] = {{210, 210, 200, 200}, {210, 200, 200, 225}, {210, 200, 200, 225}};
constexpr Twips ConnectPlace{720, 120, 855, 375};
constexpr int TestButtonsLeft = 1560;
constexpr int TestButtonsTop = 120;
constexpr int TestButtonWidth = 1020;
constexpr int TestButtonHeight = 375;
constexpr Twips FramePlace{0, 600, 14415, 1575};
constexpr Twips CompletionPlaces[] = {{0, 2400, 975, 285}, {1080, 2400, 1335, 285}};
constexpr Twips TimePlaces[] = {{2520, 2400, 5655, 255}, {2520, 2760, 5655, 255}, {120, 2760, 1935, 255}};
const char *const TestButtonCaptions[] = {
    "GetMode",   "SetMode",  "GetTime",   "SetTime",     "KD6",         "Baud",          "SetDefTime",
    "SetPCTime", "BeepCard", "AutoSend?", " alte/neue ", " WriteCard6", " WriteCardWord"};

} // namespace

KdCommFace::KdCommFace()
{
    // The copy is not bounded by the target, so the list must not hold more captions than
    // TestButtonCount.
    std::copy(std::begin(TestButtonCaptions), std::end(TestButtonCaptions), m_buttonCaptions.begin());
}

// Moves the chosen indicator to the end of the stacking and keeps the order of the others. From
// the initial PortIdle, Receiving, PortClosed, showing PortIdle gives Receiving, PortClosed,
// PortIdle.
void KdCommFace::ShowIndicator(Indicator indicator)
{
    std::stable_partition(m_stacking.begin(), m_stacking.end(),
                          [indicator](Indicator each) { return each != indicator; });
    Refresh();
}

void KdCommFace::SetFrameText(const std::string &text)
{
    m_frameText = text;
    Refresh();
}

// A box outside the array makes at() throw before anything is changed or redrawn; a negative
// number turns into a huge index and throws too. The other indexed setters work the same way.
void KdCommFace::SetCompletionText(int box, const std::string &text)
{
    m_completion.at(static_cast<std::size_t>(box)) = text;
    Refresh();
}

void KdCommFace::SetTimeText(int label, const std::string &text)
{
    m_time.at(static_cast<std::size_t>(label)) = text;
    Refresh();
}

void KdCommFace::SetTimeTextVisible(int label, bool visible)
{
    m_timeVisible.at(static_cast<std::size_t>(label)) = visible;
    Refresh();
}

void KdCommFace::SetConnectCaption(const std::string &caption)
{
    m_connectCaption = caption;
    Refresh();
}

void KdCommFace::SetButtonCaption(int button, const std::string &caption)
{
    m_buttonCaptions.at(static_cast<std::size_t>(button)) = caption;
    Refresh();
}

// A second call ties the face to the new widget, and the earlier one gets no more updates.
QWidget *KdCommFace::CreateWidget(QWidget *parent)
{
    m_widget = new QWidget(parent);
    CreateIndicators();
    CreateButtons();
    CreateTexts();
    // Uniting with the origin keeps the margin above the topmost child: the children span 8 to 201
    // pixels vertically, and the height must be 201, not 193. The measuring comes before Refresh
    // because childrenRect leaves out hidden children, and Refresh may hide time labels.
    m_widget->resize(m_widget->childrenRect().united(QRect(0, 0, 1, 1)).size());
    Refresh();
    return m_widget;
}

void KdCommFace::CreateIndicators()
{
    for (std::size_t index = 0; index < m_indicators.size(); ++index) {
        QLabel *indicator = new QLabel(m_widget);
        indicator->setObjectName(Named("shPort", index));
        Place(indicator, IndicatorPlaces[index]);
        // Half the shorter side rounds the corners: 13 by 15 pixels gives a radius of 6.
        indicator->setStyleSheet(QString("background:%1;border-radius:%2px")
                                     .arg(IndicatorColours[index])
                                     .arg(std::min(indicator->width(), indicator->height()) / 2));
        m_indicators[index] = indicator;
    }
}

void KdCommFace::CreateButtons()
{
    m_connectButton = new QPushButton(m_widget);
    m_connectButton->setObjectName("Command2");
    Place(m_connectButton, ConnectPlace);
    // The action is looked up at the click, so SetActions may follow CreateWidget. The lambda
    // holds a pointer to the face, which must therefore still exist whenever a button is clicked.
    QObject::connect(m_connectButton, &QPushButton::clicked, m_widget, [this] {
        if (m_actions.connect)
            m_actions.connect();
    });
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        QPushButton *button = new QPushButton(m_widget);
        button->setObjectName(Named("Command1", index));
        // Buttons stand side by side without gaps: index 2 starts at 1560 + 2 * 1020 = 3600 twips,
        // pixel 240.
        Place(button, {TestButtonsLeft + static_cast<int>(index) * TestButtonWidth, TestButtonsTop,
                       TestButtonWidth, TestButtonHeight});
        QObject::connect(button, &QPushButton::clicked, m_widget, [this, index] {
            if (m_actions.testButton)
                m_actions.testButton(static_cast<int>(index));
        });
        m_buttons[index] = button;
    }
}

void KdCommFace::CreateTexts()
{
    m_frameLabel = new QLabel(m_widget);
    m_frameLabel->setObjectName("lblShow");
    m_frameLabel->setWordWrap(true);
    m_frameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(m_frameLabel, FramePlace);
    for (std::size_t box = 0; box < m_completionBoxes.size(); ++box) {
        m_completionBoxes[box] = new QLineEdit(m_widget);
        m_completionBoxes[box]->setObjectName(Named("txtComplete", box));
        m_completionBoxes[box]->setReadOnly(true);
        Place(m_completionBoxes[box], CompletionPlaces[box]);
    }
    for (std::size_t label = 0; label < m_timeLabels.size(); ++label) {
        m_timeLabels[label] = new QLabel(m_widget);
        m_timeLabels[label]->setObjectName(Named("lblTime", label));
        Place(m_timeLabels[label], TimePlaces[label]);
    }
}

void KdCommFace::Refresh()
{
    // The QPointer turns null when the host destroys the widget. The plain child pointers are then
    // dangling, and this test keeps them from being used.
    if (!m_widget)
        return;
    // Each raise puts its indicator above those raised before, so the last in the stacking ends on
    // top.
    for (Indicator indicator : m_stacking)
        m_indicators[indicator]->raise();
    m_connectButton->setText(ToQString(m_connectCaption));
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setText(ToQString(m_buttonCaptions[index]));
    m_frameLabel->setText(ToQString(m_frameText));
    for (std::size_t box = 0; box < m_completionBoxes.size(); ++box)
        m_completionBoxes[box]->setText(ToQString(m_completion[box]));
    for (std::size_t label = 0; label < m_timeLabels.size(); ++label) {
        m_timeLabels[label]->setText(ToQString(m_time[label]));
        m_timeLabels[label]->setVisible(m_timeVisible[label]);
    }
}
