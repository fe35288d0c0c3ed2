#pragma once

#include "competition/Person.h"
#include "kit/supergrid/SuperGridCtrl.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The rows and competitor persons of a workspace being replaced. Freeing 20,000 of them takes
// tens of milliseconds, so they are freed a share at a time while the next file is read, between
// the progress window's repaints, and the new rows reuse their memory as it comes free.
class CRetiredWorkspace
{
public:
    using Rows = std::vector<std::unique_ptr<CSuperGridCtrl::CTreeItem>>;

    // Adds to what is waiting to be freed; the shares count from the first retirement that found
    // nothing waiting.
    void Retire(Rows rows, std::map<std::string, CPerson> persons);
    // Frees rows, then persons, until at least the share (0 to 1) of all retired so far is freed.
    void FreeUpTo(double share);
    void FreeAll();
    // Rows (a course counts with its competitors) and persons still waiting.
    std::size_t Waiting() const { return m_retired - m_freed; }

private:
    void FreeLastCourse();
    void FreePersons(std::size_t count);

    Rows m_rows;
    std::vector<std::map<std::string, CPerson>> m_persons;
    std::size_t m_retired = 0;
    std::size_t m_freed = 0;
};
