#include "components/kd_comm/KdCommFace.h"

#include "platform/TextConversion.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

const char *const IndicatorColours[] = {"red", "green", "yellow"};
constexpr int IndicatorSize = 14;

} // namespace

void KdCommFace::ShowIndicator(Indicator indicator)
{
    m_indicator = indicator;
    Refresh();
}

void KdCommFace::SetFrameText(const std::string &text)
{
    m_frameText = text;
    Refresh();
}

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

QWidget *KdCommFace::CreateWidget(QWidget *parent)
{
    m_widget = new QWidget(parent);
    auto *layout = new QGridLayout(m_widget);
    m_indicatorLabel = new QLabel(m_widget);
    m_indicatorLabel->setFixedSize(IndicatorSize, IndicatorSize);
    m_frameLabel = new QLabel(m_widget);
    m_frameLabel->setWordWrap(true);
    layout->addWidget(m_indicatorLabel, 0, 0);
    layout->addWidget(m_frameLabel, 1, 0, 1, 3);
    for (std::size_t box = 0; box < m_completionBoxes.size(); ++box) {
        m_completionBoxes[box] = new QLineEdit(m_widget);
        m_completionBoxes[box]->setReadOnly(true);
        layout->addWidget(m_completionBoxes[box], 2, static_cast<int>(box));
    }
    for (std::size_t label = 0; label < m_timeLabels.size(); ++label) {
        m_timeLabels[label] = new QLabel(m_widget);
        layout->addWidget(m_timeLabels[label], 3 + static_cast<int>(label), 0, 1, 3);
    }
    Refresh();
    return m_widget;
}

void KdCommFace::Refresh()
{
    if (!m_widget)
        return;
    m_indicatorLabel->setStyleSheet(QString("background:%1;border-radius:%2px")
                                        .arg(IndicatorColours[m_indicator])
                                        .arg(IndicatorSize / 2));
    m_frameLabel->setText(ToQString(m_frameText));
    for (std::size_t box = 0; box < m_completionBoxes.size(); ++box)
        m_completionBoxes[box]->setText(ToQString(m_completion[box]));
    for (std::size_t label = 0; label < m_timeLabels.size(); ++label) {
        m_timeLabels[label]->setText(ToQString(m_time[label]));
        m_timeLabels[label]->setVisible(m_timeVisible[label]);
    }
}
