#pragma once

#include "platform/Clock.h"

#include <mutex>

// A clock for tests: installs itself for its lifetime and tells the time it was set to.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &now);
    ~FixedClock() override;
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;

    QDateTime Now() const override;
    void Set(const QDateTime &now);
    void AdvanceMilliseconds(qint64 milliseconds);

private:
    const Clock *m_previous;
    mutable std::mutex m_mutex;
    QDateTime m_now;
};
