/*
 * Moves the results options between the public fields and two sections of the settings. Load reads
 * the numbers and folders first, because the default file names are built from the folders. Save
 * works the other way round and derives the folders from the file names, so a folder used once
 * becomes the default place for later files. The key tables in Load and Save must stay in step, or
 * an option is read but never stored.
 */
#include "app/ResultsDlgSettings.h"

#include "platform/Ini.h"
#include "texts/LanguageString.h"

namespace {

constexpr int RESULTS_CAPTION_TEXT_ID = 63208;
constexpr int SPLIT_TIMES_CAPTION_TEXT_ID = 63209;

std::string TempText(const CIni &settings, const char *key, const std::string &fallback)
{
    const std::string stored = settings.GetString(CResultsDlgSettings::TEMP_SECTION, key);
    // An empty stored text counts as absent, so a caption saved as empty comes back as its
    // default.
    return stored.empty() ? fallback : stored;
}

std::string FolderOf(const std::string &file)
{
    // Gives "out" for "out/t240305.txt". A name without a slash gives an empty folder, which Load
    // later replaces with the program folder.
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string DayFileName(const std::string &folder, char prefix, const QDate &day)
{
    // For folder "out", prefix 't' and 5 March 2024 the result is "out/t240305.txt".
    return folder + "/" + prefix + day.toString(QStringLiteral("yyMMdd")).toStdString() + ".txt";
}

} // namespace

void CResultsDlgSettings::Load(const CIni &settings, const std::string &programFolder, const QDate &today)
{
    const std::pair<const char *, int *> numbers[] = {
        {"NormalResults", &normalResults},
        {"MagazineResults", &magazineResults},
        {"SplittimeResults", &splittimeResults},
        {"FileType", &fileType},
        {"CsvDelimiter", &csvDelimiter},
        {"NewspaperResultsAmount", &newspaperResultsAmount},
        {"LinksBeginningOfCourses", &linksBeginningOfCourses},
        {"FirstnameBeforeLastname", &firstnameBeforeLastname},
        {"ClubInResults", &clubInResults},
        {"LongClubNames", &longClubNames}};
    // The field's present value is the fallback, so a missing key keeps the initial value on a
    // first Load and the last held value on a later one.
    for (const auto &[key, field] : numbers)
        *field = settings.GetInt(SECTION, key, *field);
    resultsPath = settings.GetString(SECTION, "ResultsPath");
    splitTimesPath = settings.GetString(SECTION, "SplitTimesPath");

    // The fallback goes into a local variable only; resultsPath itself stays empty when nothing is
    // stored.
    const std::string resultsFolder = resultsPath.empty() ? programFolder : resultsPath;
    const std::string splitTimesFolder = splitTimesPath.empty() ? programFolder : splitTimesPath;
    const std::string date = " " + today.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    resultFile = TempText(settings, "ResultFile", DayFileName(resultsFolder, 't', today));
    splittimeFile = TempText(settings, "SplittimeFile", DayFileName(splitTimesFolder, 'v', today));
    resultCaption = TempText(settings, "ResultCaption", LoadLanguageString(RESULTS_CAPTION_TEXT_ID) + date);
    splittimeCaption =
        TempText(settings, "SplittimeCaption", LoadLanguageString(SPLIT_TIMES_CAPTION_TEXT_ID) + date);
}

void CResultsDlgSettings::Save(CIni &settings) const
{
    const std::pair<const char *, int> numbers[] = {
        {"NormalResults", normalResults},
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
    // Without this check an empty file name would overwrite the stored folder with an empty one.
    // The resultsPath field is not what gets written.
    if (!resultFile.empty())
        settings.WriteString(SECTION, "ResultsPath", FolderOf(resultFile));
    if (!splittimeFile.empty())
        settings.WriteString(SECTION, "SplitTimesPath", FolderOf(splittimeFile));
    // These four are written even when empty, which makes the next Load use the defaults of its
    // day.
    settings.WriteString(TEMP_SECTION, "ResultFile", resultFile);
    settings.WriteString(TEMP_SECTION, "SplittimeFile", splittimeFile);
    settings.WriteString(TEMP_SECTION, "ResultCaption", resultCaption);
    settings.WriteString(TEMP_SECTION, "SplittimeCaption", splittimeCaption);
}

char CResultsDlgSettings::CsvSeparator() const
{
    return csvDelimiter == 1 ? ',' : ';';
}
