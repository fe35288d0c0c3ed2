/*
 * Builds automation errors, deriving the HRESULT from the error number unless the caller supplies
 * one.
 */
#include "platform/automation/AutomationError.h"

namespace {
// Combined with the number in the low bits: 13 gives 0x800A000D.
constexpr std::uint32_t RuntimeErrorFacility = 0x800A0000u;
}

AutomationError::AutomationError(int number, const std::string &description)
    : AutomationError(number, RuntimeErrorFacility | static_cast<std::uint32_t>(number), description)
{
}

AutomationError::AutomationError(int number, std::uint32_t hresult, const std::string &description)
    : std::runtime_error(description), m_number(number), m_hresult(hresult)
{
}
