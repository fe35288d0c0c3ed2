// A language strings file read into a table of translations.
#include "app/LanguageTable.h"
#include "app/XmlSaxParsing.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CLanguageTable table;
    CXmlSaxParsing().ParseLanguageStrings(WriteInputFile(data, size), table);
    return 0;
}
