#pragma once

#include "kit/supergrid/SuperGridCtrl.h"
#include "register/Event.h"
#include "register/PersonCache.h"

#include <functional>
#include <string>

// The person stored for a competitor key, or null.
using CompetitorPersonLookup = std::function<const CPerson *(const std::string &competitorKey)>;

// Adds the register persons of the grid's competitor rows to the event, each once: the row's own
// register person, else the cached register person of the same name and club.
void CollectEventParticipants(const CSuperGridCtrl &grid, const CompetitorPersonLookup &findPerson,
                              const PersonCache &cache, CEvent &event);
