/*
 * Counts the living objects and keeps one shown flag, which the first object clears and the first
 * error reported during start-up sets.
 */
#include "register/StartUpRegisterErrors.h"

#include <atomic>

namespace {

std::atomic<int> g_startUps{0};
std::atomic<bool> g_shown{false};

} // namespace

CStartUpRegisterErrors::CStartUpRegisterErrors()
{
    if (g_startUps++ == 0)
        g_shown = false;
}

CStartUpRegisterErrors::~CStartUpRegisterErrors()
{
    --g_startUps;
}

bool CStartUpRegisterErrors::TakeTurnToShow()
{
    return g_startUps == 0 || !g_shown.exchange(true);
}
