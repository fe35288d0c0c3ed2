#pragma once

#include <QByteArray>
#include <QDate>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A time record as cards keep it: seconds of the day, day of the week (Sunday = 0), the week counter
// and, for dated records, the date.
struct CardTime
{
    int secondsOfDay = 0;
    int dayOfWeek = 0;
    int weekCounter = 0;
    int subSecond = 0;
    QDate date;
};

struct CardPunch
{
    int code = 0;
    CardTime time;
};

// The personal data a card may carry; texts are Windows-1252 bytes.
struct CardPerson
{
    std::string firstName;
    std::string surName;
    std::string club;
    std::string country;
    std::string className;
    std::string sex;
    std::string dayOfBirth;
    std::string email;
    std::string phoneMobile;
    std::string city;
    std::string street;
    std::string zip;
    std::string uid;
};

// A card the simulated station can hold: its memory, laid out as the card series keeps it.
class SimulatedCard
{
public:
    static constexpr int BlockLength = 128;

    virtual ~SimulatedCard() = default;
    // The extended card-inserted reply code (0xE5, 0xE6 or 0xE8) and its four number bytes.
    virtual std::uint8_t InsertedCode() const = 0;
    virtual QByteArray NumberBytes() const = 0;
    // The reply code of a read (0xB1, 0xE1 or 0xEF).
    virtual std::uint8_t ReadCode() const = 0;
    virtual QByteArray Block(int number) const = 0;
    // The blocks the station sends by itself for a read of all blocks.
    virtual std::vector<int> AutoSendBlocks() const = 0;
    // The station's clear command: the punches and the start, finish and check records are gone.
    virtual void Clear() = 0;

    // Bytes the station wrote onto the card, counted from the start of block 0, lie over the memory
    // the model lays out; a read returns them.
    void WriteMemory(int offset, const QByteArray &bytes);
    QByteArray ReadBlock(int number) const;
    std::size_t WrittenBytes() const { return m_written.size(); }

    // TD, CN, TH, TL of a record with a code of up to 10 bits; empty records are 0xEE bytes.
    static QByteArray Record(int code, const CardTime &time);
    static QByteArray EmptyRecord() { return QByteArray(4, '\xEE'); }
    static void Put(QByteArray &memory, int offset, const QByteArray &bytes);
    static void PutText(QByteArray &memory, int offset, int length, const std::string &text);

private:
    std::map<int, char> m_written;
};
