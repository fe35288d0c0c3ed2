/*
 * Edits a date-time value in place: an accepted key rewrites the whole text from a value instead
 * of inserting or deleting characters. A digit goes through ParseText and an arrow step through
 * DateTimeParts. If the result is a real date and time, SetDateTime writes it back through
 * FormatValue and posts a message to the parent, otherwise the old text stays. The value is not
 * stored anywhere but in the text, so reading it means parsing the text with the current mask.
 */
#include "ui/controls/DateTimeEdit.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/TextConversion.h"
#include "platform/WindowMessage.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace {

// Case matters here: M is the month and m the minute.
bool IsFieldLetter(char character)
{
    return std::string_view("DMYhms").find(character) != std::string_view::npos;
}

// Digits with an optional sign first; nothing else.
bool ParseStrictInt(const std::string &text, int &value)
{
    if (text.empty())
        return false;
    size_t digitsFrom = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A sign alone is not a number.
    if (digitsFrom == text.size())
        return false;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    value = std::stoi(text);
    return true;
}

int ClampInt(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

struct DateTimeParts
{
    int day, month, year, hour, minute, second;

    // Returns a reference, so that parsing can assign a field and StepField can add to it by its
    // mask letter. The letter must have passed IsFieldLetter, because whatever is not listed falls
    // to the seconds.
    int &Part(char letter)
    {
        switch (letter) {
        case 'D':
            return day;
        case 'M':
            return month;
        case 'Y':
            return year;
        case 'h':
            return hour;
        case 'm':
            return minute;
        default:
            return second;
        }
    }

    // Each part is limited by itself, so 31 February passes and is left for ToDateTime to reject.
    // The caller picks the lowest day: 0 when formatting, which shows an invalid value as day 00,
    // and 1 when parsing.
    void Clamp(int dayLow)
    {
        day = ClampInt(day, dayLow, 31);
        month = ClampInt(month, 1, 12);
        year = ClampInt(year, 1900, 9990);
        hour = ClampInt(hour, 0, 23);
        minute = ClampInt(minute, 0, 59);
        second = ClampInt(second, 0, 59);
    }

    QDateTime ToDateTime() const
    {
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        if (!date.isValid() || !time.isValid())
            return {};
        return QDateTime(date, time);
    }

    static DateTimeParts Of(const QDateTime &value)
    {
        const QDate date = value.date();
        const QTime time = value.time();
        return {date.day(), date.month(), date.year(), time.hour(), time.minute(), time.second()};
    }
};

size_t RunLength(const std::string &mask, size_t from)
{
    size_t end = from;
    while (end < mask.size() && mask[end] == mask[from])
        ++end;
    return end - from;
}

} // namespace

CDateTimeEdit::CDateTimeEdit(QWidget *parent) : QLineEdit(parent)
{
    SetDateTime(LocalNow());
}

std::string CDateTimeEdit::FormatValue(const QDateTime &value) const
{
    DateTimeParts parts = DateTimeParts::Of(value);
    parts.Clamp(0);
    std::string text;
    for (size_t i = 0; i < m_mask.size();) {
        if (!IsFieldLetter(m_mask[i])) {
            text += m_mask[i++];
            continue;
        }
        // The run length is the zero-padded width, so hour 7 under "hh" becomes "07".
        const size_t length = RunLength(m_mask, i);
        char field[32];
        std::snprintf(field, sizeof field, "%0*d", static_cast<int>(length), parts.Part(m_mask[i]));
        text += field;
        i += length;
    }
    return text;
}

void CDateTimeEdit::SetDateTime(const QDateTime &value)
{
    // setText moves the caret to the end, so the position is kept and put back; otherwise typing
    // could not go on from the changed digit.
    const int caret = cursorPosition();
    setText(ToQString(FormatValue(value)));
    setCursorPosition(caret);
    // The parent gets this message for each call, also for the one from the constructor, and not
    // just for changes made by the user.
    if (parentWidget())
        PostMessage(parentWidget(), RegisterWindowMessage(WM_DATETIME_EDIT_NAME), 1, 0);
}

