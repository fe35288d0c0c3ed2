#pragma once

#include <QAbstractTableModel>

class CGridCtrl;

// Shows the cells of a CGridCtrl to its QTableView: the data rows as table
// rows, the fixed row as the horizontal header.
class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridTableModel(CGridCtrl &grid);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void Reset(bool begin);
    void InsertRows(int first, int last, bool begin);
    void RemoveRows(int first, int last, bool begin);
    void CellChanged(const QModelIndex &index);
    void HeaderChanged(int column);

private:
    CGridCtrl &m_grid;
};
