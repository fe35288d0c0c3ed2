#pragma once

#include "competition/Club.h"
#include "competition/Person.h"
#include "kit/gridctrl/GridCtrl.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDatabaseHandler;
class CGridCellCombo;
struct CComboOptions;
struct CPersonSearchCriteria;

// The editable list of register persons in the person register dialog: name, club with its area,
// card, person type and the two card flags, one row per person found; all rows are saved back at
// once. It knows every register club and the register record behind each row.
class CPersonsGrid : public CGridCtrl
{
    Q_OBJECT

public:
    static constexpr int kControlId = 6000;
    enum Column
    {
        NameColumn,
        ClubColumn,
        AreaColumn,
        CardColumn,
        TypeColumn,
        LoanCardColumn,
        MainCardUserColumn,
        ColumnCount
    };
    static constexpr int kNameLimit = 80;
    static constexpr int kCardLimit = 9;
    // Rows whose names and cards size their columns, as many as a window shows several times over.
    static constexpr int kMeasuredRows = 1000;

    explicit CPersonsGrid(QWidget *parent = nullptr);
    ~CPersonsGrid() override;

    // What the grid runs after a delete: the dialog's search.
    void SetSearchAgain(std::function<void()> search) { m_searchAgain = std::move(search); }
    // Searches share one register connection while it works, as the dialog's do; otherwise each
    // search connects anew.
    void KeepSearchConnection() { m_keepSearchConnection = true; }

    void SetUpColumns();
    void LoadClubs();
    void FillFromSearch(const std::string &name, const std::string &club, const std::string &cardNumber,
                        const std::string &area, int personType);
    void AddPersonRow(int personId);
    void RefreshClubCombos();
    void FillClubCombo(CGridCellCombo &cell);
    void ShowClubArea(int row, int clubId);
    void OnEndEditCell(int row, int column, const std::string &text) override;
    void OnLoanCardCheck(int row, int column, int code);
    void OnMainCardUserCheck(int row, int column, int code);
    bool IsModified() const { return m_modified; }
    bool ValidateNames();
    // False when nothing was written although the grid holds edits.
    bool SaveChanges();
    void DeleteSelected();
    void ClearRows();

private:
    // The connection of a search: the kept one, reset, when the grid keeps one; else a new one.
    std::shared_ptr<CDatabaseHandler> SearchConnection();
    void AddRowsOf(const std::vector<CPerson> &persons);
    // Column widths fitted to the header and cell texts: the combo and area columns to every
    // option they may show, names and cards over the first rows.
    void SizeColumnsToContents();
    int TextWidth(const std::string &text) const;
    void FillRow(int row, const CPerson &person);
    void TrackCheck(int row, int column, int code, int &stateBefore);
    int SelectedClubId(int row) const;
    bool ValidateClubs(const std::map<int, CClub> &registerClubs);
    CPerson RowPerson(int row, const CClub &club) const;

    bool m_modified = false;
    int m_loanCardStateBefore = 0;
    int m_mainCardUserStateBefore = 0;
    std::map<int, CClub> m_clubsById;
    std::vector<int> m_clubIds;
    std::map<int, CPerson> m_rowPersons;
    std::shared_ptr<const CComboOptions> m_clubOptions;
    std::shared_ptr<const CComboOptions> m_typeOptions;
    int m_clubWidth = 0;
    int m_areaWidth = 0;
    std::function<void()> m_searchAgain;
    bool m_keepSearchConnection = false;
    std::shared_ptr<CDatabaseHandler> m_searchConnection;
};
