/*
 * Runs an editable combo box with extra columns and completion while typing. QComboBox holds the
 * first text of each item, m_columns holds the other texts under the same index, and
 * m_columnWidths has one width per column, its size being the column count. The delegate draws
 * rows through DisplayText, and showPopup sizes the list from the widths. A key press passes
 * eventFilter, which may disarm completion, before the edit's textEdited signal leads to
 * OnEditUpdate; that looks for a unique match and selects the part it added.
 */
#include "ui/controls/AutoComboBox.h"

#include "competition/NameTexts.h"
#include "platform/TextConversion.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include <numeric>

namespace {

constexpr int kColumnMargin = 5;
constexpr int kListMargin = 4;

// Draws an item as its text followed by its extra columns.
class AutoComboItemDelegate : public QStyledItemDelegate
{
public:
    // The combo is also the delegate's parent and so owns it.
    AutoComboItemDelegate(CAutoComboBox &combo) : QStyledItemDelegate(&combo), m_combo(combo) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base class fills in the model's text, which is the first column alone, so the full
        // row text has to be set after it.
        option->text = ToQString(m_combo.DisplayText(index.row()));
    }

private:
    CAutoComboBox &m_combo;
};

std::string Lowered(const std::string &text)
{
    return ToLowerNordicText(text);
}

} // namespace

CAutoComboBox::CAutoComboBox(QWidget *parent) : QComboBox(parent)
{
    // The edit exists only once the combo is editable, so this comes before the lineEdit calls.
    // NoInsert stops Enter from adding items that would have no entry in m_columns, and Qt's own
    // completer is removed so that it does not compete with OnEditUpdate.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setItemDelegate(new AutoComboItemDelegate(*this));
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
    // textEdited is not emitted for setText, so the changes OnEditUpdate makes to the text do not
    // call it again.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { OnEditUpdate(); });
}

// The count includes the item's own text: 2 means the text and one extra column. Clear empties the
// widths, so they are assigned after it.
void CAutoComboBox::ResetContent(int columnCount)
{
    Clear();
    m_columnWidths.assign(columnCount, 0);
}

// Forgets the columns as well, so the next row added decides their number, unlike after
// RemoveAllItems.
void CAutoComboBox::Clear()
{
    clear();
    m_columnWidths.clear();
    m_columns.clear();
}

int CAutoComboBox::AddRow(const std::vector<std::string> &texts)
{
    // An empty row adds nothing and gives -1; otherwise the new item's index is returned.
    if (texts.empty())
        return -1;
    return AddItem(texts.front(), std::vector<std::string>(texts.begin() + 1, texts.end()));
}

int CAutoComboBox::AddItem(const std::string &text, const std::vector<std::string> &extraColumns)
{
    // ResetContent also empties m_columns, so it must run before the new extras are stored.
    if (m_columnWidths.empty())
        ResetContent(static_cast<int>(extraColumns.size()) + 1);
    m_columns.push_back(extraColumns);
    const bool firstItem = count() == 0;
    // QComboBox makes the first item added to an empty list current and puts its text in the edit,
    // so the typed text is saved beforehand.
    const QString edited = lineEdit()->text();
    addItem(ToQString(text));
    if (firstItem)
        SetFirstItemsUnselected(edited);
    const int index = count() - 1;
    MeasureItem(index);
    return index;
}

// Like the list of a plain combo box: adding items selects none and keeps the typed text.
void CAutoComboBox::SetFirstItemsUnselected(const QString &edited)
{
    // Deselecting empties the edit, so the saved text is put back afterwards.
    setCurrentIndex(-1);
    lineEdit()->setText(edited);
}

