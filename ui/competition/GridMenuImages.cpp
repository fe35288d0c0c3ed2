/*
 * Draws the menu icons at run time from a table of characters and colours, so no image files are
 * needed. The table order is the image index order.
 */
#include "ui/competition/GridMenuImages.h"

#include "competition/MainGridMenuIds.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 20;

struct Glyph
{
    const char *text;
    QRgb colour;
};

// One glyph per image of toolbar order, then the submenu's arrow.
constexpr Glyph kGlyphs[] = {{"\u2715", 0xC03030}, {"+", 0x2E8B57},      {"H", 0xB22222},
                             {"K", 0xCC7722},      {"\u2205", 0x555555}, {"A", 0x3060A0},
                             {"+", 0x3060A0},      {"\u2195", 0x3060A0}, {"?", 0x3060A0},
                             {"i", 0x3060A0},      {"\u23FB", 0x555555}, {"\u29C9", 0x2E8B57},
                             {"\u2399", 0x555555}, {"\u2192", 0x2E8B57}};
// Count images plus the arrow: a glyph added without its index stops the build.
static_assert(std::size(kGlyphs) == GridMenuImage::Count + 1);

QIcon DrawGlyph(const Glyph &glyph)
{
    QPixmap image(kSize, kSize);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // A pixel size keeps the glyph inside the 20-pixel square at any screen resolution.
    font.setPixelSize(15);
    painter.setFont(font);
    // QColor ignores the alpha byte of a QRgb, so 0xC03030 is drawn opaque.
    painter.setPen(QColor(glyph.colour));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(glyph.text));
    return QIcon(image);
}

} // namespace

QList<QIcon> GridMenuImages()
{
    QList<QIcon> images;
    for (const Glyph &glyph : kGlyphs)
        images.append(DrawGlyph(glyph));
    return images;
}
