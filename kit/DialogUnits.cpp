/*
 * Converts dialog template units to pixels with two base sizes measured once from the font at
 * construction. The conversions go through Scale, so positions, control sizes and the dialog's
 * client size round alike.
 */
#include "kit/DialogUnits.h"

#include "kit/NewDialog.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace {

// units * base / divisor, rounded half away from zero.
int Scale(int units, int base, int divisor)
{
    // Multiplied in 64 bits before dividing, to avoid overflow and early rounding. With base 7 and
    // divisor 4, 6 units give 42, and (42 + 2) / 4 is 11, as 10.5 rounds up.
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

// The average width of the 52 Latin letters, rounded.
int AverageLetterWidth(const QFontMetrics &metrics)
{
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // A total of 390 gives 15 for two letters, then (15 + 1) / 2 = 8, so 7.5 rounds up.
    return (letters / 26 + 1) / 2;
}

} // namespace

CDialogUnits::CDialogUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    m_baseWidth = AverageLetterWidth(metrics);
    m_baseHeight = metrics.height();
}

int CDialogUnits::ToPixelsX(int units) const
{
    return Scale(units, m_baseWidth, 4);
}

int CDialogUnits::ToPixelsY(int units) const
{
    return Scale(units, m_baseHeight, 8);
}

QRect CDialogUnits::ToPixels(const DialogRect &rect) const
{
    return {ToPixelsX(rect.x), ToPixelsY(rect.y), ToPixelsX(rect.width), ToPixelsY(rect.height)};
}

void CDialogUnits::Place(QWidget &control, const DialogRect &rect) const
{
    control.setGeometry(ToPixels(rect));
}

void CDialogUnits::SetClientSize(QWidget &dialog, int width, int height) const
{
    dialog.setFixedSize(ToPixelsX(width), ToPixelsY(height));
}

void CDialogUnits::PlaceControls(const CNewDialog &dialog, std::initializer_list<ControlPlace> places) const
{
    // An id for which the dialog has no control is skipped.
    for (const ControlPlace &place : places)
        if (QWidget *control = dialog.GetDlgItem(place.id))
            Place(*control, place.rect);
}
