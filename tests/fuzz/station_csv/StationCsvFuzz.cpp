// The station maker's readout export, read into recorder batch lines.
#include "competition/StationCsvImport.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "tests/fuzz/support/FuzzWorkspace.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FakeWorkspaceHost host;
    PrepareWorkspace(host);
    std::istringstream stream(InputText(data, size));
    const QDateTime now(QDate(2026, 12, 20), QTime(12, 0));
    CStationCsvImport(host).ReadBatchLines(stream, now);
    return 0;
}
