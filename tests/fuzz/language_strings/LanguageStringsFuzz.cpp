// A language strings file read into a table of translations.
#include "texts/LanguageTable.h"
#include "texts/LanguageFileParsing.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CLanguageTable table;
    CLanguageFileParsing().ParseLanguageStrings(WriteInputFile(data, size), table);
    return 0;
}
