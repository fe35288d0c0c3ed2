#pragma once

// Language text ids of the recorder download, its commands and its sessions dialog.
namespace RecorderText {
constexpr int Downloading = 63074;   // "Puretaan leimaustietoja BKX-laitteesta"
constexpr int Count = 63132;         // "kpl"
constexpr int All = 63133;           // "Kaikki"
constexpr int RecorderEmpty = 63134; // "BKX-laitteessa ei ole leimaustietoja."
constexpr int EmptyCaption = 63135;  // "BKX tyhjä"
constexpr int Download = 63136;      // "P&ura"
constexpr int Caption = 63137;       // "Valitse purettava istunto"
constexpr int Group = 63138;         // "Purettavat istunnot ( 0 = uusin )"
constexpr int Leave = 63245;         // "P&oistu"
constexpr int ClearCourses = 63249;  // "Tyhjennetäänkö vanhat radat ennen uusien purkamista?"
constexpr int ClearCaption = 63250;  // "Tyhjennetäänkö radat?"
constexpr int DeviceT38 = 63374;     // "Lomex, T38"
constexpr int NoConnection = 63379;  // "Yhteys BKX-laitteeseen epäonnistui."
constexpr int Refresh = 63380;       // "Päi&vitä istunnot"
constexpr int ClockSet = 63448;      // "BKX-laitteen kello on asetettu samaan aikaan PC:n kellon kanssa."
} // namespace RecorderText
