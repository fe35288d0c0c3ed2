#pragma once

#include <QDateTime>
#include <QLineEdit>

#include <string>

// An edit that shows a date-time value through a mask such as "hh.mm.ss" (runs of D, M, Y, h,
// m, s are fields of that many digits; other characters are separators) and is changed digit by
// digit and with the arrow keys.
class CDateTimeEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CDateTimeEdit(QWidget *parent = nullptr);

    void SetDateTime(const QDateTime &value);
    // The shown text read through the mask; invalid when it does not fit.
    QDateTime GetDateTime() const;
    void SetMask(const std::string &mask);
    std::string GetMask() const { return m_mask; }
    // The text read through the mask: invalid when it does not fit or is no real date.
    QDateTime ParseText(const std::string &text) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool IsFieldPosition(int position) const;
    int SkipSeparatorsLeft(int position) const;
    int SkipSeparatorsRight(int position) const;
    std::string FormatValue(const QDateTime &value) const;
    // The value of the text, or the current time when the text does not fit the mask.
    QDateTime ValueOrNow() const;
    void StepField(int step);
    void TypeDigit(int position, char digit);
    void OnCharacter(const QString &text);
    void OnBackspace();

    std::string m_mask = "DD/MM/YYYY hh:mm:ss";
};
