#pragma once

#include <firebird/Interface.h>

namespace fb {

// The status vector of one engine call: Check() throws fb::Error with the engine's text when the
// call failed, and leaves the status clear for the next call.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *operator&() { return &wrapper_; }
    void Check();
    bool Failed() const;

    static Firebird::IMaster *Master();
    static Firebird::IUtil *Util();

private:
    Firebird::IStatus *status_;
    Firebird::CheckStatusWrapper wrapper_;
};

} // namespace fb
