/*
 * Supplies a link that does nothing, so a caller without a client link can use the same interface.
 */
#include "preentry/ServerRegisterLink.h"

namespace {

class NoLink : public CServerRegisterLink
{
public:
    SearchStatus SearchFromServer(const std::string &) override { return SearchStatus::NoClientLink; }
    void AddPersonToServerRegister(const CPerson &) override {}
};

} // namespace

CServerRegisterLink &CServerRegisterLink::NoClientLink()
{
    // Made at the first call and shared by later ones; it holds no state.
    static NoLink link;
    return link;
}
