// A reading log replayed as a finish log and as a pre-entry log.
#include "competition/ReadingLogReplay.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "tests/fuzz/support/FuzzWorkspace.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text = InputText(data, size);
    for (const bool preEntryLog : {false, true}) {
        // A new host for each pass keeps what the first replay stored out of the second.
        FakeWorkspaceHost host;
        PrepareWorkspace(host);
        host.preEntryAnswer = preEntryLog;
        // Collecting the card numbers uses up its stream, so the replay below gets a second one
        // that starts again at the first byte.
        std::istringstream counted(text);
        int lineCount = 0;
        const std::vector<std::string> cards = CReadingLogReplay::CollectCardNumbers(counted, lineCount);
        std::istringstream replayed(text);
        CReadingLogReplay(host).Replay(replayed, cards);
    }
    return 0;
}
