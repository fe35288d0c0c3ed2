#pragma once

#include "kit/supergrid/SuperGridCtrl.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QIcon>
#include <QList>

// The rows of a CSuperGridCtrl as a Qt item model: texts, images, cell colours, tooltips and the
// column headers, read live from the grid. The view forwards the grid's change calls here.
class CSuperGridModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit CSuperGridModel(CSuperGridCtrl &grid, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QModelIndex IndexOf(const CSuperGridCtrl::CTreeItem *row, int column = 0) const;
    CSuperGridCtrl::CTreeItem *RowAt(const QModelIndex &index) const;
    void SetImages(const QList<QIcon> &images) { m_images = images; }
    static QColor ToQColor(CellColour colour);

    void BeginInsert(CSuperGridCtrl::CTreeItem *parent, int first, int last);
    void EndInsert() { endInsertRows(); }
    void BeginRemove(CSuperGridCtrl::CTreeItem *parent, int first, int last);
    void EndRemove() { endRemoveRows(); }
    // After the children of the row were sorted, the persistent indexes under it follow their rows.
    // No layout change is sent (QTreeView would lay out every row again); the view lays out the
    // sorted rows itself.
    void ChildrenSorted(const CSuperGridCtrl::CTreeItem *parent);
    void RootsAboutToBeReordered() { emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); }
    void RootsReordered();
    // Rows first ... last under the parent are about to go without the view's removal signals:
    // their persistent indexes, and those of rows under them, become invalid and the later
    // siblings' move up.
    void ForgetRows(const CSuperGridCtrl::CTreeItem *parent, int first, int last);
    void BeginColumnsReset() { beginResetModel(); }
    void EndColumnsReset() { endResetModel(); }
    void RowChanged(const CSuperGridCtrl::CTreeItem *row);

    // Forgets the grid; the model is empty from now on.
    void DetachGrid();

private:
    QString CellText(const CSuperGridCtrl::CTreeItem *row, int column) const;
    static bool IsBelow(const CSuperGridCtrl::CTreeItem *row, const CSuperGridCtrl::CTreeItem *ancestor);

    CSuperGridCtrl *m_grid;
    QList<QIcon> m_images;
};