void CAutoComboBox::AddRows(const std::vector<std::vector<std::string>> &rows, const std::vector<int> &data)
{
    // Appends straight to the standard item model, so the whole batch is one insertion. With
    // another kind of model, or no rows, nothing happens.
    auto *items = qobject_cast<QStandardItemModel *>(model());
    if (rows.empty() || !items)
        return;
    if (m_columnWidths.empty())
        ResetContent(static_cast<int>(rows.front().size()));
    const int first = count();
    const QString edited = lineEdit()->text();
    QList<QStandardItem *> newItems;
    newItems.reserve(static_cast<qsizetype>(rows.size()));
    for (size_t row = 0; row < rows.size(); ++row) {
        const std::vector<std::string> &texts = rows[row];
        auto *item = new QStandardItem(ToQString(texts.empty() ? std::string() : texts.front()));
        // UserRole is the role itemData reads by default. Rows beyond the end of data get no
        // value.
        if (row < data.size())
            item->setData(data[row], Qt::UserRole);
        newItems.append(item);
        // The row A, B, C becomes item A with the extras B and C. An empty row is tested first
        // because begin() + 1 would be invalid for it, and it still gets an entry so that the
        // indexes stay in step.
        m_columns.emplace_back(texts.empty() ? texts.begin() : texts.begin() + 1, texts.end());
    }
    items->invisibleRootItem()->appendRows(newItems);
    if (first == 0)
        SetFirstItemsUnselected(edited);
    MeasureRows(first);
}

void CAutoComboBox::RemoveAllItems()
{
    m_columns.clear();
    clear();
    // The widths return to zero but their number stays, so the next AddItem keeps the column
    // count.
    std::fill(m_columnWidths.begin(), m_columnWidths.end(), 0);
}

void CAutoComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Both lists lose the same index, which keeps each item with its own extras. The widths do not
    // shrink.
    m_columns.erase(m_columns.begin() + index);
    removeItem(index);
}

std::string CAutoComboBox::GetItemText(int index) const
{
    return index >= 0 && index < count() ? ToCp1252(itemText(index)) : std::string();
}

std::vector<std::string> CAutoComboBox::GetItemColumns(int index) const
{
    return index >= 0 && index < static_cast<int>(m_columns.size()) ? m_columns[index]
                                                                    : std::vector<std::string>();
}

std::string CAutoComboBox::DisplayText(int index) const
{
    std::string text = GetItemText(index);
    const std::vector<std::string> columns = GetItemColumns(index);
    // Entry 0 of the widths belongs to the text itself. A missing extra is drawn as empty: with
    // three columns, A with the single extra B gives "A, B, ".
    for (size_t column = 1; column < m_columnWidths.size(); ++column)
        text += ", " + (column - 1 < columns.size() ? columns[column - 1] : std::string());
    return text;
}

bool CAutoComboBox::StartsWithText(const std::string &itemText, const std::string &text)
{
    // An empty text matches every item, and an item shorter than the text matches none.
    return Lowered(itemText).compare(0, text.size(), Lowered(text)) == 0;
}

// With the items "An", "Anna" and "Anders", typing "an" finds "An" at once as an equal text;
// without "An" two items begin with it and the result is -1.
int CAutoComboBox::FindUniqueMatch(const std::string &text) const
{
    const std::string lowered = Lowered(text);
    int beginning = 0;
    int shortest = -1;
    for (int index = 0; index < count(); ++index) {
        const std::string itemText = GetItemText(index);
        if (Lowered(itemText) == lowered)
            return index;
        if (!StartsWithText(itemText, text))
            continue;
        ++beginning;
        if (shortest < 0 || itemText.size() < GetItemText(shortest).size())
            shortest = index;
    }
    return beginning == 1 ? shortest : -1;
}

