// An INI file read as the program reads its settings, then written back once.
#include "platform/Ini.h"
#include "platform/IniDocument.h"
#include "tests/fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    IniDocument document = IniDocument::Parse(InputText(data, size));
    // The empty name covers keys looked up without a section name.
    for (const std::string section : {"Settings", "program", ""})
        for (const std::string &key : document.Keys(section))
            document.Value(section, key);
    // Changing a value first makes the second parse read text that the document wrote itself.
    document.SetValue("Settings", "Language", "4");
    IniDocument::Parse(document.Text());

    // This class reads from a path, so the same bytes go through a file; each value is also read
    // as a number, once with base 16.
    CIni ini(WriteInputFile(data, size));
    for (const std::string &key : ini.GetKeyNames("Settings")) {
        ini.GetString("Settings", key);
        ini.GetInt("Settings", key, 0);
        ini.GetInt("Settings", key, 0, 16);
    }
    return 0;
}
