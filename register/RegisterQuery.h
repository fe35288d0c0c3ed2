#pragma once

#include <string>
#include <vector>

// A register query: its SQL text with "?" markers and the texts bound to them, in order.
struct CRegisterQuery
{
    std::string text;
    std::vector<std::string> parameters;
};
