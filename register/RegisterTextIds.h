/*
 * Names the numbers under which the register's texts are looked up with LoadLanguageString, so
 * that code need not repeat bare numbers. A number is the key of a text in the language data:
 * changing one here selects another text and leaves the wording itself alone. Ids for running
 * operations stand at file level with a TEXT_ prefix, those for dialogs in a namespace.
 */
#pragma once

// Language texts of the register.
constexpr int TEXT_WAIT = 63364;
constexpr int TEXT_FETCHING_CLUBS = 63368;
constexpr int TEXT_FETCHING_PERSONS = 63369;
constexpr int TEXT_FETCHING_EVENTS = 63370;
constexpr int TEXT_UPGRADE_FAILED = 63417;
constexpr int TEXT_UPDATING_CLUBS = 63419;
constexpr int TEXT_UPDATING_PERSON_TYPES = 63468;
constexpr int TEXT_DELETING_CLUBS = 63469;
constexpr int TEXT_UPGRADING_DATABASE = 63495;

// Language texts of the register dialogs.
namespace RegisterText {
// These short names are used with their qualifier, as in RegisterText::Search, which keeps common
// words such as Remove or Man out of the global scope.
constexpr int PersonRegister = 63282;
constexpr int AddPersonCaption = 63283;
constexpr int EditPersonCaption = 63358;
constexpr int NameLabel = 63295;
constexpr int ClubLabel = 63145;
constexpr int CardLabel = 63272;
constexpr int AreaLabel = 63286;
constexpr int AcronymLabel = 63284;
constexpr int CountryLabel = 63285;
constexpr int LoanCard = 63154;
constexpr int MainCardUser = 63494;
constexpr int PersonType = 63454;
constexpr int Woman = 63455;
constexpr int Girl = 63456;
constexpr int Man = 63457;
constexpr int Boy = 63458;
// The numbers follow no order within a group, so a new id cannot be derived from its neighbours.
constexpr int AddButton = 63168;
constexpr int EditButton = 63111;
constexpr int CancelButton = 63130;
constexpr int OkButton = 63188;
constexpr int AddClubButton = 63425;
constexpr int ClubEmpty = 63453;
constexpr int EnterName = 63280;
constexpr int NoCommas = 63424;
constexpr int AddClubCaption = 63287;
constexpr int EnterAcronymAndName = 63288;
constexpr int ClubExists = 63289;
constexpr int FindPersonCaption = 63383;
constexpr int FindPersonLabel = 63382;
constexpr int ChooseButton = 63159;
constexpr int AddToRegister = 63399;
constexpr int AddToRegisterForCard = 63104;
constexpr int AreaSelectionCaption = 63459;
constexpr int AreasAndClubs = 63460;
constexpr int RemoveArea = 63461;
constexpr int RemoveClub = 63462;
constexpr int AreaSelectionHint = 63463;
constexpr int Pieces = 63132;
constexpr int Remove = 63080;
constexpr int SaveChangedData = 63291;
constexpr int EnterCriteria = 63281;
constexpr int ClearRegisterQuestion = 63483;
constexpr int SearchCriteria = 63293;
constexpr int Search = 63274;
constexpr int ImportGroup = 63298;
constexpr int ImportButton = 63302;
constexpr int ExportGroup = 63514;
constexpr int ExportCsvButton = 63513;
constexpr int PersonsGroup = 63294;
constexpr int AreasAndClubsButton = 63481;
constexpr int ClearRegisterButton = 63482;
constexpr int AddPersonButton = 63303;
constexpr int SaveButton = 63292;
constexpr int ExitButton = 63122;
// Headers have ids apart from the labels, NameHeader 63164 against NameLabel 63295, so one text
// can change without the other.
constexpr int NameHeader = 63164;
constexpr int ClubHeader = 63165;
constexpr int AreaHeader = 63309;
constexpr int CardHeader = 63296;
} // namespace RegisterText
