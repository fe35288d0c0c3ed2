#pragma once

#include "kit/NewDialog.h"

#include <QDateTime>

#include <string>

class QDateEdit;
class QLineEdit;

// The name, organiser and date of an event of the statistics register. In edit mode OK stores the
// change itself; a new event is stored by the caller.
class CEventDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 146;
    static constexpr int kGroupId = 1120;
    static constexpr int kNameLabelId = 1121;
    static constexpr int kNameId = 1122;
    static constexpr int kOrganizerLabelId = 1123;
    static constexpr int kOrganizerId = 1124;
    static constexpr int kDateLabelId = 1125;
    static constexpr int kDateId = 1126;
    static constexpr int kNameLength = 50;
    static constexpr int kOrganizerLength = 30;

    explicit CEventDlg(QWidget *parent = nullptr);

    // Presets the fields and switches to edit mode.
    void SetEvent(int eventId, const std::string &name, const std::string &organizer, const QDateTime &date);
    bool IsEditMode() const { return m_editMode; }
    std::string GetName() const { return m_name; }
    std::string GetOrganizer() const { return m_organizer; }
    QDateTime GetDate() const { return m_date; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    void BuildLayout();
    void DoDataExchange(bool saveAndValidate);
    void StoreEdit() const;

    int m_eventId = 0;
    bool m_editMode = false;
    QDateTime m_date;
    std::string m_name;
    std::string m_organizer;
    QLineEdit *m_nameEdit;
    QLineEdit *m_organizerEdit;
    QDateEdit *m_dateEdit;
};
