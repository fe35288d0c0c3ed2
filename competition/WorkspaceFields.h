#pragma once

#include <istream>
#include <string>

// The field before the next separator, removed from the text with its separator; without a
// separator the whole rest of the text.
std::string TakeWorkspaceField(std::string &text, char separator);

// The next line without its CR LF or LF ending; false at the end of the stream.
bool ReadWorkspaceLine(std::istream &stream, std::string &line);
