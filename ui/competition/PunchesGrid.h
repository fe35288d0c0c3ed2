#pragma once

#include "kit/gridctrl/GridCtrl.h"

#include <string>

class CPerson;

// The punches of one competitor against one course: a row per course control with the punch that
// matched it and a row per extra punch, coloured by the course check; legs and totals can be
// corrected in place, punches deleted or added, and the result applied back to the competitor.
class CPunchesGrid : public CGridCtrl
{
    Q_OBJECT

public:
    // Row colours, 0x00BBGGRR.
    static constexpr uint32_t kCountedColour = 0x7DE18C;
    static constexpr uint32_t kNotCountedColour = 0xFFFFFF;
    static constexpr uint32_t kExtraColour = 0x00E6FA;
    static constexpr uint32_t kMissingColour = 0x8282F0;
    static constexpr int kColumns = 5;

    explicit CPunchesGrid(QWidget *parent = nullptr);

    void Setup(const std::string &courseCodes, const std::string &countedLegs, CPerson *competitor);
    void FillRows();
    void OnEndEditCell(int row, int column, const std::string &text) override;
    void OnCellEdited(int row, int column, const std::string &text);
    void DeletePunch();
    void AddMissingPunch();
    void ApplyToPerson();

signals:
    // The competitor's time after an edit, "Aika: ..." (text 63376 and the last row's total).
    void HeaderTimeChanged(const std::string &timeText);
    // A right click: the screen point of the context menu.
    void PunchMenuRequested(const QPoint &screenPoint);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int AddRow(const std::vector<std::string> &texts, uint32_t colour);
    void ColourRow(int row, uint32_t colour);
    bool IsDataRow(int row) const;

    std::string m_courseCodes;
    std::string m_countedLegs;
    CPerson *m_competitor = nullptr;
};
