/*
 * Takes ownership of replaced rows and persons and frees them in steps. Two counters, retired and
 * freed, turn a share into a number of items. Courses go first, from the last one backwards, then
 * persons in blocks.
 */
#include "competition/RetiredWorkspace.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::size_t PERSONS_PER_STEP = 256;

std::size_t CountRows(const CSuperGridCtrl::CTreeItem &row)
{
    std::size_t count = 1;
    for (int child = 0; child < row.GetChildCount(); ++child)
        count += CountRows(*row.GetChild(child));
    return count;
}

} // namespace

void CRetiredWorkspace::Retire(Rows rows, std::map<std::string, CPerson> persons)
{
    // The counters restart only when nothing waits; otherwise a second retirement adds to the same
    // total and the shares cover both.
    if (m_rows.empty() && m_persons.empty())
        m_retired = m_freed = 0;
    for (std::unique_ptr<CSuperGridCtrl::CTreeItem> &row : rows) {
        m_retired += CountRows(*row);
        m_rows.push_back(std::move(row));
    }
    m_retired += persons.size();
    m_persons.push_back(std::move(persons));
}

void CRetiredWorkspace::FreeUpTo(double share)
{
    // A course is freed whole, so the target may be passed: with 1000 retired, a share of 0.25
    // asks for 250, and a last course of 300 rows makes it 300.
    const double wanted = std::clamp(share, 0.0, 1.0) * static_cast<double>(m_retired);
    while ((!m_rows.empty() || !m_persons.empty()) && static_cast<double>(m_freed) < wanted) {
        if (!m_rows.empty())
            FreeLastCourse();
        else
            FreePersons(PERSONS_PER_STEP);
    }
}

void CRetiredWorkspace::FreeAll()
{
    m_rows.clear();
    m_persons.clear();
    m_freed = m_retired;
}

void CRetiredWorkspace::FreeLastCourse()
{
    // The rows must be counted before pop_back destroys them.
    m_freed += CountRows(*m_rows.back());
    m_rows.pop_back();
}

void CRetiredWorkspace::FreePersons(std::size_t count)
{
    std::map<std::string, CPerson> &persons = m_persons.back();
    const std::size_t freed = std::min(count, persons.size());
    persons.erase(persons.begin(), std::next(persons.begin(), static_cast<std::ptrdiff_t>(freed)));
    m_freed += freed;
    // An emptied map is removed at once, so FreeUpTo also gets past a map that was empty when
    // retired.
    if (persons.empty())
        m_persons.pop_back();
}
