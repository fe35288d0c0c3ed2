#pragma once

#include <string>

class CCourseSplits;
class CReportStream;

// One course of the split-time list in text or HTML: per competitor a line of cumulative times with
// their ranks and the result, and a line of leg times with their ranks. HTML shades the line pairs
// alternately and colours the three best ranks of each control.
class CCourseSplitsWriter
{
public:
    static void Write(CReportStream &out, const CCourseSplits &course);

    // Wraps a cell of rank 1, 2 or 3 in its colour, led by the blanks that right-align the visible
    // cell in its column of 11; other ranks leave the cell as it is.
    static void ColourRankCell(int rank, std::string &cell);

private:
    static void WriteHeading(CReportStream &out, const CCourseSplits &course);
    // The cell text from cell to end, right-aligned in its column (the column's width before cell
    // holds blanks), or coloured when colour is asked and the rank is one of the three best. Cells
    // hold only digits, dashes and dots: nothing to escape.
    static void AppendCell(std::string &cells, const char *cell, const char *end, int rank, bool colour);
};
