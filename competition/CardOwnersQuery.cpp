#include "competition/CardOwnersQuery.h"

#include "register/DatabaseHandler.h"
#include "texts/TextFields.h"

#include <set>

namespace {

// Cards bound to one statement; the engine's lists of values are limited.
constexpr size_t CARDS_PER_QUERY = 500;
const char *const UNUSED = "-1";

CRegisterQuery CardsQuery(const CDatabaseHandler &handler, std::vector<std::string>::const_iterator first,
                          std::vector<std::string>::const_iterator last)
{
    CRegisterQuery query = handler.BuildPersonQuery(UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED,
                                                    UNUSED, UNUSED, UNUSED);
    query.text += " and p.cardcode in (";
    for (auto card = first; card != last; ++card) {
        query.text += card == first ? "?" : ", ?";
        query.parameters.push_back(*card);
    }
    query.text += ") order by p.MAINCARDUSER desc";
    return query;
}

} // namespace

int QueryCardOwners(CDatabaseHandler &handler, const std::vector<std::string> &cards,
                    std::vector<CPerson> &owners)
{
    if (!handler.IsConnected())
        return CDatabaseHandler::RESULT_FAILURE;
    handler.Reset();
    std::set<std::string> distinct;
    for (const std::string &card : cards)
        distinct.insert(std::to_string(TextToInt(card)));
    const std::vector<std::string> numbers(distinct.begin(), distinct.end());
    int result = CDatabaseHandler::RESULT_NOTHING_FOUND;
    for (size_t begin = 0; begin < numbers.size(); begin += CARDS_PER_QUERY) {
        const auto first = numbers.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last =
            numbers.begin() + static_cast<std::ptrdiff_t>(std::min(numbers.size(), begin + CARDS_PER_QUERY));
        const int chunkResult = handler.RunPersonQuery(CardsQuery(handler, first, last), &owners, nullptr);
        if (chunkResult == CDatabaseHandler::RESULT_FAILURE)
            return chunkResult;
        if (chunkResult == CDatabaseHandler::RESULT_FOUND)
            result = chunkResult;
    }
    return result;
}
