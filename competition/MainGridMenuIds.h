#pragma once

// Commands and texts of the main grid's context menu.
namespace GridMenuCommand {
constexpr int EditCell = 63111;
constexpr int RecomputeResult = 63422;
constexpr int EditCourse = 10000;
constexpr int EditCompetitor = 63359;
constexpr int DeleteRow = 63080;
constexpr int NewCourse = 63107;
constexpr int RenameCourse = 63083;
constexpr int NewCompetitor = 63084;
constexpr int SortCourse = 63085;
constexpr int CopyCompetitor = 63445;
constexpr int ShowPunches = 63497;
constexpr int SplitReport = 63415;
constexpr int MarkDisqualified = 63081;
constexpr int MarkDidNotFinish = 63082;
constexpr int MarkNoTime = 63106;
// 20000 + i moves the selected competitor to course row i.
constexpr int MoveToCourseFirst = 20000;
} // namespace GridMenuCommand

namespace GridMenuText {
constexpr int Title = 63171;
constexpr int MoveToCourse = 63170;
constexpr int ConfirmDeleteCourse = 63438;
constexpr int ConfirmDeleteCourseWithRows = 63423;
constexpr int ConfirmDeletePerson = 63432;
constexpr int CourseCodesChanged = 63414;
constexpr int Card = 63296;
} // namespace GridMenuText

// Images of the menu, in the order of toolbar 30082; the submenu's bitmap comes last.
namespace GridMenuImage {
constexpr int Order[] = {63080, 63107, 63081, 63082, 63106, 63083, 63084,
                         63085, 30067, 30058, 63075, 63445, 63415};
constexpr int Count = sizeof Order / sizeof Order[0];
constexpr int MoveToCourse = Count;
} // namespace GridMenuImage
