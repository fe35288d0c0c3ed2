/*
 * Supplies the program's pictures without image files: they are either painted at run time or
 * taken from the current Qt style. ProgramIcon and some command icons come from the same small
 * glyph painter, while CommandIcon picks between style picture and glyph by command id. QPixmap
 * and the style need a running QApplication, so pictures are made inside the functions and only
 * the colour is a global.
 */
#include "resources/ProgramIcons.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <map>

namespace {

constexpr int ICON_SIZE = 24;
const QColor BRAND_COLOUR(0xd9, 0x5f, 0x0e);

QPixmap Canvas(int width, int height)
{
    QPixmap pixmap(width, height);
    // A new pixmap has undefined content; the fill also keeps the corners outside a rounded square
    // see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A glyph in a rounded square, for the commands the style has no picture for.
QIcon Glyph(const QString &glyph, const QColor &colour)
{
    QPixmap pixmap = Canvas(ICON_SIZE, ICON_SIZE);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // The half-pixel inset puts the one-pixel outline on whole pixels: the square runs from 1.5 to
    // 22.5, so the line covers pixels 1 and 22 and leaves a margin of one pixel.
    painter.drawRoundedRect(QRectF(1.5, 1.5, ICON_SIZE - 3, ICON_SIZE - 3), 4, 4);
    QFont font = painter.font();
    font.setBold(true);
    // Two letters such as "AZ" need the smaller size to fit the square; a single sign gets 14
    // pixels.
    font.setPixelSize(glyph.size() > 1 ? 10 : 14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, ICON_SIZE, ICON_SIZE), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

QIcon Standard(QStyle::StandardPixmap picture)
{
    return QApplication::style()->standardIcon(picture);
}

} // namespace

QIcon ProgramIcon()
{
    return Glyph(QStringLiteral("KL"), BRAND_COLOUR);
}

QPixmap SplashPicture()
{
    QPixmap pixmap = Canvas(420, 220);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(pixmap.rect(), BRAND_COLOUR);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(40);
    painter.setFont(font);
    painter.drawText(QRect(0, 40, 420, 80), Qt::AlignCenter, QStringLiteral("Kelvora Lite"));
    font.setBold(false);
    font.setPixelSize(16);
    // The painter took a copy of the font at the first setFont, so the changed font has to be set
    // again.
    painter.setFont(font);
    painter.drawText(QRect(0, 120, 420, 40), Qt::AlignCenter, QStringLiteral("Vornhal Solutions Oy"));
    return pixmap;
}

QIcon CommandIcon(int commandId)
{
    // The ids are those of resources/CommandIds.h. Only the kind of picture is stored, and the
    // style is asked on each call, so a changed style gives its own pictures.
    static const std::map<int, QStyle::StandardPixmap> standard{
        {30086, QStyle::SP_FileIcon},
        {30064, QStyle::SP_DialogOpenButton},
        {63103, QStyle::SP_DialogSaveButton},
        {30113, QStyle::SP_DriveHDIcon},
        {30004, QStyle::SP_ArrowDown},
        {63076, QStyle::SP_TrashIcon},
        {30063, QStyle::SP_FileDialogDetailedView},
        {30066, QStyle::SP_FileDialogContentsView},
        {30077, QStyle::SP_FileDialogListView},
        {30096, QStyle::SP_ComputerIcon},
        {30088, QStyle::SP_DirHomeIcon},
        {30121, QStyle::SP_DriveNetIcon},
        {30067, QStyle::SP_DialogHelpButton},
        {30058, QStyle::SP_MessageBoxInformation},
        {63075, QStyle::SP_DialogCloseButton}};
    // Commands drawn as glyphs. No id is in both tables, so the order of the two lookups does not
    // affect the result.
    static const std::map<int, std::pair<const char *, QColor>> drawn{
        {30127, {"\u25F7", QColor(0x2a, 0x6f, 0xb0)}},
        {30078, {"AZ", QColor(0x3a, 0x8a, 0x3a)}},
        {30112, {"\u2261", QColor(0x7a, 0x4a, 0xa0)}},
        {30095, {"E", BRAND_COLOUR}}};
    if (const auto found = standard.find(commandId); found != standard.end())
        return Standard(found->second);
    // fromUtf8 relies on the compiler encoding the escapes in the narrow literals above as UTF-8.
    if (const auto found = drawn.find(commandId); found != drawn.end())
        return Glyph(QString::fromUtf8(found->second.first), found->second.second);
    return {};
}
