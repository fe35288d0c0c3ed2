#include "competition/CompetitionHost.h"

namespace {
CCompetitionHost *currentHost = nullptr;
}

CCompetitionHost *CCompetitionHost::Get()
{
    return currentHost;
}

void CCompetitionHost::Set(CCompetitionHost *host)
{
    currentHost = host;
}
