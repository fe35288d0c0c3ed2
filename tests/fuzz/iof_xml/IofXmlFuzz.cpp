// An IOF XML result list loaded as the workspace through the SAX layer.
#include "competition/IofXmlParsing.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "tests/fuzz/support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FakeWorkspaceHost host;
    PrepareWorkspace(host);
    CIofXmlParsing().LoadWorkspaceXml(WriteInputFile(data, size), host);
    return 0;
}
