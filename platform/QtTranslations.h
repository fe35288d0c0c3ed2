#pragma once

#include <QString>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

// Qt's own texts (the buttons of message boxes, the file dialogs) in one language: Qt's translation
// catalogue of the locale, as the system installs it, replaces the one installed before. Texts the
// program words itself take the place of Qt's.
class QtTranslations
{
public:
    // A text of Qt's, named by its translation context and English source text.
    struct OwnText
    {
        std::string context;
        std::string sourceText;
        QString text;
    };

    QtTranslations() = default;
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    // localeName such as "fi"; "" or "en" leaves Qt's built-in English. False when the locale has
    // no catalogue; the own texts are installed all the same.
    bool Install(const std::string &localeName, const std::vector<OwnText> &ownTexts = {});

private:
    void Remove();

    std::unique_ptr<QTranslator> m_catalogue;
    std::unique_ptr<QTranslator> m_ownTexts;
};
