#pragma once

// Language text ids of card intake, its dialogs and its small controls.
namespace IntakeText {
constexpr int Card = 63296;             // "Kortti"
constexpr int TimePrefix = 63376;       // "Aika: "
constexpr int UnknownCourse = 63157;    // "Ei tiedossa"
constexpr int Disqualified = 63174;     // "Hylätty"
constexpr int DidNotFinish = 63175;     // "Keskeytti"
constexpr int NoTime = 63176;           // "Ei aikaa"
constexpr int LoanCardTakeBack = 63252; // "Lainakortti, ota pois."
constexpr int LowBattery = 63254;       // "Varoitus: rastileimasimen %s patteri on loppumassa!"
constexpr int PreEntryRefused = 63502;  // "Lähteväksi lisääminen epäonnistui, ..."
constexpr int SelectCourse = 63503;     // "Valitse rata"
} // namespace IntakeText
