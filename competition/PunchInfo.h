#pragma once

#include <cstdint>
#include <string>

// One punch of a card: the control code as the card line gives it ("031") and the time in whole
// seconds from the competitor's start.
class CPunchInfo
{
public:
    CPunchInfo(std::string code, int32_t time);
    CPunchInfo(const CPunchInfo &) = default;
    CPunchInfo &operator=(const CPunchInfo &) = default;
    virtual ~CPunchInfo() = default;

    const std::string &GetCode() const { return m_code; }
    // The code read as a number, as TextToInt reads it ("031" is 31).
    int GetCodeNumber() const { return m_codeNumber; }
    int32_t GetTime() const { return m_time; }
    void SetTime(int32_t time) { m_time = time; }

private:
    std::string m_code;
    int m_codeNumber;
    int32_t m_time;
};
