/*
 * Exports a register to CSV and checks the file byte for byte, then imports it into a fresh
 * register and expects the same rows back. It also covers the cases that give no file, an empty
 * register and a target that can't be written, and the rule that builds the file name.
 * FillRegister supplies rows with nulls, unknown values and Nordic letters, which are Latin-1 in
 * the register and UTF-8 in the file.
 */
#include "register/RegisterCsvExport.h"
#include "competition/ImportLineTypes.h"
#include "register/RegisterImport.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RegisterCsvExportTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        exportPath = folder.filePath("register.csv").toStdString();
    }

    // The ids are written by hand, so the generators are moved up to the last ones used; otherwise
    // the next generated id could collide. Person 3 has no card, no licence number and -1 for both
    // gender and type.
    void FillRegister()
    {
        Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, '\xC4OK', NULL, NULL, "
                "NULL);"
                "SET GENERATOR GEN_CLUB_ID TO 1;"
                "INSERT INTO PERSON VALUES (1, 1, 5001, 'Virtanen Matti Juhani', 1980, 1, 101, 3, 1, 0);"
                "INSERT INTO PERSON VALUES (2, 1, 5002, 'K\xE4rkk\xE4inen \xD6ljy', 2015, 0, NULL, 2, 0, 1);"
                "INSERT INTO PERSON VALUES (3, 1, NULL, 'Yksinimi', 0, -1, NULL, -1, 0, 1);"
                "SET GENERATOR GEN_PERSON_ID TO 3;");
    }

    // Read in binary mode so that the byte order mark and the line ends are compared as they are.
    // A missing file gives an empty text.
    std::string ReadExport() const
    {
        std::ifstream stream(exportPath, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // Ids are left out and the club is given by its acronym, so registers with different numbering
    // can be compared.
    std::vector<std::string> Persons()
    {
        return QueryRows("SELECT P.NAME, C.ACRONYM, P.CARDCODE, P.BIRTHYEAR, P.GENDER, P.LICENSENUMBER, "
                         "P.GENDERTYPE, P.LOANCARD, P.MAINCARDUSER FROM PERSON P JOIN CLUB C ON C.CLUBID = "
                         "P.CLUBID ORDER BY P.NAME");
    }

    std::string exportPath;
};

// Begins with the three bytes of the UTF-8 byte order mark.
const std::string HEADER = "\xEF\xBB\xBF#henkiloid;lomexnro;sukunimi;etunimi;seura;syntymävuosi;sukupuoli;"
                           "henkilötyyppi;lainakortti;kortin pääkäyttäjä\n";

// Names split at the first space, so Virtanen Matti Juhani becomes Virtanen and Matti Juhani,
// while a single word goes to the second name column. Gender 0 is written as D and 1 as H. A
// gender or type of -1 becomes an empty field, as do nulls, and each line ends with a semicolon.
TEST_F(RegisterCsvExportTest, WritesTheRegisterByteForByte)
{
    FillRegister();
    EXPECT_EQ(CRegisterCsvExport::Export(exportPath), CRegisterCsvExport::Result::Written);
    // Main card users come first, as the register delivers them.
    EXPECT_EQ(ReadExport(), HEADER + ";5002;Kärkkäinen;Öljy;ÄOK;2015;D;2;0;1;\n"
                                     ";;;Yksinimi;ÄOK;0;;;0;1;\n"
                                     "101;5001;Virtanen;Matti Juhani;ÄOK;1980;H;3;1;0;\n");
}

TEST_F(RegisterCsvExportTest, EmptyRegisterWritesNoFile)
{
    EXPECT_EQ(CRegisterCsvExport::Export(exportPath), CRegisterCsvExport::Result::NothingToWrite);
    // Not even the header is written.
    EXPECT_FALSE(std::filesystem::exists(exportPath));
}

TEST_F(RegisterCsvExportTest, ExportClearImportGivesTheSameRows)
{
    FillRegister();
    const std::vector<std::string> before = Persons();
    ASSERT_EQ(CRegisterCsvExport::Export(exportPath), CRegisterCsvExport::Result::Written);
    // The export now goes into a new, empty register, so the rows can come only from the file.
    PointAtMissingRegister();
    MakeRegister(Schema::Shipped);
    CRegisterImport([](CRegisterImport::ClubMap &) {
        return true;
    }).Run(exportPath, IMPORT_LINE_REGISTER_CSV, exportPath, IMPORT_LINE_REGISTER_CSV);
    // Blank fields must return as what they were: null for the card of Yksinimi, but -1 for the
    // gender.
    EXPECT_EQ(Persons(), before);
}

TEST_F(RegisterCsvExportTest, UnwritableTargetShowsExportFailed)
{
    FillRegister();
    // The folder does not exist, and the export is expected to fail instead of creating it.
    const std::string target = folder.filePath("missing-folder/register.csv").toStdString();
    EXPECT_EQ(CRegisterCsvExport::Export(target), CRegisterCsvExport::Result::WriteFailed);
    ASSERT_EQ(MessageCount(), 1u);
    // The message has to name the path that failed.
    EXPECT_NE(prompts.Messages()[0].text.find(target), std::string::npos);
}

TEST(RegisterCsvExportPath, NameAndExtensionRule)
{
    EXPECT_EQ(CRegisterCsvExport::DefaultFileName(QDate(2024, 3, 15)), "register_20240315.csv");
    // Whatever follows the last dot of the file name is replaced, even 2024, while the dot in the
    // folder a.b is left alone.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/a/register.txt", "/home/a/register.csv"},
        {"/home/a/register", "/home/a/register.csv"},
        {"/home/a/my.register.2024", "/home/a/my.register.csv"},
        {"/home/a.b/register", "/home/a.b/register.csv"},
        {"/home/a.b/register.csv", "/home/a.b/register.csv"},
    };
    for (const auto &[chosen, expected] : cases)
        EXPECT_EQ(CRegisterCsvExport::CsvPath(chosen), expected) << chosen;
}

} // namespace
