#pragma once

#include <QDate>

#include <string>

class CIni;

// The results options of [ResultsDlgSettings] and the last choices of the current run in
// [ResultsDlgSettings_temp], with their defaults.
class CResultsDlgSettings
{
public:
    static constexpr const char *SECTION = "ResultsDlgSettings";
    static constexpr const char *TEMP_SECTION = "ResultsDlgSettings_temp";

    // The stored options; the texts of this run where they are not empty, else their defaults
    // for the day (folders default to the program folder).
    void Load(const CIni &settings, const std::string &programFolder, const QDate &today);
    // The folders are written as the folders of the result files, and only for a named file.
    void Save(CIni &settings) const;

    // ';' for CsvDelimiter 0 and any value but 1, which means ','.
    char CsvSeparator() const;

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
    std::string resultsPath;
    std::string splitTimesPath;
    std::string resultFile;
    std::string splittimeFile;
    std::string resultCaption;
    std::string splittimeCaption;
};
