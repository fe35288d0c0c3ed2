#pragma once

#include <string>

class CIni;

// The two-computer link settings of [RemoteUsage], kept by the pre-entered persons window.
class CRemoteUsageSettings
{
public:
    static constexpr const char *SECTION = "RemoteUsage";

    // The host address is taken only when it has four dot-separated parts.
    void Load(const CIni &settings);
    // An empty or "0.0.0.0" host address is written as an empty value.
    void Save(CIni &settings) const;

    int remoteMode = 0; // 0 server (finish computer), 1 client (start computer)
    std::string hostAddress;
    std::string port;
};
