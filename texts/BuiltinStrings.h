#pragma once

#include <string>
#include <vector>

// The built-in string table: the program's Finnish texts (Windows-1252 bytes) by language text id.

// The text of the id; "" when the table has no entry.
std::string BuiltinString(int textId);
// Every id of the table, in table order.
std::vector<int> BuiltinTextIds();
