#pragma once

#include <istream>
#include <string>

// The field before the next separator, removed from the text with its separator; without a
// separator the whole rest of the text.
std::string TakeWorkspaceField(std::string &text, char separator);

// The next line without its CR LF or LF ending; false at the end of the stream.
bool ReadWorkspaceLine(std::istream &stream, std::string &line);

// A course name as every record that carries it stores it: "," becomes "." and the other
// separators of the records ("#", "|", ";") blanks, so a name reads back the same from any record.
std::string WorkspaceCourseName(std::string name);
