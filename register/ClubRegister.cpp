/*
 * Holds clubs in a map keyed by acronym and brings matching rows of the database's CLUB table up
 * to date from it. The constructor fills the map from a fixed table, converting its UTF-8 texts to
 * Latin-1, and AddClub can add or replace entries afterwards. UpdateDatabaseClubs then walks
 * whatever the map holds at that moment. It changes existing rows only: a club the database lacks
 * is not inserted.
 */
#include "register/ClubRegister.h"

#include "register/DatabaseHandler.h"
#include "register/RegisterProgress.h"
#include "register/RegisterTextIds.h"
#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"
#include "texts/LanguageString.h"
#include "texts/TextEncodings.h"

namespace {

// Every built-in club gets this country, and the refresh also searches by it. It is plain ASCII,
// so it goes into the map without conversion.
constexpr const char *BuiltInCountry = "Suomi";
// The country texts under which the refresh takes a register club for one of the built-in clubs.
constexpr const char *OldCountry = "Fin";

// An unknown text is an empty literal, not a null pointer: Latin1 builds a std::string from each
// member, which a null pointer does not allow.
struct BuiltInClub
{
    // UTF-8 as well, as in "Eräp". It becomes the map key, so a second entry with the same acronym
    // would replace the first one.
    const char *acronym;
    const char *name; // UTF-8; "" where the club's name is not known
    const char *area; // UTF-8; "" where the club's area is not known
};

// In the order the list adds them.
constexpr BuiltInClub BuiltInClubs[] = {
    {"AlahKi", "Alahärmän Kisa", "Etelä-Pohjanmaa"},
    {"AlajA", "", ""},
    {"AlatPi", "", ""},
    {"AngA", "Angelniemen Ankkuri", "Varsinais-Suomi"},
    {"AnttU", "", ""},
    {"AOK", "Akilles OK", "FSO"},
    {"AR", "", ""},
    {"ArtjA", "", ""},
    {"AskU", "", ""},
    {"AU", "", ""},
    {"AuVa", "", ""},
    {"BIsku", "", ""},
    {"Botnia", "", ""},
    {"Brahe", "", ""},
    {"Delta", "", ""},
    {"EE", "", ""},
    {"EKP", "", ""},
    {"Eks", "", ""},
    {"EKSu", "", ""},
    {"EKU", "", ""},
    {"EnonkU", "", ""},
    {"Eräp", "Mäntän Seudun Eräpirkat", "Häme"},
    {"EsAk", "", ""},
    {"Esbo", "", ""},
    {"EsSu", "Espoon Suunta", "Uusimaa"},
    {"EuVe", "", ""},
    {"EvijU", "", ""},
    {"Falken", "", ""},
    {"Femman", "", ""},
    {"FU-47", "Fiskarin Urheilijat -47", "Uusimaa"},
    {"GIF", "", ""},
    {"HaapavU", "", ""},
    {"HaHa", "", ""},
    {"HaHe", "", ""},
    {"HalTo", "", ""},
    {"Hanka", "", ""},
    {"HaPo", "", ""},
    {"HaukivKi", "", ""},
    {"HauSi", "", ""},
    {"HeKi", "", ""},
    {"HeMe", "", ""},
    {"Hero", "Helsingin Kuurojen Urheiluseura", "Uusimaa"},
    {"HetanHu", "", ""},
    {"Hiilto", "", ""},
    {"Hiisi", "", ""},
    {"HiKi", "", ""},
    {"HimU", "", ""},
    {"HinnYr", "", ""},
    {"HirvHe", "", ""},
    {"HlS", "", ""},
    {"HlT", "", ""},
    {"HPV", "", ""},
    {"HS", "Helsingin Suunnistajat", "Uusimaa"},
    {"HSU", "", ""},
    {"HTH", "", ""},
    {"HU", "", ""},
    {"HU-46", "", ""},
    {"HyRa", "", ""},
    {"IHR", "", ""},
    {"IinYr", "", ""},
    {"Iisu", "", ""},
    {"IisVi", "", ""},
    {"IitPy", "", ""},
    {"IkNV", "", ""},
    {"IlU", "", ""},
    {"InarYr", "", ""},
    {"InkTe", "", ""},
    {"IPR", "", ""},
    {"JalJa", "", ""},
    {"JoKu", "", ""},
    {"JoS", "", ""},
    {"JRV", "", ""},
    {"JuuanJä", "", ""},
    {"JuvU", "", ""},
    {"Jyry", "", ""},
    {"JäPa", "", ""},
    {"JärIs", "", ""},
    {"JärvsKi", "", ""},
    {"KaaRa", "", ""},
    {"KajKu", "Kajaanin Kuohu", "Kainuu"},
    {"Kajo", "", ""},
    {"KaJu", "", ""},
    {"KallovU", "", ""},
    {"Kalske", "", ""},
    {"KangKi", "", ""},
    {"KangSK", "", ""},
    {"KanKi", "", ""},
    {"KannUra", "", ""},
    {"KanSu", "", ""},
    {"KaRa", "", ""},
    {"KarihKa", "", ""},
    {"KarjUra", "", ""},
    {"KarstKi", "", ""},
    {"KaSu", "", ""},
    {"KauKa", "", ""},
    {"KauPo", "", ""},
    {"KauWi", "", ""},
    {"Keihäs", "", ""},
    {"KeimKa", "", ""},
    {"KeKaRa", "", ""},
    {"KemijU", "", ""},
    {"KemKi", "", ""},
    {"KemU", "", ""},
    {"Kermit", "", ""},
    {"KeU", "", ""},
    {"KeuKi", "", ""},
    {"KEV", "", ""},
    {"KiikKi", "", ""},
    {"KiimU", "", ""},
    {"KittU", "", ""},
    {"KiukU", "", ""},
    {"KodisjKa", "", ""},
    {"KoHo", "", ""},
    {"KoKa", "", ""},
    {"KoKV", "", ""},
    {"KollHe", "", ""},
    {"KonnU", "", ""},
    {"KontU", "", ""},
    {"Koovee", "Koovee", "Häme"},
    {"Korahdus", "", ""},
    {"KortJV", "", ""},
    {"KoS", "", ""},
    {"KoskRi", "", ""},
    {"KouRa", "", ""},
    {"KOUVU", "", ""},
    {"KPV", "", ""},
    {"KR", "Kalevan Rasti", "Savo-Karjala"},
    {"Kristina", "", ""},
    {"Kronan", "", ""},
    {"KS", "", ""},
    {"KSF", "", ""},
    {"KuoPU", "", ""},
    {"KuorKä", "", ""},
    {"KuortKu", "", ""},
    {"KuoSu", "", ""},
    {"KuPe", "", ""},
    {"KuUS", "", ""},
    {"KyRa", "", ""},
    {"KyS", "", ""},
    {"KärKV", "", ""},
    {"KärsKa", "", ""},
    {"KäTa", "", ""},
    {"KöLa", "", ""},
    {"LaihLu", "", ""},
    {"LaiVe", "", ""},
    {"LaJy", "", ""},
    {"LaKa", "", ""},
    {"LamSä", "", ""},
    {"LappRi", "", ""},
    {"LappVe", "", ""},
    {"LapSu", "", ""},
    {"LapVe", "", ""},
    {"LapVi", "", ""},
    {"LaTa", "", ""},
    {"LaukU", "", ""},
    {"LehtJy", "", ""},
    {"LemE", "", ""},
    {"LeSi", "", ""},
    {"LHR", "", ""},
    {"LiePa", "", ""},
    {"LieRa", "", ""},
    {"LievKi", "", ""},
    {"LipTa", "", ""},
    {"LLL", "", ""},
    {"LLuja", "", ""},
    {"LohiRa", "", ""},
    {"LohtVe", "", ""},
    {"LoJa", "", ""},
    {"Lost", "", ""},
    {"LS-37", "", ""},
    {"LTH", "", ""},
    {"L-US", "", ""},
    {"LuuRa", "", ""},
    {"Lynx", "", ""},
    {"LänRa", "", ""},
    {"Malax", "", ""},
    {"MaMa", "", ""},
    {"MeKo", "", ""},
    {"MeKu", "", ""},
    {"MerikIn", "", ""},
    {"Mesik", "", ""},
    {"MiehVi", "", ""},
    {"MikVa", "", ""},
    {"Minken", "", ""},
    {"MP", "", ""},
    {"MS-52", "", ""},
    {"MSParma", "", ""},
    {"MU", "", ""},
    {"MuhU", "", ""},
    {"MulPa", "", ""},
    {"Multi", "", ""},
    {"MuuRa", "", ""},
    {"MuurVi", "", ""},
    {"MyMy", "", ""},
    {"NaTe", "", ""},
    {"Navi", "", ""},
    {"NaWi", "", ""},
    {"NIF", "", ""},
    {"NilsNu", "", ""},
    {"NivU", "", ""},
    {"NOK", "", ""},
    {"NorA", "", ""},
    {"NurmSe", "", ""},
    {"OH", "", ""},
    {"OJy", "", ""},
    {"OK77", "OK77", "FSO"},
    {"OKF", "", ""},
    {"OkuP", "", ""},
    {"ONMKY", "", ""},
    {"ORa", "", ""},
    {"Orient", "", ""},
    {"OrPo", "", ""},
    {"OSVA", "", ""},
    {"OTaru", "", ""},
    {"OtTe", "", ""},
    {"OuHu", "", ""},
    {"OulRe", "", ""},
    {"OuTa", "", ""},
    {"OYUS", "", ""},
    {"PakVi", "", ""},
    {"Palo-88", "", ""},
    {"PaltU", "", ""},
    {"ParkU", "", ""},
    {"PelPo", "", ""},
    {"PePo", "", ""},
    {"PeRa", "", ""},
    {"PerhKi", "", ""},
    {"PertPe", "", ""},
    {"PetPe", "", ""},
    {"PieHi", "", ""},
    {"PIF", "", ""},
    {"Pihkan", "", ""},
    {"PihtTu", "", ""},
    {"PiKa", "", ""},
    {"PiKe", "", ""},
    {"PirHi", "", ""},
    {"PiTa", "", ""},
    {"Pohjant", "", ""},
    {"PoRa", "", ""},
    {"PorvU", "", ""},
    {"PosPy", "", ""},
    {"PR", "", ""},
    {"PudU", "", ""},
    {"PulkPo", "", ""},
    {"PunKu", "", ""},
    {"PuolRy", "", ""},
    {"PyhtVo", "", ""},
    {"PyPo", "", ""},
    {"PäijRa", "", ""},
    {"PäLuLu", "", ""},
    {"RaHa", "", ""},
    {"RaiKu", "", ""},
    {"RaJu", "", ""},
    {"RaKaS", "", ""},
    {"RaLu", "", ""},
    {"RaN", "", ""},
    {"RaPe", "", ""},
    {"RaPi", "", ""},
    {"RAPSU", "", ""},
    {"RaRe", "", ""},
    {"Raseborg", "", ""},
    {"RasHy", "", ""},
    {"RasKa", "", ""},
    {"RasKe", "", ""},
    {"RasKu", "", ""},
    {"RasPi", "", ""},
    {"Rasti88", "", ""},
    {"RastiE4", "", ""},
    {"RasTiimi", "", ""},
    {"RaTU", "", ""},
    {"Raus", "", ""},
    {"RautU", "", ""},
    {"RaVa", "", ""},
    {"RaVi", "", ""},
    {"Reima", "", ""},
    {"RiSu", "", ""},
    {"RMH", "", ""},
    {"RoLa", "", ""},
    {"R-P", "", ""},
    {"RR", "", ""},
    {"S-2000", "", ""},
    {"SahKu", "", ""},
    {"SalRe", "", ""},
    {"SalVie", "", ""},
    {"SalVil", "", ""},
    {"SaPu", "", ""},
    {"SaRa", "", ""},
    {"SaSu", "", ""},
    {"SauvU", "", ""},
    {"SelSi", "", ""},
    {"SHS", "", ""},
    {"SievSi", "", ""},
    {"SiikSi", "", ""},
    {"SiiRa", "", ""},
    {"SipRa", "", ""},
    {"SiSe", "", ""},
    {"S-JKL", "", ""},
    {"SKVuoksi", "", ""},
    {"SOC", "SOC Asikkala", "Päijät-Häme"},
    {"SoJy", "", ""},
    {"Solf", "", ""},
    {"SomEsa", "", ""},
    {"SonPa", "", ""},
    {"StormTe", "", ""},
    {"SU-41", "", ""},
    {"SuJu", "", ""},
    {"SumKu", "", ""},
    {"SuomRa", "", ""},
    {"SuomU", "", ""},
    {"SuosmSa", "", ""},
    {"SuoVa", "", ""},
    {"SuSe", "", ""},
    {"SuSi", "", ""},
    {"SuVe", "", ""},
    {"SV", "", ""},
    {"SäynSa", "", ""},
    {"TaivKu", "", ""},
    {"TaNMKY", "", ""},
    {"TapTa", "", ""},
    {"TarpSu", "", ""},
    {"Terjärv", "", ""},
    {"TeuRi", "", ""},
    {"TikSu", "", ""},
    {"TP", "", ""},
    {"TPU", "", ""},
    {"TuMe", "", ""},
    {"TuNMKY", "", ""},
    {"TuomU", "", ""},
    {"TurSa", "", ""},
    {"TuS", "", ""},
    {"TuuSe", "", ""},
    {"TuVi", "", ""},
    {"TVV", "", ""},
    {"TY", "", ""},
    {"Töölö", "", ""},
    {"UlvUra", "", ""},
    {"UrjU", "", ""},
    {"UtsKu", "", ""},
    {"UurU", "", ""},
    {"VaajTe", "", ""},
    {"VaaSu", "", ""},
    {"VaHa", "", ""},
    {"VaKa", "", ""},
    {"ValSu", "", ""},
    {"VaRa", "", ""},
    {"VarpVi", "", ""},
    {"VaTu", "", ""},
    {"VePo", "", ""},
    {"VetU", "", ""},
    {"VeVe", "Vehkalahden Veikot", "Kaakko"},
    {"VierKo", "", ""},
    {"ViiSu", "", ""},
    {"ViPa", "", ""},
    {"ViRuS", "", ""},
    {"VäVi", "", ""},
    {"Vörå", "", ""},
    {"X-Su", "", ""},
    {"XYZ", "", ""},
    {"YKV", "", ""},
    {"YlikNM", "", ""},
    {"YlivKu", "", ""},
    {"YlKi", "", ""},
    {"YllRa", "", ""},
    {"YlämPy", "", ""},
    {"YlöjU", "", ""},
    {"YSR", "", ""},
    {"Åland", "IF Åland", "FSO"},
    {"ÄhtU", "", ""},
    {"ÄäSa", "", ""},
    {"Örnen", "", ""},
};

// The conversion works in place, so it needs a copy of the literal. "Eräp" takes five bytes in
// UTF-8 and four in Latin-1, because "ä" shrinks from two bytes to one.
std::string Latin1(const char *utf8)
{
    std::string text = utf8;
    Utf8ToLatin1(text);
    return text;
}

// The NULL makes COALESCE in the update fall back to the column's present value, where an empty
// text would overwrite it. Both branches set the position, so a statement reused for the next club
// does not depend on what the previous club put there.
void SetTextOrKeep(fb::Statement &statement, int position, const std::string &text)
{
    if (text.empty())
        statement.SetNull(position);
    else
        statement.SetText(position, text);
}

} // namespace

