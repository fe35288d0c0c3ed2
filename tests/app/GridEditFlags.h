/*
 * Lets tests set the grid's three edit flags and check that they were cleared, on any CMainGrid
 * and without a cast.
 */
#pragma once

#include "competition/MainGrid.h"

// Reaches the grid's edit flags, which only the grid itself sets.
struct GridEditFlags : CMainGrid
{
    // Naming the member through the derived struct is what grants access to a protected member;
    // the pointer still has the type of a CMainGrid member.
    static int CMainGrid::*EditorOpen() { return &GridEditFlags::m_editorOpen; }
    static bool CMainGrid::*Rename() { return &GridEditFlags::m_rename; }
    static bool CMainGrid::*CourseReplacing() { return &GridEditFlags::m_courseReplacing; }

    static void Set(CMainGrid &grid)
    {
        grid.*EditorOpen() = 1;
        grid.*Rename() = true;
        grid.*CourseReplacing() = true;
    }
    static bool AreReset(const CMainGrid &grid)
    {
        return grid.*EditorOpen() == 0 && !(grid.*Rename()) && !(grid.*CourseReplacing());
    }
};
