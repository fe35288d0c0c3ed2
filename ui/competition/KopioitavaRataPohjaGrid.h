#pragma once

#include "ui/competition/CourseListGrid.h"

// The course list of the copy dialog: its row i is the main grid's course row i.
class CKopioitavaRataPohjaGrid : public CCourseListGrid
{
public:
    using CCourseListGrid::CCourseListGrid;

    void InitializeGrid() override;
    void FillCourses() { AddCourseRows(); }
};
