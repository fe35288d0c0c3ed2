/*
 * Reads the system time afresh on each call, as local time.
 */
#include "platform/LocalClock.h"

QDateTime LocalClock::Now() const
{
    return QDateTime::currentDateTime();
}
