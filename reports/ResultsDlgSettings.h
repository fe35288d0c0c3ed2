#pragma once

#include <QDate>

#include <string>

class CIni;

// The results options of [ResultsDlgSettings], the day's proposals for the file names and
// captions, and the names and captions of the current run in [ResultsDlgSettings_temp].
class CResultsDlgSettings
{
public:
    static constexpr const char *SECTION = "ResultsDlgSettings";
    static constexpr const char *TEMP_SECTION = "ResultsDlgSettings_temp";

    // The stored options and folders; an empty folder is the program folder, a file type outside
    // 0-2 is text.
    void LoadOptions(const CIni &settings, const std::string &programFolder);
    // "t" and "v" followed by yymmdd and ".txt" in the two folders; the captions with dd.mm.yyyy.
    void ProposeForDay(const QDate &today);
    // Each name and caption of this run that is not empty, in place of the proposal.
    void LoadRunTexts(const CIni &settings);
    // The folders are written as the folders of the result files, and only for a named file.
    void Save(CIni &settings) const;

    // ';' for CsvDelimiter 0 and any value but 1, which means ','.
    char CsvSeparator() const;

    // ".txt", ".html" or ".csv"; "" for another type.
    static std::string ExtensionOf(int fileType);
    // The name cut at the last "." of its last component, with the extension appended; an empty
    // name stays empty.
    static std::string WithExtension(const std::string &name, const std::string &extension);
    // "<folder>/<prefix>yymmdd<extension>".
    static std::string DayFileName(const std::string &folder, char prefix, const QDate &day,
                                   const std::string &extension);

    int normalResults = 0;
    int magazineResults = 0;
    int splittimeResults = 0;
    int fileType = 0; // 0 text, 1 HTML, 2 CSV
    int csvDelimiter = 0;
    int newspaperResultsAmount = 10;
    int linksBeginningOfCourses = 1;
    int firstnameBeforeLastname = 1;
    int clubInResults = 1;
    int longClubNames = 0;
    std::string resultsPath;    // folder of the result file, the program folder when not stored
    std::string splitTimesPath; // folder of the split-time file, likewise
    std::string resultFile;
    std::string splittimeFile;
    std::string resultCaption;
    std::string splittimeCaption;
};
