#pragma once

// Texts of the two-computer mode.
namespace PreEntryText {
constexpr int StartFunction = 63477;
constexpr int StopFunction = 63478;
constexpr int ChoosePortFirst = 63479;
constexpr int AddToServerRegister = 63484;
// "%s": the failed step and the system's text.
constexpr int ServerNotStarted = 64080;
} // namespace PreEntryText
