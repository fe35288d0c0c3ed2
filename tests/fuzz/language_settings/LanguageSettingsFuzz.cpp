// A language settings file read into the list of languages the settings dialog offers.
#include "texts/LanguageListTarget.h"
#include "texts/LanguageFileParsing.h"
#include "tests/fuzz/support/FuzzSupport.h"

namespace {

class LanguageList : public CLanguageListTarget
{
public:
    void AddLanguage(const std::string &, const std::string &, const std::string &) override { ++m_count; }
    std::string ProgramFolder() const override { return "/program"; }

private:
    int m_count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    LanguageList languages;
    CLanguageFileParsing().ParseLanguageSettings(WriteInputFile(data, size), &languages);
    return 0;
}
