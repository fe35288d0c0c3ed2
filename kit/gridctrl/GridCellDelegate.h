#pragma once

#include <QStyledItemDelegate>

class CGridCtrl;

// Opens a cell's own in-place editor and hands its text to the grid's
// end-of-edit hook.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridCellDelegate(CGridCtrl &grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    CGridCtrl &m_grid;
};
