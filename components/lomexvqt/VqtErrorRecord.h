#pragma once

#include <cstdint>
#include <deque>
#include <string>

// The control's own error object: every error of its receive, log, port and timer paths is recorded
// here (the number is the automation base for object errors, 0x80040000, plus 1000 plus the code;
// the source is "LomexVqt") and never reaches the host.
class VqtErrorRecord
{
public:
    struct Error
    {
        std::int32_t number = 0;
        std::string source;
        std::string description;
    };

    static constexpr std::uint32_t ObjectErrorBase = 0x80040000u;
    static constexpr int CodeBase = 1000;
    // The most recent errors kept; older ones are forgotten.
    static constexpr std::size_t Kept = 64;

    static std::int32_t NumberOf(int code);

    void Raise(int code, const std::string &text);
    // The last error; number 0 when none was recorded.
    Error Last() const;
    const std::deque<Error> &Recent() const { return m_recent; }
    void Clear() { m_recent.clear(); }

private:
    std::deque<Error> m_recent;
};
