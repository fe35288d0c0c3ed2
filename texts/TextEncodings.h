#pragma once

#include <string>

// UTF-8 and UTF-16 texts to and from the program's single-byte texts.

// Converts a UTF-8 text to ISO-8859-1 in place; characters above U+00FF and malformed sequences
// become "?". The whole text is converted, so the result is always 0 (1 would mean "cut short").
int Utf8ToLatin1(std::string &text);

// UTF-16 text as UTF-8 bytes; "" for an empty text or one that is not valid UTF-16.
std::string WideToUtf8(const std::u16string &wideText);
