/*
 * Gathers one course into a form ready for printing, so that the writers need neither the grid
 * input nor the table layout. The constructor does all the work: it reads the legend, then walks
 * the rows, joining each with its rank and its entry in every counted leg. A position outside
 * either source leaves the object empty.
 */
#include "reports/CourseSplits.h"

#include "reports/TieRank.h"
#include "texts/TextFields.h"

// m_texts refers into the input and countedLegs point into the tables, so both must outlive this
// object.
CCourseSplits::CCourseSplits(const CResultsInput &input, const CSplitTables &tables, std::size_t position,
                             bool firstNameFirst)
    : m_texts(input.texts)
{
    if (position >= input.courses.size() || position >= tables.GetCourseCount()) {
        return;
    }
    const CResultsInput::Course &course = input.courses[position];
    const CSplitTables::Course &legs = tables.GetCourse(position);
    m_courseName = course.name;
    // Must come before the row loop, because HasNoPunchTimes() reads the legend items.
    ReadLegend(course);
    CTieRank rank;
    for (std::size_t row = 0; row < course.rows.size(); ++row) {
        const CResultsInput::Row &courseRow = course.rows[row];
        Competitor &competitor = m_competitors.emplace_back();
        competitor.rank = rank.Rank(courseRow.result);
        competitor.name = input.NameOf(courseRow, firstNameFirst);
        competitor.result = courseRow.result;
        competitor.allDashes = courseRow.result == m_texts.noTime || HasNoPunchTimes(courseRow);
        for (const CSplitTables::Leg &leg : legs) {
            // A leg may hold fewer entries than the course has rows, so the row is checked before
            // it is used as an index.
            if (row < leg.size() && leg[row].counted != 0) {
                competitor.countedLegs.push_back(&leg[row]);
            }
        }
        rank.Next(courseRow.result);
    }
}

void CCourseSplits::ReadLegend(const CResultsInput::Course &course)
{
    std::string legend = course.countedLegs.empty() ? course.codes : course.countedLegs;
    // Items are counted by their closing bar: "31|32|" gives two items.
    int itemCount = CountChars(legend, "|");
    for (int item = 1; item <= itemCount; ++item) {
        m_legendItems.push_back(GetField(legend, item, true, '|'));
    }
}

bool CCourseSplits::HasNoPunchTimes(const CResultsInput::Row &row) const
{
    // Without legend items or a known person there is nothing to judge by, so the row is not
    // dashed on this ground.
    if (m_legendItems.empty() || !row.personFound) {
        return false;
    }
    return row.punches.empty() || row.punches.front().GetTime() == 0;
}
