#pragma once

#include <QDateTime>
#include <QDateTimeEdit>

namespace sonmetra::storage {

// The date and time in `text` when it is one typed whole in the short date form: "2010-3-5
// 14:05:09", "2010-03-05", "10-3-5 14:05", with or without the time of day, leading zeros or not.
// A year of one or two digits is 1950 to 2049. Invalid when the text is no such date and time.
QDateTime typedDateTime(const QString& text);

// The test-time picker: a date and time to the second with a drop-down calendar. What the
// operator types goes into the text as typed, so a whole date typed over the field is read whole
// (typedDateTime) instead of section by section; a part selected and typed over works the same
// way, and the arrows still step the part under the cursor. A text that is no date and time
// cannot be left: the field beeps and keeps the focus.
class TimeEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit TimeEdit(QWidget* parent = nullptr);

    // The text is a whole date and time within the picker's range.
    bool isComplete() const;

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace sonmetra::storage
