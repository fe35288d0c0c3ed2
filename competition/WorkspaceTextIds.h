#pragma once

// Language text ids and status panes of the workspace files, the log replay and the file imports.
namespace WorkspaceText {
constexpr int CardPane = 63071;            // status pane of the last card
constexpr int TimePane = 63372;            // status pane of the last time
constexpr int Card = 63296;                // "Kortti"
constexpr int TimePrefix = 63376;          // "Aika: "
constexpr int UnknownCourse = 63157;       // "Ei tiedossa"
constexpr int Disqualified = 63174;        // "Hylätty"
constexpr int DidNotFinish = 63175;        // "Keskeytti"
constexpr int NoTime = 63176;              // "Ei aikaa"
constexpr int LoadingWorkspace = 63365;    // "Ladataan leimaustietoja työtilaan"
constexpr int IsPreEntryLog = 63467;       // "Onko kyseessä ennakkoonsyötettyjen lokitiedosto? ..."
constexpr int ReadingStationCsv = 63449;   // "Luetaan Kordane KD-Config CSV-tiedostoa..."
} // namespace WorkspaceText
