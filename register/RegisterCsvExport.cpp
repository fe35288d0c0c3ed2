/*
 * Turns the register's persons into one CSV text and puts it in place of the target file. Export
 * reads the persons through the database handler, FileText sets the header above one PersonLine
 * per person, and ReplaceFileContents receives the finished text in one piece. No state is kept
 * between calls.
 */
#include "register/RegisterCsvExport.h"

#include "platform/FileReplacement.h"
#include "platform/FileSystem.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"

#include <QString>

#include <algorithm>

namespace {

const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// The ten names follow the order of the Field calls in PersonLine; a column added to one must be
// added to the other.
const std::string HEADER = "#henkiloid;lomexnro;sukunimi;etunimi;seura;syntymävuosi;sukupuoli;henkilötyyppi;"
                           "lainakortti;kortin pääkäyttäjä";

std::string SexLetter(const std::string &sex)
{
    if (sex == "1")
        return "H";
    // Any other value gives an empty text, which Field still turns into ";" so that the later
    // columns keep their places.
    if (sex == "0")
        return "D";
    return "";
}

// A field never carries the separator: a ";" inside it becomes a blank, so the line reads back.
std::string Field(std::string text)
{
    std::replace(text.begin(), text.end(), ';', ' ');
    return text + ";";
}

std::string PersonLine(const CPerson &person)
{
    const std::string name = person.GetName();
    // Split at the first blank: "Aalto Anna Maria" gives surname "Aalto" and first name "Anna
    // Maria". Without a blank the whole name becomes the first name and the surname stays empty.
    const std::size_t blank = name.find(' ');
    const std::string surname = blank == std::string::npos ? "" : name.substr(0, blank);
    const std::string firstName = blank == std::string::npos ? name : name.substr(blank + 1);
    const std::string line = Field(person.GetLicenceNumber()) + Field(person.GetCardNumber()) +
                             Field(surname) + Field(firstName) + Field(person.GetClubAcronym()) +
                             Field(person.GetBirthYear()) + Field(SexLetter(person.GetSex())) +
                             Field(person.GetPersonType()) + Field(std::to_string(person.GetLoanCard())) +
                             Field(std::to_string(person.GetMainCardUser()));
    return ToQString(line).toUtf8().toStdString();
}

} // namespace

std::string CRegisterCsvExport::DefaultFileName(const QDate &date)
{
    // Year 2025, month 3, day 7 gives register_20250307.csv; the zero padding keeps names in date
    // order.
    return QString::asprintf("register_%02d%02d%02d.csv", date.year(), date.month(), date.day())
        .toStdString();
}

std::string CRegisterCsvExport::CsvPath(const std::string &chosenPath)
{
    return WithExtension(chosenPath, ".csv");
}

std::string CRegisterCsvExport::FileText(const std::vector<CPerson> &persons)
{
    std::string text = BYTE_ORDER_MARK + HEADER + "\n";
    for (const CPerson &person : persons)
        text += PersonLine(person) + "\n";
    return text;
}

CRegisterCsvExport::Result CRegisterCsvExport::Export(const std::string &path)
{
    CDatabaseHandler handler;
    handler.EnableProgress(100);
    std::vector<CPerson> persons;
    if (handler.GetAllPersons(persons) != CDatabaseHandler::RESULT_FOUND)
        return Result::NothingToWrite;
    WaitCursor waitCursor;
    if (!ReplaceFileContents(path, FileText(persons))) {
        ShowMessageBox(LoadLanguageString(TEXT_EXPORT_FAILED) + "\n" + path, MB_OK);
        return Result::WriteFailed;
    }
    return Result::Written;
}
