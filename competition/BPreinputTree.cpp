/*
 * Counts by visiting every node, so the cost grows with the whole tree; course texts must match
 * exactly.
 */
#include "competition/BPreinputTree.h"

int CBPreinputTree::CountCourseMembers(const std::string &courseName)
{
    int count = 0;
    auto [nodes, size] = GetNodeArray();
    for (int i = 0; i < size; ++i) {
        auto *person = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(nodes[i]);
        if (person != nullptr && person->GetCourse() == courseName) {
            ++count;
        }
    }
    return count;
}
