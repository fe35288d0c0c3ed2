// A pre-entered persons import file read into lines and each line parsed as the window's import
// does; the line limit and the start time's completion must hold for any input.
#include "preentry/PreEntryList.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream file(InputText(data, size));
    for (const std::string &line : CPreEntryList::ReadImportLines(file)) {
        if (line.size() > CPreEntryList::kLongestImportLine)
            std::abort();
        const auto person = CPreEntryList::ParseImportLine(line);
        if (person.has_value() == line.empty() || (person && person->startTime.size() == 5))
            std::abort();
    }
    return 0;
}
