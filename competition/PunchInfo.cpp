#include "competition/PunchInfo.h"

#include <utility>

CPunchInfo::CPunchInfo(std::string code, int32_t time) : m_code(std::move(code)), m_time(time) {}
