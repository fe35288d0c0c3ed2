#pragma once

#include <QComboBox>

#include <string>

// The settings dialog's list of languages: a flag icon and a display name per language, the
// language number as item data.
class CLanguageComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CLanguageComboBox(QWidget *parent = nullptr);

    void AddLanguage(const std::string &numberText, const std::string &displayName, const std::string &iconPath);
    // Selects the first item of that language number; false (selection unchanged) when none.
    bool SelectLanguage(const std::string &numberText);
    // "%d" of the selected item's language number; false and "" when nothing is selected.
    bool GetSelectedLanguage(std::string &numberText) const;

private:
    int m_imageCount = 0;
};
