/*
 * Applies schema steps in the text order of the map's keys and records each one that succeeds. Run
 * hands the steps to ApplyStep, which skips a recorded one and otherwise does its work through the
 * helper methods. A failed step does not stop Run; it stays unrecorded and is tried again on the
 * next run.
 */
#include "register/DatabaseUpgrade.h"

#include "register/ClubRegister.h"
#include "register/DatabaseHandler.h"
#include "texts/TextFields.h"

#include <utility>

namespace {

constexpr const char *EnglishSiteLanguage = "4";

} // namespace

CDatabaseUpgrade::CDatabaseUpgrade(std::optional<std::string> siteLanguage)
    : m_steps{
          {"1.5.8.0", {"1.5.8.0"}}, {"1.5.8.1", {"1.5.8.0"}}, {"1.5.8.2", {"1.5.8.0"}}, {"2.0.0.0", {"2.0.0.0"}},
          {"2.1.0.0", {"2.1.0.0"}}, {"3.0.0.0", {"3.0.0.0"}}, {"3.0.1.0", {"3.0.0.0"}},
      }
    , m_siteLanguage(std::move(siteLanguage))
{
}

void CDatabaseUpgrade::Run()
{
    for (const auto &[entry, steps] : m_steps) {
        if (TextToInt(entry.substr(0, entry.find('.'))) <= 1)
            continue;
        for (const std::string &step : steps)
            ApplyStep(step);
    }
}

bool CDatabaseUpgrade::ApplyStep(const std::string &step)
{
    CDatabaseHandler handler;
    if (handler.IsVersionInstalled(step))
        return false;
    bool result = false;
    if (step == "2.0.0.0") {
        RefreshClubs();
        result = AddGenderType();
    } else if (step == "2.1.0.0") {
        RefreshClubs();
        AddGenderType();
        result = UpgradeClubColumns();
    } else if (step == "3.0.0.0") {
        result = AddMainCardUser();
    }
    handler.UpdateIndexStatistics();
    if (result)
        handler.SetVersionInstalled(step);
    return result;
}

bool CDatabaseUpgrade::RefreshClubs()
{
    CClubRegister clubs;
    return clubs.UpdateDatabaseClubs();
}

bool CDatabaseUpgrade::AddGenderType()
{
    CDatabaseHandler handler;
    return handler.AddColumn("PERSON", "GENDERTYPE", "INTEGER") && handler.FillGenderTypes();
}

bool CDatabaseUpgrade::UpgradeClubColumns()
{
    CDatabaseHandler handler;
    if (!handler.AddColumn("PERSON", "LOANCARD", "INTEGER") || !handler.DropIndex("CLUB_IDX1"))
        return false;
    // CLUB_IDX1 is on ACRONYM, one of these columns, so it is dropped before the types change and
    // created again below.
    for (const char *column : {"ACRONYM", "NAME", "AREA", "COUNTRY"})
        if (!handler.AlterColumnType("CLUB", column, "Varchar(50)"))
            return false;
    // Without a site language the comparison is false and the club is left alone.
    if (m_siteLanguage == EnglishSiteLanguage)
        handler.UpdateClubByAcronym("SOC", "Southampton Orienteering Club", "SCOA", "United Kingdom");
    handler.CreateIndex("CLUB_IDX1", "CLUB", "ACRONYM");
    return handler.CreateIndex("CLUB_IDX2", "CLUB", "AREA");
}

bool CDatabaseUpgrade::AddMainCardUser()
{
    CDatabaseHandler handler;
    return handler.AddColumn("PERSON", "MAINCARDUSER", "INTEGER") && handler.FillMainCardUsers();
}
