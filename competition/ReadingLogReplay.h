#pragma once

#include "competition/Person.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

class CBEnnakkoonSyotettyjenSolmu;
class CLogReplayHost;

// Replays the card lines of a reading log or a pre-entry log: as pre-entered persons again, or
// as finishers filed the way card intake files them. A finish log reads the register once for
// every card of the log; a register that fails is reported once and the cards are filed without it.
class CReadingLogReplay
{
public:
    explicit CReadingLogReplay(CLogReplayHost &host);

    // The card numbers (field 7) of the log's "X" and "M" lines, and the number of its lines.
    static std::vector<std::string> CollectCardNumbers(std::istream &stream, int &lineCount);
    // Field 6 without its quotes and its fraction of a second: "dd.mm.yyyy hh:mm:ss".
    static std::string ReadingDateTime(const std::string &line);

    void Replay(std::istream &stream, const std::vector<std::string> &cards);

private:
    struct CardLine
    {
        std::string line;
        std::string card;
        std::string readingDateTime;
        std::vector<CPunchInfo> punches;
        std::string courseKey;
        int readingTime = 0;
        int finishTime = 0;
    };

    void ReadRegister(const std::vector<std::string> &cards);
    void ReplayLine(CardLine &cardLine);
    void AddPreEnteredPerson(const CardLine &cardLine);
    void FilePreEnteredFinisher(CardLine &cardLine, CBEnnakkoonSyotettyjenSolmu &node);
    void FileFinisher(const CardLine &cardLine);
    void ResolveFromRegister(const CardLine &cardLine, CPerson &person, std::vector<CPerson> &persons) const;
    void SortCourses();

    CLogReplayHost &m_host;
    bool m_preEntryMode = false;
    bool m_firstLine = true;
    bool m_registerAvailable = true;
    std::multimap<int, CPerson> m_ownersByCard;
    std::string m_lowBatteryCodes;
};
