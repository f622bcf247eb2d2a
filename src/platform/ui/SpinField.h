#pragma once

#include <QAbstractSpinBox>

namespace sonmetra::ui {

// Four-digit number field with arrows, as a velocity is entered: the text is empty or exactly
// four digits ("####"). Leaving the field with one to three digits is refused with a beep and the
// field keeps the focus. The text is never brought into range by the field itself: value() reads
// the typed number as it stands ("0500" is 500), the empty text as the minimum.
class SpinField : public QAbstractSpinBox
{
    Q_OBJECT
    // Named as QSpinBox names them, so the accessibility layer's value interface finds them.
    Q_PROPERTY(int value READ value WRITE setValue USER true)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)

public:
    explicit SpinField(QWidget* parent = nullptr);

    static constexpr int Minimum = 1000;
    static constexpr int Maximum = 9999;
    static constexpr int Step = 10;
    static constexpr int Digits = 4;

    int minimum() const { return Minimum; }
    int maximum() const { return Maximum; }

    int value() const;
    // Shows `value` brought into range, as four digits.
    void setValue(int value);

    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // One to three digits: a text the field cannot be left with.
    bool isUnfinished() const;
};

} // namespace sonmetra::ui
