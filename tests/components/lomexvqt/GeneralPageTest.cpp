/*
 * Tests the property page against a real control: the fixture gives the control known values,
 * selects it in the page, and each test then works on the page's widgets, found by their object
 * names. Edits stay in the page until ApplyChanges writes them, so results are read back from the
 * control and not from the widgets. The page loads its widgets in SetSelectedControls; a value
 * changed in the control afterwards needs another selection to be shown.
 */
#include "components/lomexvqt/GeneralPage.h"
#include "components/lomexvqt/VqtDates.h"
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReading.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class GeneralPageOfAControl : public testing::Test
{
protected:
    void SetUp() override
    {
        control.InitProperties();
        Put(VqtId::Unit, Variant(std::int16_t{BKX}));
        Put(VqtId::ComPrt, Variant(std::int16_t{3}));
        Put(VqtId::LogFile, Variant("/tmp/VQREAD3.LOG"));
        Put(VqtId::ZNK2Start, Variant("05.04.2003 18:47:31"));
        page.SetSelectedControls({&control});
    }

    void Put(DispId id, const Variant &value)
    {
        Arguments arguments{value};
        control.Invoke(id, InvokeKind::PropertyPut, arguments);
    }

    Variant Get(DispId id)
    {
        Arguments none;
        return control.Invoke(id, InvokeKind::PropertyGet, none);
    }

    template <typename Widget> Widget *Find(const char *name) { return page.findChild<Widget *>(name); }

    VqtReading control{[](int) { return std::string(); }};
    // Declared after the control, so the page, which was given the control's address, is destroyed
    // first.
    GeneralPage page;
};

} // namespace

TEST_F(GeneralPageOfAControl, ShowsTheFirstControlsValuesUnchanged)
{
    EXPECT_EQ(page.windowTitle(), "General");
    ASSERT_NE(Find<QComboBox>("cmbUnit"), nullptr);
    EXPECT_EQ(Find<QComboBox>("cmbUnit")->currentText(), "4 - BKX");
    EXPECT_EQ(Find<QComboBox>("cmbUnit")->count(), 4);
    EXPECT_EQ(Find<QComboBox>("cmbModus")->currentText(), "1 - All data from badge");
    // Option numbers start at 0 and ports at 1, so port 3 is Option1_2.
    EXPECT_TRUE(Find<QRadioButton>("Option1_2")->isChecked());
    EXPECT_EQ(Find<QRadioButton>("Option1_2")->text(), "Com3");
    // The page adds the milliseconds, although the start time was put without them.
    EXPECT_EQ(Find<QLineEdit>("txtZNK2Start")->text(), "05.04.2003 18:47:31.000");
    EXPECT_EQ(Find<QLineEdit>("txtLogFile")->text(), "/tmp/VQREAD3.LOG");
    EXPECT_FALSE(page.Changed());
    Find<QLineEdit>("txtLogFile")->setText("/tmp/other.log");
    EXPECT_TRUE(page.Changed());
}

TEST_F(GeneralPageOfAControl, ApplyingWritesEveryValueAndBadgeNumberModeLeavesTheReadingUnit)
{
    Find<QRadioButton>("Option1_0")->setChecked(true);
    Find<QLineEdit>("txtZNK2Start")->setText("1.6.2026 9:15:00");
    Find<QLineEdit>("txtLogFile")->setText("/tmp/other.log");
    // Only the mode is changed here, yet the unit below is expected to go from BKX to READUNIT:
    // applying badge number mode sets the unit as well.
    Find<QComboBox>("cmbModus")->setCurrentIndex(1);
    page.ApplyChanges();
    EXPECT_EQ(Get(VqtId::ComPrt).ToInteger(), 1);
    // The day and month were typed without leading zeros, and 1.6.2026 is read day first, as 1
    // June.
    EXPECT_EQ(VqtDates::FromVariant(Get(VqtId::ZNK2Start)), QDateTime(QDate(2026, 6, 1), QTime(9, 15)));
    EXPECT_EQ(Get(VqtId::LogFile).ToString(), "/tmp/other.log");
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), READUNIT);
    EXPECT_EQ(Get(VqtId::modus).ToInteger(), BADGE);
    EXPECT_FALSE(page.Changed());
}

TEST_F(GeneralPageOfAControl, AStartTimeThatIsNoDateIsNotAppliedButTheRestIs)
{
    // February has no 31st day, so the text has the right form but is no date. The control keeps
    // its old start time, while the unit chosen next is still applied.
    Find<QLineEdit>("txtZNK2Start")->setText("31.02.2026 10:00:00");
    Find<QComboBox>("cmbUnit")->setCurrentIndex(1);
    page.ApplyChanges();
    EXPECT_EQ(VqtDates::FromVariant(Get(VqtId::ZNK2Start)), QDateTime(QDate(2003, 4, 5), QTime(18, 47, 31)));
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), READUNIT);
}

TEST_F(GeneralPageOfAControl, APortWithoutAnOptionChecksNoneAndApplyingKeepsIt)
{
    Put(VqtId::ComPrt, Variant(std::int16_t{9}));
    // Selecting the control again makes the page load port 9, which none of its options stands
    // for.
    page.SetSelectedControls({&control});
    for (int option = 0; option < GeneralPage::PortOptions; ++option)
        EXPECT_FALSE(Find<QRadioButton>(QString("Option1_%1").arg(option).toUtf8().constData())->isChecked());
    // With no option checked there is no port to write, so applying must leave 9 and not fall back
    // to a first option.
    page.ApplyChanges();
    EXPECT_EQ(Get(VqtId::ComPrt).ToInteger(), 9);
}
