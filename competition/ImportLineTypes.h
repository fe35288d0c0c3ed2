#pragma once

// Line types of the register import files; the import sources carry the same numbers.
enum ImportLineType
{
    IMPORT_LINE_FIXED_WIDTH = 2,
    IMPORT_LINE_REGISTER_CSV = 3,
    IMPORT_LINE_LICENCE_ONLINE = 4,
    IMPORT_LINE_LICENCE_FILE = 5,
    IMPORT_LINE_FEDERATION_PERSONS = 20,
    IMPORT_LINE_FEDERATION_CLUBS = 21,
};
