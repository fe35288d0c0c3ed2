/*
 * Fills a list of languages and translates between the number texts of its callers and the
 * integers kept as item data. Numbers are compared as integers, and nothing is selected until
 * SelectLanguage finds a match.
 */
#include "ui/controls/LanguageComboBox.h"

#include "platform/TextConversion.h"
#include "texts/TextFields.h"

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
    if (!image.isNull())
        image = image.scaled(ICON_SIZE, ICON_SIZE);
    // A file that cannot be loaded still takes its place in the image list, as an empty image.
    ++m_imageCount;
    // This must be read before the insertion, because Qt makes the first item of an empty box
    // current.
    const bool wasEmpty = count() == 0;
    insertItem(m_imageCount - 1, image.isNull() ? QIcon() : QIcon(image), ToQString(displayName),
               TextToInt(numberText));
    // Only SelectLanguage chooses a language.
    if (wasEmpty)
        setCurrentIndex(-1);
}

bool CLanguageComboBox::SelectLanguage(const std::string &numberText)
{
    const int index = findData(TextToInt(numberText));
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

bool CLanguageComboBox::GetSelectedLanguage(std::string &numberText) const
{
    if (currentIndex() < 0) {
        numberText.clear();
        return false;
    }
    // The text is rebuilt from the integer, so it need not be spelled as it was given to
    // AddLanguage.
    numberText = std::to_string(currentData().toInt());
    return true;
}
