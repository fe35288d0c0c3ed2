#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Fetches a text list over HTTP or HTTPS (libcurl, certificate checks on) into a local file, one
// received line after another, each followed by CR LF; the first empty line ends the list. The
// lines go to a temporary file beside the target, which replaces the target only when the whole
// answer arrived, so nothing stale or half-written is ever read from it.
class CListDownload
{
public:
    struct Limits
    {
        long connectSeconds = 10;
        long stallSeconds = 30;
        std::uint64_t maxBytes = 64ull * 1024 * 1024;
    };
    // Characters received so far (line ends not counted).
    using ProgressCallback = std::function<void(std::uint64_t characters)>;

    CListDownload();
    explicit CListDownload(Limits limits);

    // True when the list was written; else Error() says why.
    bool FetchToFile(const std::string &url, const std::string &targetPath, const ProgressCallback &progress);
    // The Content-Length of a HEAD answer; 0 when it has none; nothing after a failure.
    std::optional<std::uint64_t> ContentLength(const std::string &url);

    const std::string &Error() const { return m_error; }

private:
    Limits m_limits;
    std::string m_error;
};
