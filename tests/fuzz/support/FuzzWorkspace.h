#pragma once

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "tests/competition/FakeWorkspaceHost.h"

// A main window for the file readers' targets: two courses, a pre-entered person with a start
// time on card 1234 and a register owner of card 5678, so that every road of the readers is open.
inline void PrepareWorkspace(FakeWorkspaceHost &host)
{
    host.grid.AddCourse("A", "031|032|100|", "");
    host.grid.AddCourse("B", "041|042|100|", "0-41|42-100|");
    host.preEntered.Insert(
        new CBEnnakkoonSyotettyjenSolmu("1234", "Matti Virtanen", "OK", "A", "10.00.00", 0, 1, 0, ""));
    host.registerByCard["5678"].push_back(
        CPerson("7", "", "5678", "Liisa Laine", "", "", "", 0, 0, CClub("3", "OK", "", "", "")));
}
