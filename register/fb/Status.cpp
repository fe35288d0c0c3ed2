/*
 * Turns the outcome of an engine call into an exception: the call fills the wrapper obtained
 * through the address operator, and Check() then reads it. The engine's master interface, fetched
 * once, supplies both the status object and the text formatter.
 */
#include "register/fb/Status.h"

#include "register/fb/Error.h"
#include "register/fb/LockFolder.h"

#include <array>

namespace fb {

Status::Status()
    : status_(Master()->getStatus())
    , wrapper_(status_)
{
}

Status::~Status()
{
    status_->dispose();
}

bool Status::Failed() const
{
    return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::Check()
{
    if (!Failed())
        return;
    std::array<char, 2048> text{};
    Util()->formatStatus(text.data(), static_cast<unsigned>(text.size()), &wrapper_);
    // The text is already copied out, so clearing here loses nothing and the object can serve
    // another call after the throw.
    wrapper_.init();
    throw Error(text.data());
}

Firebird::IMaster *Status::Master()
{
    // The folder preparation comes before the first request for the master interface; the static
    // initialiser runs both once, on first use.
    static Firebird::IMaster *master = [] {
        LockFolder::PrepareOnce();
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

Firebird::IUtil *Status::Util()
{
    return Master()->getUtilInterface();
}

} // namespace fb
