/*
 * Turns a write command into a card offset and bytes, and stores them in the inserted card unless
 * a planned fault intervenes. Take() checks for a card, then for the pull fault, then the
 * command's shape and range. Only a write that passes all three reaches the card and moves the
 * counters on.
 */
#include "tools/kordane_station/StationCardWrites.h"

namespace {

constexpr int CardBytes = 8 * SimulatedCard::BlockLength;
constexpr int LineLength = 16;
constexpr int WordLength = 4;

} // namespace

bool StationCardWrites::IsWrite(std::uint8_t code)
{
    return code == 0xE2 || code == 0xE4 || code == 0xEA || code == 'b' || code == 'd';
}

// Line write: block, line, 16 bytes. Word write: block, line, word, 4 bytes. Page write: page,
// 4 bytes, pages counted from the start of block 0.
std::optional<StationCardWrites::Target> StationCardWrites::TargetOf(const StationWire::Command &command)
{
    const QByteArray &data = command.data;
    const auto byte = [&data](int index) { return static_cast<int>(static_cast<std::uint8_t>(data[index])); };
    Target target{};
    switch (command.code) {
    case 0xE2:
    case 'b':
        if (data.size() != 2 + LineLength || byte(1) > 7)
            return std::nullopt;
        target = {byte(0) * SimulatedCard::BlockLength + byte(1) * LineLength, data.mid(2)};
        break;
    case 0xE4:
    case 'd':
        if (data.size() != 3 + WordLength || byte(1) > 7 || byte(2) > 3)
            return std::nullopt;
        target = {byte(0) * SimulatedCard::BlockLength + byte(1) * LineLength + byte(2) * WordLength,
                  data.mid(3)};
        break;
    default:
        if (data.size() != 1 + WordLength)
            return std::nullopt;
        target = {byte(0) * WordLength, data.mid(1)};
    }
    if (target.offset + target.bytes.size() > CardBytes)
        return std::nullopt;
    return target;
}

StationCardWrites::Outcome StationCardWrites::Take(const StationWire::Command &command, SimulatedCard *card)
{
    if (!card)
        return Outcome::Refused;
    // Comes before the command is parsed, so even a misfitting write pulls the card. After
    // PullCardAfterWrites(2) two writes are taken and the third arrives at 0; -1 then disarms the
    // fault.
    if (m_writesBeforePull == 0) {
        m_writesBeforePull = -1;
        return Outcome::CardPulled;
    }
    const std::optional<Target> target = TargetOf(command);
    if (!target)
        return Outcome::Refused;
    card->WriteMemory(target->offset, target->bytes);
    ++m_writesTaken;
    if (m_writesBeforePull > 0)
        --m_writesBeforePull;
    // The bytes are already stored and counted here, so a repeated command writes them again.
    if (m_lostAcks > 0) {
        --m_lostAcks;
        return Outcome::AckLost;
    }
    return Outcome::Written;
}
