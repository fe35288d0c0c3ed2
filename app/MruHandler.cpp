/*
 * Keeps the recent paths in a map that uses the same keys as the settings section. Load must come
 * before the first AddPath, which saves the whole map and would otherwise replace stored paths
 * with empty ones.
 */
#include "app/MruHandler.h"

#include "platform/Ini.h"

namespace {
const char *const MRU_SECTION = "MruPaths";
}

CMruHandler::CMruHandler(CIni &settings)
    : m_settings(settings)
{
}

std::string CMruHandler::KeyOf(int number)
{
    return "mru" + std::to_string(number);
}

void CMruHandler::Load()
{
    for (int number = 1; number <= ENTRY_COUNT; ++number) {
        const std::string path = m_settings.GetString(MRU_SECTION, KeyOf(number));
        if (!path.empty())
            m_paths[KeyOf(number)] = path;
    }
}

bool CMruHandler::Save()
{
    // The write stands before the && so that one failure does not stop the remaining entries.
    bool written = true;
    for (const auto &[key, path] : m_paths)
        written = m_settings.WriteString(MRU_SECTION, key, path) && written;
    return written;
}

bool CMruHandler::AddPath(const std::string &path)
{
    if (GetEntry(1) == path)
        return true;
    // Runs from the oldest entry down, because going upwards would copy entry 1 into every place.
    for (int number = ENTRY_COUNT; number > 1; --number)
        m_paths[KeyOf(number)] = GetEntry(number - 1);
    m_paths[KeyOf(1)] = path;
    return Save();
}

std::string CMruHandler::GetEntry(int number)
{
    return m_paths[KeyOf(number)];
}
