#pragma once

namespace fb {

// A calendar date as the engine's DATE type holds it.
struct Date
{
    int year = 0;
    int month = 0;
    int day = 0;
};

} // namespace fb
