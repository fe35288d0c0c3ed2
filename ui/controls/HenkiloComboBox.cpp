/*
 * Fills a name box from the person cache by first letter and passes the chosen name and club on.
 * An edit reaches OnEditUpdate, which reloads the list when a new single letter stands in the box
 * and then lets the base class work on that list. A choice reaches OnCloseUp, both from the
 * activated signal and from hidePopup, and is written to the bound text and club window. Either
 * binding may be absent.
 */
#include "ui/controls/HenkiloComboBox.h"

#include "competition/BPersonNode.h"
#include "competition/BPersonTree.h"
#include "competition/NameTexts.h"
#include "competition/Person.h"
#include "platform/TextConversion.h"
#include "register/PersonCache.h"
#include "texts/TextFields.h"

#include <QKeyEvent>
#include <QLineEdit>

CHenkiloComboBox::CHenkiloComboBox(QWidget *parent) : CAutoComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] { OnCloseUp(); });
}

int CHenkiloComboBox::GetSelectedPersonId() const
{
    return currentIndex() < 0 ? kNoSelection : itemData(currentIndex()).toInt();
}

void CHenkiloComboBox::ClearList()
{
    RemoveAllItems();
}

void CHenkiloComboBox::AddPerson(const CPerson &person)
{
    const int index = AddRow({person.GetName(), person.GetClubAcronym()});
    setItemData(index, TextToInt(person.GetId()));
}

void CHenkiloComboBox::FillFromTree(CBPersonTree &tree)
{
    // The nodes must be CBPersonNode objects, as the cast is unchecked. They are taken from last
    // to first, and rows and ids are filled in step so that equal indexes mean the same person.
    auto [nodes, count] = tree.GetNodeArray();
    std::vector<std::vector<std::string>> rows;
    std::vector<int> ids;
    rows.reserve(static_cast<size_t>(count));
    ids.reserve(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i) {
        const CPerson &person = static_cast<CBPersonNode *>(nodes[i])->GetPersonRef();
        rows.push_back({person.GetName(), person.GetClubAcronym()});
        ids.push_back(TextToInt(person.GetId()));
    }
    AddRows(rows, ids);
}

std::string CHenkiloComboBox::GetItemClub(int index) const
{
    const std::vector<std::string> columns = GetItemColumns(index);
    return columns.size() == 1 ? columns.front() : std::string();
}

void CHenkiloComboBox::OnEditUpdate()
{
    const std::string text = ToCp1252(lineEdit()->text());
    // The shown club belonged to the name before this edit.
    if (m_clubWindow)
        m_clubWindow->clear();
    // Forgetting the letter when the box is emptied makes the same letter load the list again.
    if (!m_currentLetter.empty() && text.empty())
        m_currentLetter.clear();
    // Going from "A" to "Ab" and back to "A" keeps the list; replacing the text with "B" reloads
    // it. Without a cache or a tree for the letter the list stays empty.
    if (text.size() == 1 && text != m_currentLetter) {
        m_currentLetter = text;
        ClearList();
        const PersonCache *cache = PersonCache::Published();
        if (CBPersonTree *tree = cache ? cache->FindTree(text) : nullptr; tree && tree->GetCount() > 0)
            FillFromTree(*tree);
        // Refilling the list can change the edit's text, so the typed letter is put back with the
        // caret behind it.
        lineEdit()->setText(ToQString(text));
        lineEdit()->setSelection(1, lineEdit()->text().size());
    }
    m_lastText = text;
    CAutoComboBox::OnEditUpdate();
}

void CHenkiloComboBox::OnCloseUp()
{
    const int selected = currentIndex();
    if (selected < 0)
        return;
    const std::string itemText = GetItemText(selected);
    const std::string club = GetItemClub(selected);
    const std::string shownClub = m_clubWindow ? ToCp1252(m_clubWindow->text()) : std::string();
    const bool nameDiffers = m_nameText && *m_nameText != itemText;
    // One choice can arrive here twice, and the second time there is normally nothing left to
    // write.
    if (!nameDiffers && club == shownClub)
        return;
    if (m_nameText)
        *m_nameText = itemText;
    if (m_clubWindow)
        m_clubWindow->setText(ToQString(club));
}

void CHenkiloComboBox::hidePopup()
{
    CAutoComboBox::hidePopup();
    OnCloseUp();
}

bool CHenkiloComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (m_extendedUI && watched == lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        // Returning true keeps the key from also moving the selection.
        showPopup();
        return true;
    }
    return CAutoComboBox::eventFilter(watched, event);
}
