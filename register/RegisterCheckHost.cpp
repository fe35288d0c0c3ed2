/*
 * Holds one plain pointer to the host without owning it; null until Set is called.
 */
#include "register/RegisterCheckHost.h"

namespace {
CRegisterCheckHost *currentHost = nullptr;
}

CRegisterCheckHost *CRegisterCheckHost::Get()
{
    return currentHost;
}

void CRegisterCheckHost::Set(CRegisterCheckHost *host)
{
    currentHost = host;
}
