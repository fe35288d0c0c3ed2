/*
 * Looks up register persons for a whole batch of cards or names. Both entry points first bring
 * their values to one form and collect them in a set, so duplicates disappear. The shared routine
 * then cuts the set into chunks, builds a statement for each from the handler's general person
 * query, and has the handler deliver the rows into a vector or a tree.
 */
#include "competition/CardOwnersQuery.h"

#include "competition/NameTexts.h"
#include "register/DatabaseHandler.h"
#include "texts/TextFields.h"

#include <set>

namespace {

// Values bound to one statement; the engine's lists of values are limited.
constexpr size_t VALUES_PER_QUERY = 500;
const char *const UNUSED = "-1";

using Values = std::vector<std::string>;

// The expression and the order text become part of the statement itself, so they must stay
// constants of the code; the values are bound as parameters.
CRegisterQuery ListQuery(const CDatabaseHandler &handler, const std::string &expression, Values::const_iterator first,
                         Values::const_iterator last, const std::string &orderBy)
{
    CRegisterQuery query = handler.BuildPersonQuery(UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED, UNUSED,
                                                    UNUSED, UNUSED, UNUSED);
    // The persons are found through the index of the listed values first, then their clubs; with
    // the join's own index the engine would look the values up once per club.
    const std::string join = "p.clubid = c.clubid";
    // If the built text does not contain this join, the statement runs with the join as it stands.
    if (const size_t at = query.text.find(join); at != std::string::npos)
        query.text.replace(at, join.size(), "c.clubid = p.clubid + 0");
    // The built text must already end inside a where clause. Three values add "in (?, ?, ?)".
    query.text += " and " + expression + " in (";
    for (auto value = first; value != last; ++value) {
        query.text += value == first ? "?" : ", ?";
        query.parameters.push_back(*value);
    }
    query.text += ")" + orderBy;
    return query;
}

// The persons whose expression is one of the values, a statement per few hundred values.
int QueryPersonsIn(CDatabaseHandler &handler, const std::string &expression, const std::set<std::string> &distinct,
                   const std::string &orderBy, std::vector<CPerson> *persons, CBPersonTree *tree)
{
    if (!handler.IsConnected())
        return CDatabaseHandler::RESULT_FAILURE;
    handler.Reset();
    const Values values(distinct.begin(), distinct.end());
    int result = CDatabaseHandler::RESULT_NOTHING_FOUND;
    // 1200 values make three statements, of 500, 500 and 200. An empty set runs none and reports
    // nothing found.
    for (size_t begin = 0; begin < values.size(); begin += VALUES_PER_QUERY) {
        const auto first = values.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto last =
            values.begin() + static_cast<std::ptrdiff_t>(std::min(values.size(), begin + VALUES_PER_QUERY));
        const int chunkResult =
            handler.RunPersonQuery(ListQuery(handler, expression, first, last, orderBy), persons, tree);
        if (chunkResult == CDatabaseHandler::RESULT_FAILURE)
            return chunkResult;
        // One chunk with a hit makes the whole search a success; a later chunk without hits does
        // not undo it.
        if (chunkResult == CDatabaseHandler::RESULT_FOUND)
            result = chunkResult;
    }
    return result;
}

} // namespace

int QueryCardOwners(CDatabaseHandler &handler, const std::vector<std::string> &cards,
                    std::vector<CPerson> &owners)
{
    std::set<std::string> distinct;
    // Going through the number binds texts that read as the same card number once.
    for (const std::string &card : cards)
        distinct.insert(std::to_string(TextToInt(card)));
    return QueryPersonsIn(handler, "p.cardcode", distinct, " order by p.MAINCARDUSER desc", &owners, nullptr);
}

int QueryPersonsByNames(CDatabaseHandler &handler, const std::vector<std::string> &names, CBPersonTree &tree)
{
    std::set<std::string> distinct;
    for (const std::string &name : names) {
        const std::string lowered = ToLowerNordicText(name);
        if (!lowered.empty() && lowered.size() <= CDatabaseHandler::PERSON_NAME_BYTES)
            distinct.insert(lowered);
    }
    return QueryPersonsIn(handler, "lower(p.name)", distinct, "", nullptr, &tree);
}
