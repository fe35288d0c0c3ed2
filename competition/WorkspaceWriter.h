#pragma once

#include "competition/WorkspaceSnapshot.h"

#include <string>

// One save: the target path and the snapshot it writes.
struct WorkspaceSaveJob
{
    std::string path;
    WorkspaceSnapshot snapshot;
};

// The workspace file ".dat": "L" start times, "E" pre-entered persons, then per course its "R"
// record and the "X" records of its competitors, CR LF after each.
class CWorkspaceWriter
{
public:
    static std::string FormatWorkspace(const WorkspaceSnapshot &snapshot);
    static std::string FormatStartTimeRecord(int card, const std::string &start);
    static std::string FormatCourseRecord(const WorkspaceCourse &course);
    static std::string FormatCompetitorRecord(const WorkspaceCompetitor &competitor);
};

// Writes the job's file beside its target and renames it over the target, one save at a time.
// 0 when written; 1 when the file cannot be written, which leaves the target as it was.
int WriteWorkspace(const WorkspaceSaveJob &job);
// The same for a workspace already formatted.
int WriteWorkspaceText(const std::string &path, const std::string &text);