CClubRegister::CClubRegister()
{
    FillBuiltInClubs();
}

// All the parameters are strings, so swapped arguments compile without a word; note that the
// country comes before the area.
void CClubRegister::AddClub(const std::string &id, const std::string &acronym, const std::string &name,
                            const std::string &country, const std::string &area)
{
    // A known acronym has its whole club replaced, not merged: an empty name or area given here
    // displaces the earlier one.
    m_clubs.insert_or_assign(acronym, CClub(id, acronym, name, country, area));
}

void CClubRegister::FillBuiltInClubs()
{
    // Clubs added through AddClub go too, so a later call returns the register to the built-in
    // list alone.
    m_clubs.clear();
    // The built-in clubs share the id "-1", so the id cannot tell them apart; only the acronym
    // does. The acronym is converted like the other texts, which means the keys are Latin-1.
    for (const BuiltInClub &club : BuiltInClubs)
        AddClub("-1", Latin1(club.acronym), Latin1(club.name), BuiltInCountry, Latin1(club.area));
}

// The acronym must be in Latin-1 like the keys, or one with "ä" or "ö" is not found. The pointer
// leads into the map and is null for an unknown acronym. It must not be kept over a call of
// FillBuiltInClubs, which destroys the clubs.
const CClub *CClubRegister::Find(const std::string &acronym) const
{
    const auto found = m_clubs.find(acronym);
    return found == m_clubs.end() ? nullptr : &found->second;
}

