#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// An automation error as a control or the serial port raises it towards its caller: the error
// number of the automation runtime (6 overflow, 9 subscript, 13 type mismatch, 382 set not supported
// at run time, ...) and the HRESULT that carries it.
class AutomationError : public std::runtime_error
{
public:
    static constexpr int Overflow = 6;
    static constexpr int SubscriptOutOfRange = 9;
    static constexpr int TypeMismatch = 13;
    static constexpr int InvalidPropertyValue = 380;
    static constexpr int SetNotSupportedAtRunTime = 382;
    static constexpr int SetNotPermitted = 387;
    static constexpr int NotSupported = 438;
    static constexpr int ArgumentNotOptional = 449;

    static constexpr std::uint32_t MemberNotFound = 0x80020003u;
    static constexpr std::uint32_t BadParameterCount = 0x8002000Eu;

    AutomationError(int number, const std::string &description);
    AutomationError(int number, std::uint32_t hresult, const std::string &description);

    int Number() const { return m_number; }
    std::uint32_t HResult() const { return m_hresult; }

private:
    int m_number;
    std::uint32_t m_hresult;
};
