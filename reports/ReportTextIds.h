#pragma once

// Language text ids of the result lists.
namespace report_text_id {

constexpr int Disqualified = 63174;     // "Hylätty"
constexpr int DidNotFinish = 63175;     // "Keskeytti"
constexpr int NoTime = 63176;           // "Ei aikaa"
constexpr int DisqualifiedRank = 63260; // "Hyl"
constexpr int DidNotFinishRank = 63261; // "Kesk"
constexpr int Started = 63256;          // "Lähti"
constexpr int StartedShort = 63326;     // "Läht"
constexpr int AtControls = 63257;       // "tilanne rasteilla"
constexpr int LegTimes = 63262;         // "rastivälien ajat"
constexpr int Result = 63259;           // "Tulos"
constexpr int UnknownCourse = 63157;    // "Ei tiedossa"
constexpr int PrintedAt = 63427;        // "Tulostettu"
constexpr int Name = 63164;             // "Nimi"
constexpr int Course = 63108;           // "Rata"
constexpr int TimePrefix = 63376;       // "Aika: "
constexpr int Number = 63428;           // "Nro"
constexpr int Code = 63429;             // "Koodi"
constexpr int Leg = 63430;              // "Rastiväli"

} // namespace report_text_id
