// A workspace file read into the store, each row's course checked and its result computed.
#include "competition/WorkspaceReader.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "tests/fuzz/support/FuzzWorkspace.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FakeWorkspaceHost host;
    PrepareWorkspace(host);
    std::istringstream stream(InputText(data, size));
    CWorkspaceReader(host).Read(stream);
    return 0;
}
