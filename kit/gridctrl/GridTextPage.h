#pragma once

#include <string>

class CGridCtrl;

// The grid's rows, the fixed row first, as a plain text page: every column padded to its widest
// cell, columns two blanks apart, lines ending CR LF.
std::string GridTextPage(const CGridCtrl &grid);

// Prints the grid's text page through the print command, from a file in the temporary folder;
// false when the file could not be written or the print not started.
bool PrintGridTextPage(const CGridCtrl &grid);