// Works in two transactions, first the column change and then all the club updates. True means
// both were committed; a database error in either is reported through the handler and gives false.
bool CClubRegister::UpdateDatabaseClubs()
{
    // One step is counted for each club in the map, whether or not the database has it.
    CRegisterProgress progress(true, TEXT_UPDATING_CLUBS, static_cast<int>(m_clubs.size()), 1);
    // Stands outside the try block because the catch block reports through it. An error thrown
    // while it is being made therefore goes on to the caller.
    CDatabaseHandler handler;
    fb::Database &database = handler.GetDatabase();
    try {
        fb::Transaction transaction(database);
        transaction.Start();
        // The column is widened before any area is written, so that area texts of up to 50
        // characters fit. This runs at every call, and an error here ends the refresh before a
        // club is touched.
        fb::Statement(database, transaction).ExecuteImmediate("ALTER TABLE CLUB ALTER AREA TYPE Varchar(50)");
        // Committed on its own so that the new column width is in force before the statements
        // below are made. The widening stays even if the club updates fail later.
        transaction.Commit();
        transaction.Start();
        // The country condition keeps a foreign club with the same acronym out of the refresh.
        // Both statements are made once and run again for each club with new parameters.
        fb::Statement count(database, transaction,
                            "SELECT COUNT(*) AS FOUND FROM CLUB WHERE ACRONYM = ? AND (COUNTRY = ? OR COUNTRY = ?)");
        // A built-in club without a known name or area keeps what the register holds.
        fb::Statement update(database, transaction,
                             "UPDATE CLUB SET NAME = COALESCE(?, NAME), COUNTRY = ?, AREA = COALESCE(?, AREA) "
                             "WHERE ACRONYM = ? AND (COUNTRY = ? OR COUNTRY = ?)");
        // For "EsSu" a row with country "Fin" gets the name "Espoon Suunta", the area "Uusimaa"
        // and the country "Suomi". For "AlajA", whose name and area are empty, only the country is
        // written. The next refresh still finds both rows, now under "Suomi".
        for (const auto &[acronym, club] : m_clubs) {
            // Positions count from 1 in the order of the question marks in the statement text.
            count.SetText(1, acronym);
            count.SetText(2, OldCountry);
            count.SetText(3, BuiltInCountry);
            count.Execute();
            // A COUNT query without grouping gives exactly one row, so the body runs once for each
            // club. The loop still fetches to the end before the statement is executed again.
            while (count.Fetch()) {
                // The NULL test comes before the number is read. With a count of 0 the update is
                // skipped, and continue leads to the next fetch, which ends the loop, so the
                // progress step below is still taken.
                if (count.Current().IsNull(1) || count.Current().GetInt(1) == 0)
                    continue;
                SetTextOrKeep(update, 1, club.GetName());
                // The country is the club's own, so a club added through AddClub with another
                // country moves its row to that country. After that the row no longer matches the
                // condition and later refreshes pass it by.
                update.SetText(2, club.GetCountry());
                SetTextOrKeep(update, 3, club.GetArea());
                // Positions 4 to 6 repeat the condition of the count, so the update reaches the
                // same rows that were counted. If several rows share the acronym, they all get the
                // same values.
                update.SetText(4, acronym);
                update.SetText(5, OldCountry);
                update.SetText(6, BuiltInCountry);
                update.Execute();
            }
            progress.Step();
        }
        // One commit covers all the clubs, so an error at any of them means that none of the
        // updates is committed.
        transaction.Commit();
        return true;
    } catch (const fb::Error &error) {
        // The transaction and the statements were local to the try block and are already destroyed
        // here, while the handler still exists.
        handler.ReportUpgradeError(error);
        return false;
    }
}
