#pragma once

#include "competition/Club.h"
#include "kit/NewDialog.h"
#include "register/RegisterImportHost.h"

#include <map>
#include <string>
#include <vector>

class CBClubTree;
class CPersonsGrid;
class QComboBox;

// The person register: searches persons by name, club, card, area and type into an editable
// grid, saves its edits, deletes and adds persons, tidies clubs by area, clears the register,
// and imports and exports it.
class CPersonsDlg : public CNewDialog, public CRegisterImportHost
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 140;
    static constexpr int kNameId = 1056;
    static constexpr int kClubId = 1058;
    static constexpr int kAreaId = 1068;
    static constexpr int kCardId = 1060;
    static constexpr int kTypeId = 1163;
    static constexpr int kSearchId = 1064;
    static constexpr int kImportSourceId = 1140;
    static constexpr int kImportId = 1094;
    static constexpr int kExportCsvId = 1202;
    static constexpr int kGridPlaceId = 30054;
    static constexpr int kAreasAndClubsId = 1095;
    static constexpr int kClearRegisterId = 1096;
    static constexpr int kAddId = 1067;
    static constexpr int kDeleteId = 1092;
    static constexpr int kSaveId = 1087;
    static constexpr int kNameLimit = 80;
    static constexpr int kClubLimit = 50;
    static constexpr int kCardLimit = 9;

    explicit CPersonsDlg(QWidget *parent = nullptr);

    CPersonsGrid *Grid() const { return m_grid; }
    // The folder of the downloads and the proposed export; without one (no main window) the
    // import and the export only say that they failed.
    void SetProgramFolder(const std::string &folder) { m_programFolder = folder; }

    void FillAreaCombo();
    void OnSearch();
    void OnAdd();
    void OnSave();
    void OnDelete();
    void OnImport();
    void OnExportCsv();
    void OnAreasAndClubs();
    void OnClearRegister();
    void OnNotify(int code, int row, int column);

    std::optional<std::string> ChooseImportFile(int source) override;
    bool ChooseImportClubs(CRegisterImport::ClubMap &clubs) override;
    std::unique_ptr<CProgress> OpenImportProgress(int captionTextId) override;
    void ClearPersonRows() override;
    void RefreshAfterImport() override;

    // The clubs of the tree by acronym; the register ids of the tree's clubs the map lacks.
    static std::map<std::string, CClub> CollectClubs(CBClubTree &tree);
    static std::vector<int> CollectRemovedClubIds(CBClubTree &tree,
                                                  const std::map<std::string, CClub> &clubs);

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void ConnectButtons();
    void SetTexts();
    void FillImportSources();
    // Yes saves, No drops the edits; false for Cancel.
    bool AskToSaveEdits();

    QComboBox *m_importSource;
    QComboBox *m_personType;
    QComboBox *m_area;
    CPersonsGrid *m_grid = nullptr;
    std::string m_programFolder;
};
