#pragma once

#include "kit/supergrid/ItemInfo.h"

// Language texts, commands and colours of the main grid.
namespace MainGridText {
constexpr int CardColumn = 63073;
constexpr int NameColumn = 63072;
constexpr int ClubColumn = 63079;
constexpr int ResultColumn = 63496;
constexpr int StatusColumn = 63498;
constexpr int CheckOk = 63499;
constexpr int CheckFailed = 63500;
constexpr int Course = 63108;
constexpr int Disqualified = 63174;
constexpr int DidNotFinish = 63175;
constexpr int NoTime = 63176;
constexpr int TimePrefix = 63376;
} // namespace MainGridText

namespace MainGridCommand {
constexpr int Save = 63103;
constexpr int Results = 30063;
constexpr int CourseOrder = 30077;
constexpr int Sort = 30078;
} // namespace MainGridCommand

namespace MainGridColour {
constexpr CellColour CheckOk = ColourRgb(140, 225, 125);
constexpr CellColour CheckFailed = ColourRgb(240, 130, 130);
constexpr CellColour FocusFrame = ColourRgb(0, 0, 130);
} // namespace MainGridColour

// The grid's window id in the view.
constexpr int MainGridControlId = 256;

// Sub-items of a competitor row.
namespace CompetitorCell {
constexpr int Name = 0;
constexpr int Club = 1;
constexpr int Result = 2;
constexpr int Check = 3;
} // namespace CompetitorCell

// Row images.
namespace RowImage {
constexpr int OpenCourse = 0;
constexpr int ClosedCourse = 1;
constexpr int Competitor = 2;
constexpr int RegisteredCompetitor = 3;
} // namespace RowImage
