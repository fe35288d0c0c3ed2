#pragma once

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPuu.h"

// The persons entered before finishing, by card number; a card is held once.
class CBPreinputTree : public CBPuu
{
public:
    // How many pre-entered persons have exactly this course text.
    int CountCourseMembers(const std::string &courseName);
};
