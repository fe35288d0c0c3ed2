/*
 * Checks how dialog units become pixels, in single values, rectangles, child placement and window
 * size, against figures taken from the same font so that the installed font does not matter.
 */
#include "kit/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(DialogUnitsTest, UnitsAreAQuarterOfTheAverageLetterAndAnEighthOfTheHeight)
{
    for (const int pixelSize : {11, 13, 16, 20}) {
        QFont font;
        font.setPixelSize(pixelSize);
        const CDialogUnits units(font);
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // The string holds 52 letters, so this is their average width; the tolerance of half a
        // pixel allows for a base width rounded to a whole number.
        EXPECT_NEAR(units.BaseWidth(), letters / 52.0, 0.5) << pixelSize;
        EXPECT_EQ(units.BaseHeight(), metrics.height()) << pixelSize;
        EXPECT_EQ(units.ToPixelsX(4), units.BaseWidth());
        EXPECT_EQ(units.ToPixelsY(8), units.BaseHeight());
        EXPECT_EQ(units.ToPixelsX(0), 0);
        EXPECT_EQ(units.ToPixelsX(-4), -units.BaseWidth());
    }
}

TEST(DialogUnitsTest, PixelsRoundHalfAwayFromZero)
{
    QFont font;
    font.setPixelSize(13);
    const CDialogUnits units(font);
    const int base = units.BaseWidth();
    for (const int value : {1, 2, 3, 5, 7, 381, 467}) {
        // Four units make one base width. With a base of 7, a value of 2 is 3.5 and must give 4,
        // and -2 must give -4.
        const double exact = value * base / 4.0;
        EXPECT_EQ(units.ToPixelsX(value), static_cast<int>(exact + 0.5)) << value;
        EXPECT_EQ(units.ToPixelsX(-value), -static_cast<int>(exact + 0.5)) << value;
    }
    const QRect rect = units.ToPixels({7, 224, 177, 19});
    EXPECT_EQ(rect,
              QRect(units.ToPixelsX(7), units.ToPixelsY(224), units.ToPixelsX(177), units.ToPixelsY(19)));
    QWidget parent;
    QWidget child(&parent);
    units.Place(child, {7, 224, 177, 19});
    EXPECT_EQ(child.geometry(), rect);
    units.SetClientSize(parent, 534, 250);
    EXPECT_EQ(parent.size(), QSize(units.ToPixelsX(534), units.ToPixelsY(250)));
}

} // namespace
