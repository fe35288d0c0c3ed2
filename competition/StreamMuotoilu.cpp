/*
 * The constructor copies the stream's format state before it changes any of it, and the destructor
 * writes the copies back, so the borrowed stream must outlive the guard.
 */
#include "competition/StreamMuotoilu.h"

CStreamMuotoilu::CStreamMuotoilu(std::ostream &stream, int precision, bool fixed)
    : m_stream(stream), m_flags(stream.flags()), m_precision(stream.precision()), m_fill(stream.fill())
{
    if (fixed) {
        m_stream.setf(std::ios_base::fixed, std::ios_base::floatfield);
        m_stream.setf(std::ios_base::showpoint);
    }
    m_stream.precision(precision);
}

CStreamMuotoilu::~CStreamMuotoilu()
{
    m_stream.flags(m_flags);
    m_stream.precision(m_precision);
    m_stream.fill(m_fill);
}

void CStreamMuotoilu::SetAlignment(int alignment)
{
    const std::ios_base::fmtflags adjustment =
        alignment < 0 ? std::ios_base::left
                      : (alignment > 0 ? std::ios_base::right : std::ios_base::internal);
    // The adjustfield mask clears the previous adjustment, so just one of the three is set.
    m_stream.setf(adjustment, std::ios_base::adjustfield);
}
