#pragma once

#include "reports/SplitEntry.h"

#include <cstddef>
#include <vector>

class CResultsInput;

// The split-time tables of one list: per course position, per leg, one entry per competitor row in
// row order. Built from the competition, ranked course by course, read by the split-time writers.
class CSplitTables
{
public:
    using Leg = std::vector<CSplitEntry>;
    using Course = std::vector<Leg>;

    explicit CSplitTables(const CResultsInput &input);

    std::size_t GetCourseCount() const { return m_courses.size(); }
    const Course &GetCourse(std::size_t position) const { return m_courses.at(position); }

    // Ranks every leg of the course by cumulative time and by leg time; the legs keep row order.
    void RankCourse(std::size_t position);
    // Equal times share the rank of the first of them; missing times, and entries whose two times
    // are both 0, get no rank (0). A leg indexed otherwise than by position comes back in index order.
    static void RankLeg(Leg &leg);

private:
    std::vector<Course> m_courses;
};
