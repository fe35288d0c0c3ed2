/*
 * Copies the link settings between their section and the public fields, filtering the host address
 * in both directions.
 */
#include "app/RemoteUsageSettings.h"

#include "platform/Ini.h"

#include <algorithm>

namespace {

constexpr const char *UNSET_ADDRESS = "0.0.0.0";

bool HasFourParts(const std::string &address)
{
    // Only the dots are counted: "a.b.c.d" passes and "a.b.c" does not, whatever the parts
    // contain.
    return std::count(address.begin(), address.end(), '.') == 3;
}

} // namespace

void CRemoteUsageSettings::Load(const CIni &settings)
{
    remoteMode = settings.GetInt(SECTION, "RemoteMode", 0);
    const std::string address = settings.GetString(SECTION, "HostAddress");
    // A rejected address becomes empty, replacing any value the field held before.
    hostAddress = HasFourParts(address) ? address : std::string();
    port = settings.GetString(SECTION, "Port");
}

void CRemoteUsageSettings::Save(CIni &settings) const
{
    settings.WriteInt(SECTION, "RemoteMode", remoteMode);
    settings.WriteString(SECTION, "HostAddress", hostAddress == UNSET_ADDRESS ? std::string() : hostAddress);
    settings.WriteString(SECTION, "Port", port);
}
