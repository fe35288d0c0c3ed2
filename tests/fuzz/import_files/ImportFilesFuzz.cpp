// An import file counted and read line by line as every import line type, each line parsed as the
// reading passes parse it.
#include "competition/Club.h"
#include "competition/ImportLineTypes.h"
#include "competition/Person.h"
#include "register/ImportFile.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &path = WriteInputFile(data, size);
    for (const int lineType : {IMPORT_LINE_FIXED_WIDTH, IMPORT_LINE_REGISTER_CSV, IMPORT_LINE_LICENCE_ONLINE,
                               IMPORT_LINE_LICENCE_FILE, IMPORT_LINE_FEDERATION_PERSONS,
                               IMPORT_LINE_FEDERATION_CLUBS}) {
        int count = 0;
        CImportFile::CountLines(path, lineType, count);
        CImportFile file(path, lineType);
        std::string line;
        while (file.NextLine(line)) {
            const CPerson person(line, lineType);
            const CClub club(line, lineType);
        }
    }
    return 0;
}
