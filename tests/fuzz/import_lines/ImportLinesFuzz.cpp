// One import line read as a person and as a club of every import line type.
#include "competition/Club.h"
#include "competition/ImportLineTypes.h"
#include "competition/Person.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string line = InputText(data, size);
    for (const int lineType : {IMPORT_LINE_FIXED_WIDTH, IMPORT_LINE_REGISTER_CSV, IMPORT_LINE_LICENCE_ONLINE,
                               IMPORT_LINE_LICENCE_FILE, IMPORT_LINE_FEDERATION_PERSONS,
                               IMPORT_LINE_FEDERATION_CLUBS}) {
        const CPerson person(line, lineType);
        const CClub club(line, lineType);
    }
    return 0;
}
