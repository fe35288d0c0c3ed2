#include "preentry/ImportRegisterCheck.h"

#include "competition/CardOwnersQuery.h"
#include "competition/NameTexts.h"
#include "register/DatabaseHandler.h"
#include "texts/TextFields.h"

namespace {

const char *const kUnused = "-1";

bool IsCriterion(const std::string &value)
{
    return !value.empty() && value != kUnused;
}

// The register lowers its stored texts with every Latin-1 capital, not only the Nordic ones.
std::string LowerStoredText(std::string text)
{
    for (char &character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            character = static_cast<char>(byte + 0x20);
    }
    return text;
}

bool BeginsWith(const std::string &stored, const std::string &wanted)
{
    return !IsCriterion(wanted) || LowerStoredText(stored).starts_with(ToLowerNordicText(wanted));
}

} // namespace

CImportRegisterCheck::CImportRegisterCheck(CDatabaseHandler &handler, const std::vector<std::string> &cards)
    : m_handler(handler)
{
    std::vector<std::string> searched;
    for (const std::string &card : cards)
        if (IsCriterion(card))
            searched.push_back(card);
    std::vector<CPerson> holders;
    if (!searched.empty() && QueryCardOwners(handler, searched, holders) == CDatabaseHandler::RESULT_FOUND)
        for (CPerson &holder : holders)
            m_holders.emplace(TextToInt(holder.GetCardNumber()), std::move(holder));
}

bool CImportRegisterCheck::IsInRegister(const std::string &card, const std::string &name,
                                        const std::string &club) const
{
    if (!IsCriterion(card))
        return SearchWithoutCard(name, club);
    const auto [first, last] = m_holders.equal_range(TextToInt(card));
    for (auto holder = first; holder != last; ++holder)
        if (BeginsWith(holder->second.GetName(), name) && BeginsWith(holder->second.GetClubAcronym(), club))
            return true;
    return false;
}

bool CImportRegisterCheck::SearchWithoutCard(const std::string &name, const std::string &club) const
{
    std::vector<CPerson> found;
    return m_handler.SearchPersons(found, kUnused, IsCriterion(name) ? name : kUnused,
                                   IsCriterion(club) ? club : kUnused, kUnused, kUnused, kUnused, kUnused,
                                   kUnused, kUnused, kUnused) == CDatabaseHandler::RESULT_FOUND &&
           !found.empty();
}
