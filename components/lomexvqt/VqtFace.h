#pragma once

#include <QPointer>

#include <string>

class QLineEdit;
class QWidget;

// The control's face: the status box Text1 under the label "Status" and the box Text2 with the
// time of the last decoded message under "Last msg". The texts are kept without a widget; a widget
// created for a host mirrors them.
class VqtFace
{
public:
    void SetText1(const std::string &text);
    void SetText2(const std::string &text);
    const std::string &Text1() const { return m_text1; }
    const std::string &Text2() const { return m_text2; }

    QWidget *CreateWidget(QWidget *parent);

private:
    void Refresh();

    std::string m_text1 = "Disconnected";
    std::string m_text2;
    QPointer<QWidget> m_widget;
    QLineEdit *m_box1 = nullptr;
    QLineEdit *m_box2 = nullptr;
};
