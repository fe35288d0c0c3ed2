/*
 * Lists languages with 16-pixel icons and carries each language's number as item data. Selecting
 * and reading back both go through that number, so neither depends on the order of the items.
 */
#include "app/LanguageComboBox.h"

#include "competition/TextFields.h"
#include "platform/TextConversion.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr int ICON_SIZE = 16;

} // namespace

CLanguageComboBox::CLanguageComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(QSize(ICON_SIZE, ICON_SIZE));
}

void CLanguageComboBox::AddLanguage(const std::string &numberText, const std::string &displayName,
                                    const std::string &iconPath)
{
    QPixmap image(PathToQString(iconPath));
    // A picture that cannot be loaded gives a null pixmap; it is not counted and its item gets an
    // empty icon.
    if (!image.isNull())
        image = image.scaled(ICON_SIZE, ICON_SIZE);
    if (!image.isNull())
        ++m_imageCount;
    // The item goes where its image went; without any image it is appended.
    const int index = m_imageCount - 1 < 0 ? count() : std::min(m_imageCount - 1, count());
    insertItem(index, image.isNull() ? QIcon() : QIcon(image), ToQString(displayName), TextToInt(numberText));
}

bool CLanguageComboBox::SelectLanguage(const std::string &numberText)
{
    // Both sides are compared as integers, so "01" and "1" mean the same language.
    const int index = findData(TextToInt(numberText));
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

bool CLanguageComboBox::GetSelectedLanguage(std::string &numberText) const
{
    if (currentIndex() < 0) {
        // With nothing selected the caller's old text is cleared, not left standing.
        numberText.clear();
        return false;
    }
    numberText = std::to_string(currentData().toInt());
    return true;
}
