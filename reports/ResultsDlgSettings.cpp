/*
 * Moves the results options between the settings and the public fields, and proposes file names
 * and captions for a day. LoadOptions comes first because ProposeForDay builds its names from the
 * two folders; LoadRunTexts comes after ProposeForDay, which would overwrite what it fills in.
 * Save writes options and folders to one section and names and captions to the other, where
 * LoadRunTexts finds them again.
 */
#include "reports/ResultsDlgSettings.h"

#include "texts/LanguageString.h"
#include "platform/Ini.h"

#include <utility>

namespace {

constexpr int RESULTS_CAPTION_TEXT_ID = 63208;
constexpr int SPLIT_TIMES_CAPTION_TEXT_ID = 63209;

// An empty stored text counts as not stored, so the proposal already in text stays.
void ReplaceWhenStored(const CIni &settings, const char *key, std::string &text)
{
    std::string stored = settings.GetString(CResultsDlgSettings::TEMP_SECTION, key);
    if (!stored.empty())
        text = std::move(stored);
}

std::string FolderOf(const std::string &file)
{
    // Only "/" separates folders here. "/data/t261206.txt" gives "/data", and a bare file name
    // gives an empty folder, which StoredFolder later reads as the program folder.
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string StoredFolder(const CIni &settings, const char *key, const std::string &programFolder)
{
    const std::string folder = settings.GetString(CResultsDlgSettings::SECTION, key);
    return folder.empty() ? programFolder : folder;
}

} // namespace

void CResultsDlgSettings::LoadOptions(const CIni &settings, const std::string &programFolder)
{
    struct Number
    {
        const char *key;
        int *field;
        int fallback;
    };
    // Each key is tied to its field and to the value used when nothing is stored, the same as the
    // field's initial value in the class. A new option needs a line here and one in Save, or it is
    // not kept.
    const Number numbers[] = {{"NormalResults", &normalResults, 0},
                              {"MagazineResults", &magazineResults, 0},
                              {"SplittimeResults", &splittimeResults, 0},
                              {"FileType", &fileType, 0},
                              {"CsvDelimiter", &csvDelimiter, 0},
                              {"NewspaperResultsAmount", &newspaperResultsAmount, 10},
                              {"LinksBeginningOfCourses", &linksBeginningOfCourses, 1},
                              {"FirstnameBeforeLastname", &firstnameBeforeLastname, 1},
                              {"ClubInResults", &clubInResults, 1},
                              {"LongClubNames", &longClubNames, 0}};
    for (const Number &number : numbers)
        *number.field = settings.GetInt(SECTION, number.key, number.fallback);
    // An unknown type falls back to text, as ExtensionOf has no extension for it. The other
    // numbers are taken as stored.
    if (fileType < 0 || fileType > 2)
        fileType = 0;
    resultsPath = StoredFolder(settings, "ResultsPath", programFolder);
    splitTimesPath = StoredFolder(settings, "SplitTimesPath", programFolder);
}

void CResultsDlgSettings::ProposeForDay(const QDate &today)
{
    // In Qt date formats MM is the month, while mm would be minutes. The leading blank parts the
    // date from the caption.
    const std::string date = " " + today.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    // The extension is ".txt" whatever fileType holds; WithExtension can exchange it.
    resultFile = DayFileName(resultsPath, 't', today, ".txt");
    splittimeFile = DayFileName(splitTimesPath, 'v', today, ".txt");
    resultCaption = LoadLanguageString(RESULTS_CAPTION_TEXT_ID) + date;
    splittimeCaption = LoadLanguageString(SPLIT_TIMES_CAPTION_TEXT_ID) + date;
}

void CResultsDlgSettings::LoadRunTexts(const CIni &settings)
{
    ReplaceWhenStored(settings, "ResultFile", resultFile);
    ReplaceWhenStored(settings, "SplittimeFile", splittimeFile);
    ReplaceWhenStored(settings, "ResultCaption", resultCaption);
    ReplaceWhenStored(settings, "SplittimeCaption", splittimeCaption);
}

void CResultsDlgSettings::Save(CIni &settings) const
{
    const std::pair<const char *, int> numbers[] = {{"NormalResults", normalResults},
                                                    {"MagazineResults", magazineResults},
                                                    {"SplittimeResults", splittimeResults},
                                                    {"FileType", fileType},
                                                    {"CsvDelimiter", csvDelimiter},
                                                    {"NewspaperResultsAmount", newspaperResultsAmount},
                                                    {"LinksBeginningOfCourses", linksBeginningOfCourses},
                                                    {"FirstnameBeforeLastname", firstnameBeforeLastname},
                                                    {"ClubInResults", clubInResults},
                                                    {"LongClubNames", longClubNames}};
    for (const auto &[key, value] : numbers)
        settings.WriteInt(SECTION, key, value);
    // The folder is taken from the file name, not from resultsPath, so a changed resultsPath alone
    // is not saved. With an empty name the stored folder is left as it was.
    if (!resultFile.empty())
        settings.WriteString(SECTION, "ResultsPath", FolderOf(resultFile));
    if (!splittimeFile.empty())
        settings.WriteString(SECTION, "SplitTimesPath", FolderOf(splittimeFile));
    // These four are written even when empty, which replaces an earlier entry and lets the next
    // LoadRunTexts keep the proposal.
    settings.WriteString(TEMP_SECTION, "ResultFile", resultFile);
    settings.WriteString(TEMP_SECTION, "SplittimeFile", splittimeFile);
    settings.WriteString(TEMP_SECTION, "ResultCaption", resultCaption);
    settings.WriteString(TEMP_SECTION, "SplittimeCaption", splittimeCaption);
}

char CResultsDlgSettings::CsvSeparator() const
{
    return csvDelimiter == 1 ? ',' : ';';
}

std::string CResultsDlgSettings::ExtensionOf(int fileType)
{
    static const char *const extensions[] = {".txt", ".html", ".csv"};
    return fileType >= 0 && fileType <= 2 ? extensions[fileType] : "";
}

std::string CResultsDlgSettings::WithExtension(const std::string &name, const std::string &extension)
{
    if (name.empty())
        return name;
    const std::size_t componentStart = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
    const std::size_t dot = name.rfind('.');
    // A dot before the last "/" belongs to a folder: "/r.1/list" with ".csv" gives
    // "/r.1/list.csv", while "/r.1/t.txt" gives "/r.1/t.csv".
    const std::string stem = dot != std::string::npos && dot >= componentStart ? name.substr(0, dot) : name;
    return stem + extension;
}

std::string CResultsDlgSettings::DayFileName(const std::string &folder, char prefix, const QDate &day,
                                             const std::string &extension)
{
    // folder has to stand first: it makes the sum a std::string, whereas "/" + prefix alone would
    // be pointer arithmetic. The slash is added here, so folder comes without one at its end:
    // "/data", 't', 6 December 2026 and ".txt" give "/data/t261206.txt".
    return folder + "/" + prefix + day.toString(QStringLiteral("yyMMdd")).toStdString() + extension;
}
