#pragma once

#include "ui/competition/CourseListGrid.h"

#include <string>

// The course list of the course-order dialog: a click selects a course and nothing more.
class CRataJarjGrid : public CCourseListGrid
{
public:
    using CCourseListGrid::CCourseListGrid;

    void InitializeGrid() override;
    void OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest) override;
    void InsertCourseColumn() { InsertColumns(); }
    // The main grid's courses as rows, each name followed by "#" in the order text.
    void FillCourses(std::string &orderText);
    void AddCourseRow(const std::string &name);
};
