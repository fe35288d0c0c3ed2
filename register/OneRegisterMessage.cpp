/*
 * Scopes can nest: only the one that raises the count from 0 clears the flag, and exchange lets a
 * single caller win the turn.
 */
#include "register/OneRegisterMessage.h"

#include <atomic>

namespace {

std::atomic<int> g_scopes{0};
std::atomic<bool> g_shown{false};

} // namespace

COneRegisterMessage::COneRegisterMessage()
{
    if (g_scopes++ == 0)
        g_shown = false;
}

COneRegisterMessage::~COneRegisterMessage()
{
    --g_scopes;
}

bool COneRegisterMessage::TakeTurnToShow()
{
    return g_scopes == 0 || !g_shown.exchange(true);
}
