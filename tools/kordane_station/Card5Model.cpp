/*
 * Builds the memory image and the number bytes of a simulated card from the model's current
 * fields. Two-byte values are stored high byte first, and an absent time gives the same two zero
 * bytes as time 0.
 */
#include "tools/kordane_station/Card5Model.h"

namespace {

QByteArray TwelveHourTime(const std::optional<int> &seconds)
{
    QByteArray bytes(2, '\0');
    if (seconds) {
        // 13:00:00 is 46800 seconds, which leaves 3600 and is stored as 0E 10. Values below 43200
        // fit in the two bytes.
        const int halfDay = *seconds % 43200;
        bytes[0] = static_cast<char>(halfDay >> 8);
        bytes[1] = static_cast<char>(halfDay & 0xFF);
    }
    return bytes;
}

} // namespace

QByteArray Card5Model::NumberBytes() const
{
    QByteArray bytes(1, '\0');
    bytes.append(static_cast<char>(m_numberSeries));
    bytes.append(static_cast<char>(m_number >> 8));
    bytes.append(static_cast<char>(m_number & 0xFF));
    return bytes;
}

QByteArray Card5Model::Block(int) const
{
    QByteArray memory(BlockLength, '\0');
    memory[4] = static_cast<char>(m_number >> 8);
    memory[5] = static_cast<char>(m_number & 0xFF);
    memory[6] = static_cast<char>(m_numberSeries);
    // The series follows the number here, whereas NumberBytes puts it in front.
    memory[17] = static_cast<char>(startNumber >> 8);
    memory[18] = static_cast<char>(startNumber & 0xFF);
    Put(memory, 19, TwelveHourTime(start));
    Put(memory, 21, TwelveHourTime(finish));
    memory[23] = static_cast<char>(punches.size() + 1);
    Put(memory, 25, TwelveHourTime(check));
    for (std::size_t index = 0; index < punches.size() && index < 36; ++index) {
        const int line = index < 30 ? static_cast<int>(index) / 5 : static_cast<int>(index) - 30;
        const int lineStart = 32 + 16 * line;
        if (index >= 30) {
            memory[lineStart] = static_cast<char>(punches[index].code);
            continue;
        }
        const int group = static_cast<int>(index) % 5;
        memory[lineStart + 1 + 3 * group] = static_cast<char>(punches[index].code);
        Put(memory, lineStart + 2 + 3 * group, TwelveHourTime(punches[index].time.secondsOfDay));
    }
    // The texts take bytes 44 to 127, which overlap the punch lines, so they are put in after the
    // punches.
    if (m_numberSeries == 'R') {
        PutText(memory, 44, 4, person.className);
        PutText(memory, 48, 20, person.surName);
        PutText(memory, 68, 20, person.firstName);
        PutText(memory, 88, 4, person.country);
        PutText(memory, 92, 36, person.club);
    }
    return memory;
}
