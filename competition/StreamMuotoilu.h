#pragma once

#include <ostream>

// Guards an output stream's format around a formatted block: the flags, precision and fill
// character the stream had at construction come back at destruction (the width does not).
class CStreamMuotoilu
{
public:
    CStreamMuotoilu(std::ostream &stream, int precision, bool fixed);
    virtual ~CStreamMuotoilu();

    CStreamMuotoilu(const CStreamMuotoilu &) = delete;
    CStreamMuotoilu &operator=(const CStreamMuotoilu &) = delete;

    // Negative: left, positive: right, zero: internal adjustment.
    void SetAlignment(int alignment);

private:
    std::ostream &m_stream;
    std::ios_base::fmtflags m_flags;
    std::streamsize m_precision;
    char m_fill;
};
