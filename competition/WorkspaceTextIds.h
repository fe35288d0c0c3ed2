#pragma once

// Language text ids of the workspace files, the log replay and the file imports (the card and
// time texts are card intake's, the status texts the main grid's).
namespace WorkspaceText {
constexpr int LoadingWorkspace = 63365;     // "Ladataan leimaustietoja työtilaan"
constexpr int IsPreEntryLog = 63467;        // "Onko kyseessä ennakkoonsyötettyjen lokitiedosto? ..."
constexpr int ReadingStationCsv = 63449;    // "Luetaan Kordane KD-Config CSV-tiedostoa..."
constexpr int RecorderBatch = 63378;        // "Käsitellään BKX:n leimaustietoja"
constexpr int SaveFailed = 63354;           // "Tiedostoon tallennus epäonnistui."
constexpr int AutoSaveFailed = 64020;       // "Automaattinen tallennus epäonnistui:"
constexpr int RecordsSkipped = 64022;       // "Työtilatiedostosta ohitettiin %d vaurioitunutta tietuetta."
constexpr int NewWorkspaceQuestion = 63390; // "Haluatko varmasti luoda uuden työtilan, ..."
constexpr int SaveChangesQuestion = 63291;  // "Tallennetaanko muuttuneet tiedot?"
} // namespace WorkspaceText