void CAutoComboBox::OnEditUpdate()
{
    const std::string typed = ToCp1252(lineEdit()->text());
    // Counted before the match replaces the text, and in QString characters, as the selection
    // below is.
    const int length = lineEdit()->text().size();
    if (typed.empty()) {
        QComboBox::hidePopup();
        lineEdit()->clear();
        setCurrentIndex(-1);
        m_completionArmed = true;
        return;
    }
    // After a deleting key one update passes without completion, which is then armed again.
    // Otherwise Backspace over the completed part would bring it straight back.
    if (!m_completionArmed) {
        m_completionArmed = true;
        return;
    }
    const int match = FindUniqueMatch(typed);
    if (match >= 0) {
        showPopup();
        setCurrentIndex(match);
    } else {
        QComboBox::hidePopup();
        setCurrentIndex(-1);
        // Deselecting may have emptied the edit, so the typed text is written again.
        lineEdit()->setText(ToQString(typed));
    }
    // Typing "an" with "Anna" as the only match leaves "Anna" in the edit with "na" selected, so
    // the next key replaces the completed part. Without a match there is nothing past the typed
    // length to select.
    lineEdit()->setSelection(length, lineEdit()->text().size() - length);
}

void CAutoComboBox::MeasureItem(int index)
{
    const QFontMetrics metrics(font());
    // The minimum height is set once, from the font in use when the first item is measured.
    if (!m_itemHeightSet) {
        setMinimumHeight(metrics.height() + metrics.leading() + 2);
        m_itemHeightSet = true;
    }
    const std::vector<std::string> columns = GetItemColumns(index);
    for (size_t column = 0; column < m_columnWidths.size(); ++column) {
        const std::string text = column == 0
                                     ? GetItemText(index)
                                     : (column - 1 < columns.size() ? columns[column - 1] : std::string());
        m_columnWidths[column] =
            std::max(m_columnWidths[column], metrics.horizontalAdvance(ToQString(text)) + kColumnMargin);
    }
}

// Measures up to 32 texts per column, the longest by byte count: 5000 rows in two columns need 64
// measurements, not 10000. The rows must already be in m_columns, which is indexed here without a
// check.
void CAutoComboBox::MeasureRows(int first)
{
    constexpr size_t kMeasuredTexts = 32;
    const QFontMetrics metrics(font());
    for (size_t column = 0; column < m_columnWidths.size(); ++column) {
        std::vector<std::string> texts;
        for (int index = first; index < count(); ++index) {
            const std::vector<std::string> &columns = m_columns[static_cast<size_t>(index)];
            texts.push_back(column == 0
                                ? GetItemText(index)
                                : (column - 1 < columns.size() ? columns[column - 1] : std::string()));
        }
        const size_t measured = std::min(kMeasuredTexts, texts.size());
        std::partial_sort(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(measured), texts.end(),
                          [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
        for (size_t index = 0; index < measured; ++index)
            m_columnWidths[column] = std::max(
                m_columnWidths[column], metrics.horizontalAdvance(ToQString(texts[index])) + kColumnMargin);
    }
}

void CAutoComboBox::showPopup()
{
    const int columnsWidth = std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0);
    // Columns of 120 and 90 in a combo 150 wide ask for 210 plus the scroll bar and margin. This
    // is set before the base class lays out and shows the list.
    if (columnsWidth > width())
        view()->setMinimumWidth(columnsWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                kListMargin);
    view()->setCursor(Qt::ArrowCursor);
    QComboBox::showPopup();
}

// While the list is open it receives the keys, so printable ones, Backspace and Delete are sent on
// to the edit and true keeps them from the list. Arrows, Enter and Escape stay with the list. The
// copy passes eventFilter again as a key of the edit, so a forwarded Backspace disarms completion
// too.
bool CAutoComboBox::ForwardKeyToEdit(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    const bool editing = !key->text().isEmpty() && key->text().at(0).isPrint();
    if (!editing && key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete)
        return false;
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
    QCoreApplication::sendEvent(lineEdit(), &copy);
    return true;
}

bool CAutoComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (watched == view())
            return ForwardKeyToEdit(event);
        if (watched == lineEdit()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Left changes no text itself, so the next edit after it is the one that goes without
            // completion.
            if (m_completionArmed &&
                (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Delete))
                m_completionArmed = false;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
