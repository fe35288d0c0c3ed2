#pragma once

#include <string>

// Field texts: a field is a run of characters terminated by its separator ("a,b,c," holds three
// fields, "a,b,c" only two), and the number conversions every line reader uses.

// Leading-digits rule: blanks skipped, optional sign, digits; the rest ignored; no digits gives 0.
int TextToInt(const std::string &text);
// The same rule for a floating value ("." as the decimal point, whatever the locale).
double TextToDouble(const std::string &text);

int CountChars(const std::string &text, const std::string &characterSet);

// Field n (1-based; n below 1 acts as 1); "" when the text holds fewer than n separators, which
// leaves the text unchanged. With keep false a found field and every field before it leave the text.
std::string GetField(std::string &text, int n, bool keep, char separator);
int GetFieldInt(std::string &text, int n, bool keep, char separator);

// The part before the first character of the set; the text loses that part and, unless
// keepSeparator, the separator. Without such a character the whole text is returned and kept.
std::string SplitOff(std::string &text, const std::string &separatorSet, bool keepSeparator);

// Without leading and trailing blanks, tabs, CR, LF, vertical tabs and form feeds.
std::string TrimText(const std::string &text);

// Every run of blanks (the blank character only) becomes one blank.
std::string CollapseSpaces(const std::string &text);
