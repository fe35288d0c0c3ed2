#pragma once

#include "kit/ControlRegistry.h"
#include "platform/WindowMessage.h"

#include <QDialog>

#include <initializer_list>
#include <string>
#include <vector>

// The base of the program's dialogs: controls are registered under their numeric control ids, the
// caption and control texts come from language texts, OnInitDialog runs once just before the
// dialog is first shown, and OK and Cancel run OnOK and OnCancel. A registered button with the id
// IDOK or IDCANCEL is bound to them.
class CNewDialog : public QDialog
{
public:
    explicit CNewDialog(int dialogId, QWidget *parent = nullptr);

    int DialogId() const { return m_dialogId; }

    // Creates a control of type W as a child of the parent (the dialog when none is given) and
    // registers it.
    template <class W> W *AddControl(int id, QWidget *parent = nullptr)
    {
        auto *control = new W(parent ? parent : this);
        RegisterControl(id, control);
        return control;
    }
    void RegisterControl(int id, QWidget *control);
    QWidget *GetDlgItem(int id) const;
    template <class W> W *Control(int id) const { return qobject_cast<W *>(GetDlgItem(id)); }

    void SetWindowText(const std::string &text);
    std::string GetWindowText() const;
    void SetDlgItemText(int id, const std::string &text);
    std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, bool checked);
    bool IsDlgButtonChecked(int id) const;
    // Ticking one of these check boxes clears the others; all may stay clear.
    void MakeChecksExclusive(const std::vector<int> &ids);

    // The caption or a control's text from a language text id.
    void SetCaptionFromText(int textId);
    void SetDlgItemTextFromText(int id, int textId);
    // A control id with the id of its language text.
    struct ControlTextId
    {
        int id;
        int textId;
    };
    void SetDlgItemTextsFromTexts(std::initializer_list<ControlTextId> texts);

    // Runs the dialog modally: IDOK or IDCANCEL, or the value given to EndDialog.
    int DoModal();
    void EndDialog(int result);

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    // A window message posted or sent to this window (platform/WindowMessage.h); the default
    // ignores it.
    virtual void OnWindowMessage(WindowMessage &message);
    void customEvent(QEvent *event) override;
    virtual void OnInitDialog() {}
    virtual void OnOK();
    virtual void OnCancel();

private:
    int m_dialogId;
    bool m_initialised = false;
    ControlRegistry m_controls;
};
