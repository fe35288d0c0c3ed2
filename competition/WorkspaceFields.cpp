/*
 * Takes workspace text apart line by line and field by field, and keeps the record separators out
 * of course names.
 */
#include "competition/WorkspaceFields.h"

std::string TakeWorkspaceField(std::string &text, char separator)
{
    const size_t end = text.find(separator);
    std::string field;
    if (end == std::string::npos) {
        // The swap empties the text, so later calls give "" instead of the last field again.
        field.swap(text);
        return field;
    }
    field = text.substr(0, end);
    text.erase(0, end + 1);
    return field;
}

bool ReadWorkspaceLine(std::istream &stream, std::string &line)
{
    if (!std::getline(stream, line))
        return false;
    // getline removes just the LF; a CR left behind would become part of the last field.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string WorkspaceCourseName(std::string name)
{
    for (char &character : name) {
        if (character == ',')
            character = '.';
        else if (character == '#' || character == '|' || character == ';')
            character = ' ';
    }
    return name;
}
