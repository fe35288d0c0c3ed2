#pragma once

// Language text ids of card intake and its dialogs (the status texts and the time prefix are the
// main grid's, competition/MainGridIds.h).
namespace IntakeText {
constexpr int Card = 63296;             // "Kortti"
constexpr int UnknownCourse = 63157;    // "Ei tiedossa"
constexpr int LoanCardTakeBack = 63252; // "Lainakortti, ota pois."
constexpr int LowBattery = 63254;       // "Varoitus: rastileimasimen %s patteri on loppumassa!"
constexpr int PreEntryRefused = 63502;  // "Lähteväksi lisääminen epäonnistui, ..."
constexpr int SelectCourse = 63503;     // "Valitse rata"
} // namespace IntakeText

// Status-bar panes that card intake writes.
namespace IntakePane {
constexpr int LastCard = 63071;
constexpr int Time = 63372;
} // namespace IntakePane
