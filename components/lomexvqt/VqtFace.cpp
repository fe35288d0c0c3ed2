/*
 * Keeps the two texts of the face and copies them into read-only boxes whenever a widget exists.
 * Each setter stores its text first and then refreshes, so texts set before CreateWidget are kept
 * and appear as soon as the widget is built.
 */
#include "components/lomexvqt/VqtFace.h"

#include "platform/TextConversion.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// About 42 x 20 mm at 96 dots per inch.
constexpr int FaceWidth = 160;
constexpr int FaceHeight = 76;

QLineEdit *AddBox(QVBoxLayout *layout, QWidget *face, const char *label, const char *name)
{
    layout->addWidget(new QLabel(label, face));
    auto *box = new QLineEdit(face);
    box->setObjectName(name);
    box->setReadOnly(true);
    layout->addWidget(box);
    return box;
}

} // namespace

void VqtFace::SetText1(const std::string &text)
{
    m_text1 = text;
    Refresh();
}

void VqtFace::SetText2(const std::string &text)
{
    m_text2 = text;
    Refresh();
}

QWidget *VqtFace::CreateWidget(QWidget *parent)
{
    m_widget = new QWidget(parent);
    m_widget->resize(FaceWidth, FaceHeight);
    auto *layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    m_box1 = AddBox(layout, m_widget, "Status", "Text1");
    m_box2 = AddBox(layout, m_widget, "Last msg", "Text2");
    Refresh();
    return m_widget;
}

void VqtFace::Refresh()
{
    // m_widget turns null by itself when the host deletes the widget. The box pointers do not,
    // though the boxes die with their parent, so this test must come before their use.
    if (!m_widget)
        return;
    m_box1->setText(ToQString(m_text1));
    m_box2->setText(ToQString(m_text2));
}
