/*
 * Downloads through a new libcurl handle for each call, made by MakeHandle with the limits set. In
 * FetchToFile the received blocks pass from libcurl to WriteBody and on to CLineWriter, which cuts
 * them into lines and writes them to the ".part" file. Both public calls clear m_error at the
 * start, so Error() has to be read before the next call; in FetchToFile an empty m_error is what
 * counts as success.
 */
#include "register/ListDownload.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace {

struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

CurlHandle MakeHandle(const std::string &url, const CListDownload::Limits &limits)
{
    // The static makes the global set-up run once per process; if it fails, this and later calls
    // return an empty handle.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CurlHandle curl(initialised ? curl_easy_init() : nullptr);
    if (!curl)
        return curl;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    // Redirects are followed, but like the first address only to HTTP or HTTPS.
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // Less than 1 byte per second over stallSeconds aborts the transfer. The total time has no
    // limit, so a slow but steady download goes on.
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    // Keeps libcurl from using signals for its timeouts, which do not go well with several
    // threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    return curl;
}

// Splits the received bytes into lines and writes them with CR LF until the first empty line.
class CLineWriter
{
public:
    CLineWriter(std::ofstream &file, std::uint64_t maxBytes, const CListDownload::ProgressCallback &progress)
        : m_file(file), m_maxBytes(maxBytes), m_progress(progress)
    {
    }

    // False when the answer grew past the limit.
    bool Take(const char *data, std::size_t size)
    {
        // The limit applies to the raw bytes, including those after the end of the list; exactly
        // maxBytes still passes.
        m_received += size;
        if (m_received > m_maxBytes) {
            m_tooLarge = true;
            return false;
        }
        // Once the list has ended the remaining bytes are dropped but still accepted, so that the
        // transfer can finish normally.
        for (std::size_t index = 0; index < size && !m_ended; ++index) {
            if (data[index] == '\n')
                EndLine();
            else
                m_line += data[index];
        }
        return true;
    }

    // Writes a last line that came without a line feed, so it must run before the file is closed.
    void Finish()
    {
        if (!m_ended && !m_line.empty())
            EndLine();
    }

    bool TooLarge() const { return m_tooLarge; }

private:
    void EndLine()
    {
        // m_line gathers a line that may arrive split over several blocks, up to its line feed:
        // "ab\r\n" leaves "ab\r" here, is written as "ab" with CR LF and adds 2 to m_characters.
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.pop_back();
        if (m_line.empty()) {
            m_ended = true;
            return;
        }
        m_characters += m_line.size();
        m_file << m_line << "\r\n";
        m_line.clear();
        if (m_progress)
            m_progress(m_characters);
    }

    // The file and the progress callback are held by reference and must outlive the writer.
    std::ofstream &m_file;
    std::uint64_t m_maxBytes;
    const CListDownload::ProgressCallback &m_progress;
    std::string m_line;
    std::uint64_t m_received = 0;
    std::uint64_t m_characters = 0;
    bool m_ended = false;
    bool m_tooLarge = false;
};

// libcurl stops the transfer when the result differs from the number of bytes offered, which is
// how returning 0 enforces the size limit.
std::size_t WriteBody(char *data, std::size_t size, std::size_t count, void *writer)
{
    return static_cast<CLineWriter *>(writer)->Take(data, size * count) ? size * count : 0;
}

std::string StatusError(long status)
{
    return "HTTP " + std::to_string(status);
}

} // namespace

CListDownload::CListDownload() = default;

CListDownload::CListDownload(Limits limits) : m_limits(limits) {}

bool CListDownload::FetchToFile(const std::string &url, const std::string &targetPath,
                                const ProgressCallback &progress)
{
    m_error.clear();
    CurlHandle curl = MakeHandle(url, m_limits);
    if (!curl) {
        m_error = "libcurl";
        return false;
    }
    const std::string temporaryPath = targetPath + ".part";
    std::ofstream file(temporaryPath, std::ios::binary | std::ios::trunc);
    if (!file) {
        m_error = temporaryPath;
        return false;
    }
    CLineWriter writer(file, m_limits.maxBytes, progress);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &writer);
    const CURLcode code = curl_easy_perform(curl.get());
    // An answer such as 404 is still a completed transfer to libcurl, so the status needs its own
    // check.
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    writer.Finish();
    // Closing flushes the buffer, so the test of the stream below also catches a write error that
    // shows only now.
    file.close();
    // The size limit is tested first, because its abort also sets code to an error that would hide
    // the real cause.
    if (writer.TooLarge())
        m_error = "> " + std::to_string(m_limits.maxBytes) + " B";
    else if (code != CURLE_OK)
        m_error = errorText[0] ? errorText : curl_easy_strerror(code);
    else if (status < 200 || status > 299)
        m_error = StatusError(status);
    else if (!file)
        m_error = temporaryPath;
    std::error_code error;
    if (m_error.empty()) {
        std::filesystem::rename(temporaryPath, targetPath, error);
        if (error)
            m_error = targetPath;
    }
    if (!m_error.empty())
        std::filesystem::remove(temporaryPath, error);
    return m_error.empty();
}

std::optional<std::uint64_t> CListDownload::ContentLength(const std::string &url)
{
    m_error.clear();
    CurlHandle curl = MakeHandle(url, m_limits);
    if (!curl) {
        m_error = "libcurl";
        return std::nullopt;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    // Asks for the headers only, which makes this a HEAD request over HTTP.
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        m_error = errorText[0] ? errorText : curl_easy_strerror(code);
        return std::nullopt;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        m_error = StatusError(status);
        return std::nullopt;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl gives -1 for an unknown length, which becomes 0 here just as a stated length of 0
    // does.
    return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}