QDateTime CDateTimeEdit::ParseText(const std::string &text) const
{
    const QDate today = LocalNow().date();
    // Fields missing from the mask keep these values: "07.30" under "hh.mm" gives the first of the
    // current month at 07:30:00.
    DateTimeParts parts{1, today.month(), today.year(), 0, 0, 0};
    size_t position = 0;
    for (size_t i = 0; i < m_mask.size();) {
        if (!IsFieldLetter(m_mask[i])) {
            if (position >= text.size() || text[position] != m_mask[i])
                return {};
            ++position;
            ++i;
            continue;
        }
        const size_t length = RunLength(m_mask, i);
        // substr throws when it starts beyond the end, hence the limit. A text that is too short
        // gives an empty field, which ParseStrictInt refuses.
        std::string digits = text.substr(std::min(position, text.size()), length);
        digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
        int value = 0;
        if (!ParseStrictInt(digits, value))
            return {};
        parts.Part(m_mask[i]) = value;
        position += length;
        i += length;
    }
    // Numbers out of range are pulled in instead of refused: hour 92 becomes 23. Text beyond the
    // end of the mask is ignored.
    parts.Clamp(1);
    return parts.ToDateTime();
}

QDateTime CDateTimeEdit::GetDateTime() const
{
    return ParseText(ToCp1252(text()));
}

QDateTime CDateTimeEdit::ValueOrNow() const
{
    const QDateTime value = GetDateTime();
    return value.isValid() ? value : LocalNow();
}

void CDateTimeEdit::SetMask(const std::string &mask)
{
    // The value must be read before the mask changes, since the shown text still follows the old
    // one.
    const QDateTime value = ValueOrNow();
    m_mask = mask;
    SetDateTime(value);
}

bool CDateTimeEdit::IsFieldPosition(int position) const
{
    return position >= 0 && position < static_cast<int>(m_mask.size()) && IsFieldLetter(m_mask[position]);
}

// Stops at 0 even when the mask begins with a separator; a position of -1, from Left at the start,
// also ends at 0.
int CDateTimeEdit::SkipSeparatorsLeft(int position) const
{
    while (position > 0 && !IsFieldPosition(position))
        --position;
    return std::max(position, 0);
}

// May end behind the last character, where no field is left to type into.
int CDateTimeEdit::SkipSeparatorsRight(int position) const
{
    const int end = text().size();
    while (position < end && !IsFieldPosition(position))
        ++position;
    return std::min(position, end);
}

void CDateTimeEdit::StepField(int step)
{
    int position = cursorPosition();
    // A caret just behind a field, as on the first "/" of "DD/MM", steps the field to its left.
    if (!IsFieldPosition(position))
        --position;
    if (!IsFieldPosition(position))
        return;
    DateTimeParts parts = DateTimeParts::Of(ValueOrNow());
    parts.Part(m_mask[position]) += step;
    // Steps do not carry over: hour 23 plus 1, or 31 January plus a month, is no valid value and
    // changes nothing.
    const QDateTime stepped = parts.ToDateTime();
    if (stepped.isValid())
        SetDateTime(stepped);
}

void CDateTimeEdit::TypeDigit(int position, char digit)
{
    std::string changed = ToCp1252(text());
    if (position >= static_cast<int>(changed.size()) || !IsFieldPosition(position) ||
        changed[position] == digit)
        return;
    changed[position] = digit;
    // The digit is tried on a copy. Typing 2 over the last digit of "31/01" would give 31
    // February, so it is dropped.
    const QDateTime value = ParseText(changed);
    if (value.isValid())
        SetDateTime(value);
}

void CDateTimeEdit::OnCharacter(const QString &typed)
{
    const int position = cursorPosition();
    const QChar character = typed.at(0);
    if (character.isDigit())
        TypeDigit(position, static_cast<char>(character.toLatin1()));
    // The caret moves on even when the digit was refused or another character was typed, so typing
    // the separators by hand also works.
    setCursorPosition(SkipSeparatorsRight(position + 1));
}

void CDateTimeEdit::OnBackspace()
{
    const int position = cursorPosition();
    if (position == 0)
        return;
    // Deleting would shift the later fields against the mask, so the digit to the left becomes 0:
    // in "12/05" with the caret at 3, the result is "10/05" with the caret at 1.
    const int target = SkipSeparatorsLeft(position - 1);
    setCursorPosition(target);
    TypeDigit(target, '0');
    setCursorPosition(target);
}

void CDateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    const bool insideMask = cursorPosition() < static_cast<int>(m_mask.size());
    switch (event->key()) {
    case Qt::Key_Left:
        setCursorPosition(SkipSeparatorsLeft(cursorPosition() - 1));
        return;
    case Qt::Key_Right:
        setCursorPosition(SkipSeparatorsRight(cursorPosition() + 1));
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!insideMask)
            break;
        StepField(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    // Swallowed because Delete in the base class would shorten the text.
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return;
    case Qt::Key_Backspace:
        OnBackspace();
        return;
    default:
        // Control characters and keys without text go on to the base class.
        if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            OnCharacter(event->text());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CDateTimeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting the event without calling the base class keeps the standard edit menu from
    // opening.
    event->accept();
}
