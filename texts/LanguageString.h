#pragma once

#include <string>

// The text of a language text id in the language of [Settings] Language: the main frame's
// translation on its threads, else (or when that is empty) the built-in Finnish text, else "".
std::string LoadLanguageString(int textId);

// A command text holds "status text#tooltip": the part before the first "#", and the part
// between the first and the second "#" cut to the 79 characters a tooltip request holds.
std::string CommandStatusText(const std::string &commandText);
std::string CommandTooltipText(const std::string &commandText);
