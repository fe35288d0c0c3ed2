#pragma once

#include <QRect>

#include <initializer_list>

class CNewDialog;
class QFont;
class QWidget;

// A rectangle of a dialog template, in dialog units.
struct DialogRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a dialog template puts one of the dialog's registered controls.
struct ControlPlace
{
    int id;
    DialogRect rect;
};

// The dialog units of a font, as dialog templates give positions and sizes: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont &font);

    int BaseWidth() const { return m_baseWidth; }
    int BaseHeight() const { return m_baseHeight; }
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(const DialogRect &rect) const;
    // The control's geometry in its parent; a dialog's client size.
    void Place(QWidget &control, const DialogRect &rect) const;
    void SetClientSize(QWidget &dialog, int width, int height) const;
    // The dialog's registered controls where the template puts them.
    void PlaceControls(const CNewDialog &dialog, std::initializer_list<ControlPlace> places) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};
