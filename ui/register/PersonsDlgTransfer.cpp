/*
 * Runs the dialog's side of two transfers. For an import, OnImport hands this dialog to a
 * CRegisterImportCommand, and the methods after it supply what an import asks of a window: a file,
 * a choice of clubs, a progress window, emptied rows and refreshed club lists. The export picks a
 * target file and passes its path on. Both stop with a message when the program folder is empty.
 */
#include "ui/register/PersonsDlg.h"

// The imports of button 1094 and the CSV export of button 1202.

#include "platform/Prompts.h"
#include "register/RegisterCsvExport.h"
#include "register/RegisterDownloads.h"
#include "register/RegisterImportCommand.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"
#include "ui/register/AreaSelectionDlg.h"
#include "ui/register/PersonsGrid.h"

#include <QComboBox>
#include <QDate>

namespace {

constexpr int kRegisterCsvFilter = 63487;
constexpr int kLicenceListFilter = 63443;
constexpr int kFixedWidthFilter = 63387;
constexpr int kExportFilter = 63446;

// Any source other than the two named ones gets the fixed-width filter.
int OpenFilterText(int source)
{
    switch (source) {
    case CRegisterImportCommand::REGISTER_CSV_FILE:
        return kRegisterCsvFilter;
    case CRegisterImportCommand::LICENCES_FILE:
        return kLicenceListFilter;
    default:
        return kFixedWidthFilter;
    }
}

} // namespace

void CPersonsDlg::OnImport()
{
    // The downloads and their address list are both built from this folder, so the check comes
    // first.
    if (m_programFolder.empty()) {
        ShowMessageBox(LoadLanguageString(TEXT_IMPORT_FAILED), MB_OK, {}, this);
        return;
    }
    CRegisterImportCommand command(
        *this, CRegisterDownloads(m_programFolder, CRegisterDownloads::Urls::Load(m_programFolder)));
    command.Run(m_importSource->currentData().toInt());
}

std::optional<std::string> CPersonsDlg::ChooseImportFile(int source)
{
    FileDialogRequest request;
    request.filter = LoadLanguageString(OpenFilterText(source));
    request.fileMustExist = true;
    request.pathMustExist = true;
    request.owner = this;
    return ShowFileDialog(request);
}

bool CPersonsDlg::ChooseImportClubs(CRegisterImport::ClubMap &clubs)
{
    // Any way of closing other than OK counts as a refusal.
    CAreaSelectionDlg areas(clubs, false, this);
    return areas.DoModal() == IDOK;
}

std::unique_ptr<CProgress> CPersonsDlg::OpenImportProgress(int captionTextId)
{
    auto progress = std::make_unique<CProgressDlg>(captionTextId);
    progress->Create(this);
    return progress;
}

void CPersonsDlg::ClearPersonRows()
{
    m_grid->ClearRows();
}

void CPersonsDlg::RefreshAfterImport()
{
    FillAreaCombo();
    m_grid->LoadClubs();
}

void CPersonsDlg::OnExportCsv()
{
    if (m_programFolder.empty()) {
        ShowMessageBox(LoadLanguageString(TEXT_EXPORT_FAILED), MB_OK, {}, this);
        return;
    }
    FileDialogRequest request;
    request.open = false;
    request.filter = LoadLanguageString(kExportFilter);
    request.defaultExtension = "csv";
    request.overwritePrompt = true;
    // The suggestion is today's default name inside the program folder.
    request.fileName = m_programFolder + "/" + CRegisterCsvExport::DefaultFileName(QDate::currentDate());
    request.owner = this;
    const std::optional<std::string> chosen = ShowFileDialog(request);
    // No value means that the file dialog was cancelled, so nothing is exported.
    if (!chosen)
        return;
    CRegisterCsvExport::Export(CRegisterCsvExport::CsvPath(*chosen));
}
