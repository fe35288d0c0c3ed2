#pragma once

#include "platform/Clock.h"

// The computer's own local clock.
class LocalClock : public Clock
{
public:
    QDateTime Now() const override;
};
