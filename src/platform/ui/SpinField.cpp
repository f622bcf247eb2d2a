/*
 * Four-digit spin field whose text is empty or zero-padded digits. The arrows step by ten within
 * the minimum and maximum. While the text holds one to three digits, the field takes the focus
 * back when the operator moves to another control.
 */
#include "platform/ui/SpinField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

namespace sonmetra::ui {

SpinField::SpinField(QWidget* parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setMaxLength(Digits);
    setValue(Minimum);
}

int SpinField::value() const
{
    const QString shown = text();
    return shown.isEmpty() ? Minimum : shown.toInt();
}

void SpinField::setValue(int value)
{
    lineEdit()->setText(QStringLiteral("%1").arg(std::clamp(value, Minimum, Maximum), Digits, 10,
                                                 QLatin1Char('0')));
}

QValidator::State SpinField::validate(QString& input, int&) const
{
    if (input.size() > Digits || !std::all_of(input.cbegin(), input.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return QValidator::Invalid;
    // One to three digits are Intermediate, so typing can go on; focusOutEvent keeps the operator
    // from leaving such a text.
    return input.isEmpty() || input.size() == Digits ? QValidator::Acceptable
                                                     : QValidator::Intermediate;
}

void SpinField::stepBy(int steps)
{
    // Clamps first because the typed value may lie out of range, and setValue clamps the sum
    // again. For example, "0500" stepped up gives 1010, and 9995 stepped up gives 9999.
    setValue(std::clamp(value(), Minimum, Maximum) + steps * Step);
    selectAll();
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() < Maximum)
        enabled |= StepUpEnabled;
    if (value() > Minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void SpinField::focusOutEvent(QFocusEvent* event)
{
    QAbstractSpinBox::focusOutEvent(event);
    // Another window taking the activation (a message box, a menu) is not the operator leaving
    // the field; a click on another control or its shortcut is.
    const Qt::FocusReason reason = event->reason();
    // The check runs after the base handling, so the field ends focused again with its partial
    // text untouched.
    if (isUnfinished() && isVisible() && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        QApplication::beep();
        setFocus(Qt::OtherFocusReason);
    }
}

bool SpinField::isUnfinished() const
{
    const qsizetype length = text().size();
    return length > 0 && length < Digits;
}

} // namespace sonmetra::ui
