// The recorder's session log read back as the sessions dialog reads it: the status line, then the
// first record of every session, and the message numbers the download compares.
#include "competition/SessionLogReader.h"
#include "platform/ScriptedPrompts.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "ui/competition/IstuntoDlg.h"
#include "ui/competition/RecorderSessionsHost.h"

namespace {

// A recorder that has already written the input as its session log and answers nothing more.
class LogOnlyHost : public CRecorderSessionsHost
{
public:
    explicit LogOnlyHost(std::string path) : m_path(std::move(path)) {}
    bool StartRecorder() override { return true; }
    std::string SessionLogPath() const override { return m_path; }
    void RecreateSessionLog() override {}
    void SetWantedMessages(int, int) override {}
    void SpoolRecorder(int) override {}
    void AskRecorderMessage(int) override {}
    void SetSessionQuery(QObject *, bool, bool) override {}
    void ShowIdleStatus() override {}

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = WriteInputFile(data, size);
    ScriptedPrompts prompts;
    LogOnlyHost host(path);
    CIstuntoDlg dialog(host);
    dialog.OnSessionHeader();
    for (int session = 0; session < CIstuntoDlg::kSessionCount; ++session)
        dialog.OnSessionLine();
    CSessionLogReader log(path);
    std::string line;
    while (log.ReadLine(line))
        CSessionLogReader::MessageNumber(line);
    return 0;
}
