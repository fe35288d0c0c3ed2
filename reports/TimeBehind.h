#pragma once

#include <optional>
#include <string>

// The time behind a course's leader, row by row: the first running time leads, and every later
// running time is given behind it.
class CTimeBehind
{
public:
    // "" for the leader, for a result that is no running time, and for an equal or better time.
    std::string Next(const std::string &result);

    // "+m.ss", "+h.mm.ss" or "+s" of seconds behind, each part rounded as "%.0f" rounds it; "" for 0
    // or less.
    static std::string Format(double behind);
    // The seconds of a result text; a text that is no time counts as 0.
    static double SecondsOf(const std::string &result);

private:
    std::optional<double> m_leaderSeconds;
};
