/*
 * Turns on grid lines, then adds the columns before the course rows that fill them.
 */
#include "ui/competition/KopioitavaRataPohjaGrid.h"

void CKopioitavaRataPohjaGrid::InitializeGrid()
{
    SetGridLines(true);
    InsertColumns();
    FillCourses();
}
