/*
 * Answers whether imported persons are in the register without one query per card. The constructor
 * collects the distinct card numbers and FetchHolders loads their holders into m_holders, so
 * IsInRegister then only compares texts in memory. A person without a card still goes to the
 * database at each call, through SearchWithoutCard. The holders are loaded once, so later changes
 * in the register do not show in answers about cards.
 */
#include "preentry/ImportRegisterCheck.h"

#include "competition/NameTexts.h"
#include "platform/Prompts.h"
#include "register/DatabaseHandler.h"
#include "register/OneRegisterMessage.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace {

const char *const kUnused = "-1";
// Cards bound to one statement; the engine's lists of values are limited.
constexpr std::size_t kCardsPerQuery = 500;

// Both an empty text and "-1" mean that the field is not to be compared.
bool IsCriterion(const std::string &value)
{
    return !value.empty() && value != kUnused;
}

// The register lowers its stored texts with every Latin-1 capital, not only the Nordic ones.
std::string LowerStoredText(std::string text)
{
    for (char &character : text) {
        // Unsigned, because a plain char can be negative from 0x80 up and would then miss the
        // second range.
        const auto byte = static_cast<unsigned char>(character);
        // 0xD7 is the multiplication sign, which has no lower case. Elsewhere in the ranges the
        // small letter lies 0x20 higher: 0xC4 becomes 0xE4.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            character = static_cast<char>(byte + 0x20);
    }
    return text;
}

bool BeginsWith(const std::string &stored, const std::string &wanted)
{
    return !IsCriterion(wanted) || LowerStoredText(stored).starts_with(ToLowerNordicText(wanted));
}

// The persons of the cards that have a club, as the inner join of the register's search gives them.
// The outer join keeps the person table in the lead, so the engine looks the cards up in their index
// instead of walking every person of the club.
std::string HoldersQuery(std::size_t cards)
{
    // The first placeholder is fixed, so the count must be at least 1; three cards end in "(?, ?,
    // ?)".
    std::string sql =
        "select p.cardcode, p.name, c.acronym from person p left join club c on c.clubid = p.clubid "
        "where c.clubid is not null and p.cardcode in (?";
    for (std::size_t card = 1; card < cards; ++card)
        sql += ", ?";
    return sql + ")";
}

} // namespace

CImportRegisterCheck::CImportRegisterCheck(CDatabaseHandler &handler, const std::vector<std::string> &cards)
    : m_handler(handler)
{
    // The set drops repeated cards; a card landing in two batches would otherwise have its holders
    // stored twice.
    std::set<std::int64_t> numbers;
    for (const std::string &card : cards)
        if (IsCriterion(card))
            numbers.insert(TextToInt(card));
    // Without a connection the holders stay empty, and each person with a card is then reported as
    // not in the register.
    if (!numbers.empty() && handler.IsConnected())
        FetchHolders({numbers.begin(), numbers.end()});
}

void CImportRegisterCheck::FetchHolders(const std::vector<std::int64_t> &cards)
{
    try {
        fb::Transaction transaction(m_handler.GetDatabase());
        transaction.StartReadOnly();
        // With 1200 cards the rounds take 500, 500 and 200, all within the same read-only
        // transaction.
        for (std::size_t first = 0; first < cards.size(); first += kCardsPerQuery) {
            const std::size_t count = std::min(kCardsPerQuery, cards.size() - first);
            fb::Statement statement(m_handler.GetDatabase(), transaction, HoldersQuery(count));
            // Statement parameters count from 1, the cards from 0.
            for (std::size_t index = 0; index < count; ++index)
                statement.SetInt(static_cast<int>(index + 1), cards[first + index]);
            statement.Execute();
            while (statement.Fetch()) {
                const fb::Row &row = statement.Current();
                // A multimap, since one card may have several holders. A null acronym is kept as
                // "", which matches only when no club is asked for.
                m_holders.emplace(row.GetInt(1), Holder{row.GetText(2), row.IsNull(3) ? "" : row.GetText(3)});
            }
        }
    } catch (const fb::Error &error) {
        // Batches already read are dropped, so the answers do not depend on how far the loading
        // got.
        m_holders.clear();
        if (COneRegisterMessage::TakeTurnToShow())
            ShowMessageBox(error.what(), MB_OK);
        else
            std::cerr << error.what() << std::endl;
    }
}

bool CImportRegisterCheck::IsInRegister(const std::string &card, const std::string &name,
                                        const std::string &club) const
{
    if (!IsCriterion(card))
        return SearchWithoutCard(name, club);
    const auto [first, last] = m_holders.equal_range(TextToInt(card));
    // Name and club must match on the same holder; a name from one and a club from another is not
    // enough.
    return std::any_of(first, last, [&](const auto &holder) {
        return BeginsWith(holder.second.name, name) && BeginsWith(holder.second.clubAcronym, club);
    });
}

bool CImportRegisterCheck::SearchWithoutCard(const std::string &name, const std::string &club) const
{
    std::vector<CPerson> found;
    return m_handler.SearchPersons(found, kUnused, IsCriterion(name) ? name : kUnused,
                                   IsCriterion(club) ? club : kUnused, kUnused, kUnused, kUnused, kUnused,
                                   kUnused, kUnused, kUnused) == CDatabaseHandler::RESULT_FOUND &&
           !found.empty();
}
