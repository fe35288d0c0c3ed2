#include "bench/support/BenchRegister.h"

#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterSettings.h"

#include <array>
#include <filesystem>
#include <stdexcept>

namespace {

const std::array<const char *, 20> Surnames = {
    "Virtanen", "Korhonen", "Nieminen", "M\xe4kinen", "M\xe4kel\xe4", "H\xe4m\xe4l\xe4inen", "Laine",
    "Heikkinen", "Koskinen", "J\xe4rvinen", "Lehtonen", "Lehtinen", "Saarinen", "Salminen", "Heinonen",
    "Niemi", "Heikkil\xe4", "Kinnunen", "Salonen", "Turunen"};
const std::array<const char *, 10> FirstNames = {"Matti", "Maija", "Mikko", "Anna", "Juha",
                                                 "Liisa", "Timo", "Kaisa", "Pekka", "Sari"};

} // namespace

BenchRegister::BenchRegister()
{
    const std::string shipped = ProgramFolder::Path() + "/../program/kelvora.fdb";
    std::filesystem::copy_file(shipped, m_path);
    CRegisterSettings settings;
    settings.database = m_path;
    settings.user = "SYSDBA";
    CRegisterSettings::SetCurrent(settings);
}

CPerson BenchRegister::Person(int index)
{
    const std::string name = std::string(Surnames[index % Surnames.size()]) + " " +
                             FirstNames[(index / Surnames.size()) % FirstNames.size()] +
                             std::to_string(index % 500);
    return CPerson("-1", std::to_string(index), std::to_string(1000000 + index), name,
                   std::to_string(1950 + index % 60), std::to_string(index % 2), std::to_string(1 + index % 4), 0,
                   index % 3 == 0 ? 1 : 0, CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

void BenchRegister::Fill(int persons) const
{
    CDatabaseHandler handler;
    for (int club = 1; club <= ClubCount; ++club)
        handler.AddPendingClub(CClub("-1", "C" + std::to_string(club), "Club " + std::to_string(club), "Suomi",
                                     "Area " + std::to_string(club % 14)));
    for (int index = 0; index < persons; ++index)
        handler.AddPendingPerson(Person(index));
    if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
        throw std::runtime_error("filling the register failed: " + handler.GetLastError());
}

BenchRegister &BenchRegister::Filled()
{
    static ScriptedPrompts prompts;
    static BenchRegister bench;
    static const bool filled = (bench.Fill(PersonCount), true);
    (void)filled;
    return bench;
}
