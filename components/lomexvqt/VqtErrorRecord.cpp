/*
 * Turns the control's small codes into automation error numbers, code 1 giving 0x800403E9, and
 * keeps recent errors in a queue that drops its oldest entry beyond Kept.
 */
#include "components/lomexvqt/VqtErrorRecord.h"

std::int32_t VqtErrorRecord::NumberOf(int code)
{
    return static_cast<std::int32_t>(ObjectErrorBase + static_cast<std::uint32_t>(CodeBase + code));
}

void VqtErrorRecord::Raise(int code, const std::string &text)
{
    m_recent.push_back({NumberOf(code), "LomexVqt", text});
    if (m_recent.size() > Kept)
        m_recent.pop_front();
}

VqtErrorRecord::Error VqtErrorRecord::Last() const
{
    return m_recent.empty() ? Error{} : m_recent.back();
}
