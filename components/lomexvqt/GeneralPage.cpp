/*
 * Builds the form in code and moves values between its fields and one control. SetSelectedControls
 * reads the properties into the fields, each edit marks the page changed, and ApplyChanges writes
 * the fields back. List positions and radio buttons count from 0 while the properties count from
 * 1, so each direction shifts by one. The page keeps only a plain pointer to the control, which
 * must stay alive until another selection replaces it.
 */
#include "components/lomexvqt/GeneralPage.h"

#include "components/lomexvqt/VqtDates.h"
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtLines.h"
#include "platform/TextConversion.h"
#include "platform/automation/Dispatch.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

Variant Get(Dispatch &control, DispId id)
{
    Arguments none;
    return control.Invoke(id, InvokeKind::PropertyGet, none);
}

void Put(Dispatch &control, DispId id, const Variant &value)
{
    Arguments arguments{value};
    control.Invoke(id, InvokeKind::PropertyPut, arguments);
}

QComboBox *AddList(QFormLayout *layout, QWidget *page, const char *label, const char *name, const QStringList &items)
{
    auto *list = new QComboBox(page);
    list->setObjectName(name);
    list->addItems(items);
    layout->addRow(label, list);
    return list;
}

QLineEdit *AddText(QFormLayout *layout, QWidget *page, const char *label, const char *name)
{
    auto *text = new QLineEdit(page);
    text->setObjectName(name);
    layout->addRow(label, text);
    return text;
}

} // namespace

GeneralPage::GeneralPage(QWidget *parent) : QWidget(parent)
{
    setObjectName("General");
    setWindowTitle("General");
    auto *layout = new QFormLayout(this);
    m_unit = AddList(layout, this, "Type of unit connected to PC:", "cmbUnit",
                     {"1 - ZNK2 Program 12 - 13", "2 - Reading Unit", "3 - ZNK2 Program 1 - 11", "4 - BKX"});
    m_modus = AddList(layout, this, "Reading modus:", "cmbModus", {"1 - All data from badge", "2 - Only badgenumber"});
    auto *portFrame = new QGroupBox("Com Port", this);
    auto *portLayout = new QHBoxLayout(portFrame);
    for (int option = 0; option < PortOptions; ++option) {
        // Button 0 is labelled Com1 and named "Option1_0"; the label counts from 1, the object
        // name and the array index from 0.
        auto *button = new QRadioButton(QString("Com%1").arg(option + 1), portFrame);
        button->setObjectName(QString("Option1_%1").arg(option));
        portLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, &GeneralPage::MarkChanged);
        m_ports[static_cast<std::size_t>(option)] = button;
    }
    layout->addRow(portFrame);
    m_znk2Start = AddText(layout, this, "ZNK2 started:", "txtZNK2Start");
    m_logFile = AddText(layout, this, "LogFile:", "txtLogFile");
    connect(m_unit, &QComboBox::currentIndexChanged, this, &GeneralPage::MarkChanged);
    connect(m_modus, &QComboBox::currentIndexChanged, this, &GeneralPage::MarkChanged);
    connect(m_znk2Start, &QLineEdit::textChanged, this, &GeneralPage::MarkChanged);
    connect(m_logFile, &QLineEdit::textChanged, this, &GeneralPage::MarkChanged);
}

void GeneralPage::SetSelectedControls(const std::vector<Dispatch *> &controls)
{
    // Without a control the fields keep what they showed, and ApplyChanges then writes nothing.
    m_control = controls.empty() ? nullptr : controls.front();
    if (!m_control)
        return;
    // ComPrt 3 gives button 2. A port beyond Com4 matches no button and leaves all of them
    // unchecked.
    const int port = Get(*m_control, VqtId::ComPrt).ToInteger() - 1;
    for (int option = 0; option < PortOptions; ++option) {
        QRadioButton *button = m_ports[static_cast<std::size_t>(option)];
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment; otherwise the old choice would stay when no button matches.
        button->setAutoExclusive(false);
        button->setChecked(option == port);
        button->setAutoExclusive(true);
    }
    m_znk2Start->setText(QString::fromStdString(
        VqtLines::DateTimeTextWithMilliseconds(VqtDates::FromVariant(Get(*m_control, VqtId::ZNK2Start)))));
    m_logFile->setText(PathToQString(Get(*m_control, VqtId::LogFile).ToString()));
    // A value without a list entry shows as no selection: Unit 5 gives index 4, which is not below
    // the count of 4, and Unit 0 gives -1 directly. ApplyChanges skips a list without selection,
    // so such a value is not overwritten.
    const auto position = [](QComboBox *list, int index) { list->setCurrentIndex(index < list->count() ? index : -1); };
    position(m_modus, Get(*m_control, VqtId::modus).ToInteger() - 1);
    position(m_unit, Get(*m_control, VqtId::Unit).ToInteger() - 1);
    // Filling the fields above fires the change signals and so sets the flag; it has to be cleared
    // last.
    m_changed = false;
}

int GeneralPage::CheckedPort() const
{
    for (int option = 0; option < PortOptions; ++option)
        if (m_ports[static_cast<std::size_t>(option)]->isChecked())
            return option;
    return -1;
}

void GeneralPage::ApplyChanges()
{
    if (!m_control)
        return;
    if (const int port = CheckedPort(); port >= 0)
        Put(*m_control, VqtId::ComPrt, Variant(static_cast<std::int16_t>(port + 1)));
    // A text that Parse rejects is passed over without a message, and the property keeps its
    // earlier value.
    if (const auto start = VqtDates::Parse(ToCp1252(m_znk2Start->text())))
        Put(*m_control, VqtId::ZNK2Start, Variant::FromDate(VqtDates::ToAutomationDate(*start)));
    Put(*m_control, VqtId::LogFile, Variant(QStringToPath(m_logFile->text())));
    if (m_unit->currentIndex() >= 0)
        Put(*m_control, VqtId::Unit, Variant(static_cast<std::int16_t>(m_unit->currentIndex() + 1)));
    if (m_modus->currentIndex() >= 0)
        Put(*m_control, VqtId::modus, Variant(static_cast<std::int16_t>(m_modus->currentIndex() + 1)));
    // Reached only when every write went through; an exception from one of them leaves the page
    // marked as changed.
    m_changed = false;
}
