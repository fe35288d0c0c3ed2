/*
 * Treats an empty text and "-1" alike as a criterion that is not used, and lays the criteria out
 * as the fixed ten-place argument list of the person search.
 */
#include "register/PersonSearchCriteria.h"

namespace {

const char *const kUnused = "-1";

std::string Marked(const std::string &text)
{
    return text.empty() ? kUnused : text;
}

bool Unused(const std::string &text)
{
    return text.empty() || text == kUnused;
}

} // namespace

bool CPersonSearchCriteria::IsEmpty() const
{
    return Unused(name) && Unused(club) && Unused(cardNumber) && Unused(area) && personType == -1;
}

CPersonSearchCriteria CPersonSearchCriteria::WithUnusedMarked() const
{
    return {Marked(name), Marked(club), Marked(cardNumber), Marked(area), personType};
}

std::array<std::string, 10> CPersonSearchCriteria::SearchArguments() const
{
    const CPersonSearchCriteria marked = WithUnusedMarked();
    // The five criteria without a field here go as "-1"; a personType of -1 gives the same text.
    return {marked.cardNumber, marked.name, marked.club, kUnused,     kUnused,
            kUnused,           kUnused,     kUnused,     marked.area, std::to_string(personType)};
}
