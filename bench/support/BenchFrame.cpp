/*
 * Prepares the data that frame benchmarks start from. One shared program folder holds the filled
 * register and the settings file, and each call builds a new frame over it, adds the courses and
 * then spreads competitor rows over them. Settings must be written before the frame that should
 * read them is made.
 */
#include "bench/support/BenchFrame.h"

#include "competition/MainGrid.h"

#include <fstream>

namespace {

// The loop bound must stay equal to kPersons, because row numbers are chosen to lie beyond it.
const char *const kFillRegister = R"(
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
  INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
  WHILE (i <= 100000) DO
  BEGIN
    INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)
      VALUES (:i, 1, :i, 'Juoksija ' || :i, 0, 1);
    i = i + 1;
  END
END)";

} // namespace

BenchProgram::BenchProgram() : m_register(kFillRegister)
{
    WriteSettings("[Settings]\r\nDevice=10\r\n");
}

void BenchProgram::WriteSettings(const std::string &iniText) const
{
    // Truncation makes each call replace the earlier settings completely.
    std::ofstream(Folder() + "/KELVORALITE.INI", std::ios::trunc) << iniText;
}

BenchProgram &Program()
{
    // Built on first use, so the costly register fill runs once.
    static BenchProgram program;
    return program;
}

std::unique_ptr<CMainFrame> FrameWithRows(int rows, bool withView)
{
    auto frame = std::make_unique<CMainFrame>();
    frame->InitProgramFolder(Program().Folder() + "/KelvoraLite");
    frame->InitFromSettings();
    if (withView)
        frame->ActivateFrame();
    CMainGrid *grid = frame->GetMainGrid();
    for (int course = 0; course < BenchProgram::kCourses; ++course)
        grid->AddCourse("Rata " + std::to_string(course), "031|032|100|", "");
    for (int row = 0; row < rows; ++row) {
        const std::string key = "row" + std::to_string(row);
        CPerson person;
        person.SetName("Kilpailija " + std::to_string(row));
        person.SetPunches({{"031", 100 + row % 50}, {"032", 200}, {"100", 300}, {"250", 320}});
        frame->m_competitorPersons[key] = person;
        // Rows go round the courses: row 201 lands under course 1. Its number is 100202, above the
        // register's last card, 100000.
        grid->AddCompetitor(grid->GetRootItem(row % BenchProgram::kCourses),
                            std::to_string(BenchProgram::kPersons + 1 + row), "031|032|100|", key, {person},
                            "", "");
    }
    return frame;
}
