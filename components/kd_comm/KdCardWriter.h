#pragma once

#include "platform/automation/Variant.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class KdComm;

// Writes personal data onto the card in the station: turns the arguments into the card's byte
// layout, queues the station's write commands (slot 1 upwards) and sends the highest slot; the
// receiver sends the slots below it, one per acknowledgement, and completes on the last.
class KdCardWriter
{
public:
    // The arguments of Write_Kd6, in the interface's order.
    struct Kd6Fields
    {
        Variant startNo, className, surName, firstName, country, club, userId, mobilePhone, email, zip, city,
            street, sex, dayOfBirth;
    };
    // The arguments of Write_KdCardX, in the interface's order.
    struct CardXFields
    {
        Variant surName, firstName, country, club, mobilePhone, email, zip, city, street, sex, yearOfBirth;
    };

    explicit KdCardWriter(KdComm &control) : m_control(control) {}

    // The line, word and page writes of both protocols.
    static bool IsWriteCode(std::uint8_t code);

    Variant Write_Kd6(const Kd6Fields &fields);
    Variant Write_KdCardX(const CardXFields &fields);
    Variant Write_KdCardX_Bonus(std::uint8_t indexYear, std::int32_t courseValue,
                                std::int32_t performanceValue);

private:
    using Field = std::optional<ByteArray>;
    // The source of one 4-byte word of a card line: a field and its first character there.
    struct WordSource
    {
        const Field *field;
        int firstCharacter;
    };
    using LineLayout = std::array<WordSource, 4>;

    void QueuePersonalBlock(const Kd6Fields &fields);
    void QueueNameBlock(const Kd6Fields &fields);
    // One line write when every word's field is given, else a word write of each given word.
    void QueueLine(std::uint8_t block, std::uint8_t line, const LineLayout &words,
                   bool ascendingWords = false);
    void Line(std::uint8_t block, std::uint8_t line, const ByteArray &data);
    void Word(std::uint8_t block, std::uint8_t line, std::uint8_t word, const ByteArray &data);
    bool QueueDayOfBirth(const Variant &value);

    std::optional<ByteArray> CardXText(const CardXFields &fields, int series);
    void QueuePages(const ByteArray &text);

    // Fills the queue with the writes and sends the highest slot.
    Variant SendQueued();
    Variant Send(const ByteArray &command);
    Variant Fail();
    Variant FailWith(const char *number, const std::string &description);

    KdComm &m_control;
    std::uint8_t m_lineCode = 0;
    std::uint8_t m_wordCode = 0;
    std::vector<ByteArray> m_writes;
};
