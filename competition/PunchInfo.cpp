/*
 * Derives the numeric code from the stored text, so m_code must stay declared before m_codeNumber.
 */
#include "competition/PunchInfo.h"

#include "texts/TextFields.h"

#include <utility>

CPunchInfo::CPunchInfo(std::string code, int32_t time)
    : m_code(std::move(code)), m_codeNumber(TextToInt(m_code)), m_time(time)
{
}
