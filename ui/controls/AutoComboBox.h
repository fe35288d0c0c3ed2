#pragma once

#include <QComboBox>

#include <string>
#include <vector>

// An editable combo box whose items carry extra column texts (drawn "text, column, ...") and
// which completes the typed text to the only item that begins with it.
class CAutoComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CAutoComboBox(QWidget *parent = nullptr);

    void ResetContent(int columnCount);
    void Clear();
    int AddRow(const std::vector<std::string> &texts);
    int AddItem(const std::string &text, const std::vector<std::string> &extraColumns);
    // Appends the rows in one go (first text the item, the rest its columns); item i gets data[i].
    void AddRows(const std::vector<std::vector<std::string>> &rows, const std::vector<int> &data);
    void DeleteItem(int index);
    // Removes every item at once; the columns stay.
    void RemoveAllItems();
    std::string GetItemText(int index) const;
    // The extra column texts of an item (columns 1 and up).
    std::vector<std::string> GetItemColumns(int index) const;
    int GetColumnCount() const { return static_cast<int>(m_columnWidths.size()); }
    // The item whose text equals the text (ignoring case), else the only item that begins
    // with it; -1 when there is none or more than one.
    int FindUniqueMatch(const std::string &text) const;
    static bool StartsWithText(const std::string &itemText, const std::string &text);
    // The item's text followed by ", " and each of its extra columns.
    std::string DisplayText(int index) const;

    void showPopup() override;

protected:
    // The completion, run on each change of the edit text made by typing.
    virtual void OnEditUpdate();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool IsCompletionArmed() const { return m_completionArmed; }

private:
    void MeasureItem(int index);
    // Widens the columns for the rows from first on, measuring the longest texts of each column.
    void MeasureRows(int first);
    void SetFirstItemsUnselected(const QString &edited);
    bool ForwardKeyToEdit(QEvent *event);

    std::vector<int> m_columnWidths;
    std::vector<std::vector<std::string>> m_columns;
    bool m_completionArmed = true;
    bool m_itemHeightSet = false;
};
