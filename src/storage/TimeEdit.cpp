#include "storage/TimeEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace sonmetra::storage {

namespace {

// A two-digit year is read as 1950 to 2049.
int fullYear(const QString& typed)
{
    const int year = typed.toInt();
    if (typed.size() > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

// What may still grow into a whole date and time as the operator goes on typing or editing.
bool couldBecomeDateTime(const QString& text)
{
    static const QRegularExpression partial(QStringLiteral("^[0-9 :-]{0,24}$"));
    return partial.match(text).hasMatch();
}

} // namespace

QDateTime typedDateTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]{1,4})-([0-9]{1,2})-([0-9]{1,2})"
                       "(?:\\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(fullYear(match.captured(1)), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // Unmatched parts of the time of day read as 0: a date alone is midnight.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

TimeEdit::TimeEdit(QWidget* parent) : QDateTimeEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-M-d H:mm:ss"));
}

bool TimeEdit::isComplete() const
{
    QString shown = text();
    int pos = 0;
    return validate(shown, pos) == QValidator::Acceptable;
}

QValidator::State TimeEdit::validate(QString& input, int&) const
{
    const QDateTime typed = typedDateTime(input);
    if (typed.isValid() && typed >= minimumDateTime() && typed <= maximumDateTime())
        return QValidator::Acceptable;
    return couldBecomeDateTime(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void TimeEdit::fixup(QString&) const
{
    // Nothing is guessed: a text that is no date and time stays as typed, to be finished.
}

QDateTime TimeEdit::dateTimeFromText(const QString& text) const
{
    const QDateTime typed = typedDateTime(text);
    return typed.isValid() ? typed : dateTime();
}

void TimeEdit::keyPressEvent(QKeyEvent* event)
{
    // Characters go into the text where the cursor is, over what is selected, as in any edit: a
    // whole date typed over the field, or a part selected and typed over. The picker's own
    // handling would take a typed separator as a move to the next part and fill the parts one by
    // one, reading "10-3-5 14:05:09" as something else entirely.
    if (event->matches(QKeySequence::SelectAll)) {
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.front().isPrint() &&
                           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (character || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event)
{
    // Another window taking the activation (a message box, the calendar) is not the operator
    // leaving the field; a click on another control or a key that moves the focus is.
    const Qt::FocusReason reason = event->reason();
    if (!isComplete() && isVisible() && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        QApplication::beep();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    QDateTimeEdit::focusOutEvent(event);
}

void TimeEdit::focusInEvent(QFocusEvent* event)
{
    // Back in a field that could not be left, the text stays as typed, to be finished: the
    // picker would show its last whole date and time over it.
    if (!isComplete()) {
        QAbstractSpinBox::focusInEvent(event);
        return;
    }
    QDateTimeEdit::focusInEvent(event);
}

bool TimeEdit::focusNextPrevChild(bool next)
{
    // Tab moves from part to part of a whole date and time. An unfinished text has no parts to
    // move between, and the picker would rewrite it reading it part by part: Tab leaves the field,
    // which refuses to be left.
    if (!isComplete())
        return QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

} // namespace sonmetra::storage
