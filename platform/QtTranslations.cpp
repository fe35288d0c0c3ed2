/*
 * Keeps up to two translators installed on the Qt application: the locale's catalogue first, then
 * the program's own texts, because Qt asks the translator installed last first. Each installation
 * begins by removing what the one before left, so translators never pile up.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <map>
#include <utility>

namespace {

// Consulted before Qt's catalogue, as the translator installed last.
class OwnTextTranslator : public QTranslator
{
public:
    explicit OwnTextTranslator(const std::vector<QtTranslations::OwnText> &ownTexts)
    {
        for (const QtTranslations::OwnText &own : ownTexts)
            m_texts[{own.context, own.sourceText}] = own.text;
    }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Null pointers become "" because a std::string cannot be built from null. A text that is
        // not found gives a null QString, which makes Qt go on to the next translator.
        const auto found = m_texts.find({context ? context : "", sourceText ? sourceText : ""});
        return found == m_texts.end() ? QString() : found->second;
    }

    bool isEmpty() const override { return m_texts.empty(); }

private:
    std::map<std::pair<std::string, std::string>, QString> m_texts;
};

void InstallTranslator(std::unique_ptr<QTranslator> translator, std::unique_ptr<QTranslator> &held)
{
    // Qt keeps only the raw pointer, so the held owner has to live until the translator is
    // removed.
    QCoreApplication::installTranslator(translator.get());
    held = std::move(translator);
}

} // namespace

QtTranslations::~QtTranslations()
{
    Remove();
}

bool QtTranslations::Install(const std::string &localeName, const std::vector<OwnText> &ownTexts)
{
    Remove();
    bool loaded = true;
    if (!localeName.empty() && localeName != "en") {
        auto catalogue = std::make_unique<QTranslator>();
        loaded = catalogue->load(QStringLiteral("qt_") + QString::fromStdString(localeName),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (loaded)
            InstallTranslator(std::move(catalogue), m_catalogue);
    }
    if (!ownTexts.empty())
        InstallTranslator(std::make_unique<OwnTextTranslator>(ownTexts), m_ownTexts);
    return loaded;
}

void QtTranslations::Remove()
{
    // Qt has to let go of each translator before it is freed; without an application object there
    // is nothing to remove it from.
    for (std::unique_ptr<QTranslator> *held : {&m_ownTexts, &m_catalogue}) {
        if (*held && QCoreApplication::instance())
            QCoreApplication::removeTranslator(held->get());
        held->reset();
    }
}
