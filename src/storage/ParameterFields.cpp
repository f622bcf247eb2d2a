/*
 * Builds the parameter form that the Save Data and Modify Parameters dialogs share, and checks it
 * before Save. The sensor helpers map codes 1 to 3 onto the box's entry indexes 0 to 2 and back.
 * buildParameterForm places the five labelled rows from the top, then the buttons, the tab order
 * and the first focus. Each dialog's Save calls fieldsComplete before it reads the controls.
 */
#include "storage/ParameterFields.h"

#include "platform/ui/SpinField.h"
#include "storage/TimeEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace sonmetra::storage {

QComboBox* makeSensorBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* entry : SensorEntries)
        box->addItem(QString::fromLatin1(entry));
    return box;
}

void showSensor(QComboBox& box, int code)
{
    // Code 2 shows index 1, "2M Hz". A code of 0 or 4 falls through to the empty box below.
    if (code >= 1 && code <= int(SensorEntries.size())) {
        box.setCurrentIndex(code - 1);
        return;
    }
    // Clearing the edit text too keeps an earlier entry's text from staying shown in the editable
    // box.
    box.setCurrentIndex(-1);
    box.setEditText(QString());
}

int sensorCode(const QComboBox& box)
{
    // findText gives -1 when no entry matches, so the result is 0. Because the match is
    // case-sensitive, a typed "2m hz" also gives 0, while "2M Hz" gives 2.
    return box.findText(box.currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) + 1;
}

void widenToWholeTime(QDateTimeEdit& edit)
{
    const QRect placed = edit.geometry();
    const int width = std::max(placed.width(), edit.sizeHint().width());
    // The width never shrinks, and the right edge stays at right() + 1. Example: a field at left
    // 104 and width 156 ends at 259, so a hint of 180 moves its left edge to 260 - 180 = 80.
    edit.setGeometry(placed.right() + 1 - width, placed.y(), width, placed.height());
}

namespace {

// The label of one parameter row, at the row's top, naming `field` for the keyboard and for
// screen readers.
QLabel* labelField(const QString& caption, QWidget* field, int left, int top)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->move(left, top + 4);
    label->adjustSize();
    label->setBuddy(field);
    // The caption without its colon, as a screen reader says the field's name.
    QString name = caption.trimmed();
    // This drops the final character, whatever kind of colon it is. "Test Time :" becomes "Test
    // Time", and "Velocity(m/s)：" loses its full-width colon.
    name.chop(1);
    field->setAccessibleName(name.trimmed());
    return label;
}

} // namespace

ParameterForm buildParameterForm(QDialog& dialog, const ParameterLayout& layout)
{
    constexpr int FirstRowTop = 20;
    constexpr int RowStep = 34;
    constexpr int FieldHeight = 24;
    constexpr int ButtonTop = 205;
    int top = FirstRowTop;
    int caption = 0;
    // The captions are used in the order the rows are built, through caption++. That order must
    // match layout.captions. The rows sit at tops 20, 54, 88, 122 and 156, so the last field ends
    // at 180, above the buttons at 205.
    const auto row = [&](QWidget* field, const char* name) {
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(layout.fieldLeft, top, layout.fieldWidth, FieldHeight);
        QLabel* label = labelField(
            QCoreApplication::translate("sonmetra::storage",
                                        layout.captions[static_cast<std::size_t>(caption++)]),
            field, layout.labelLeft, top);
        top += RowStep;
        return label;
    };
    const auto button = [&dialog](const char* name, const char* text, int left) {
        auto* b = new QPushButton(QCoreApplication::translate("sonmetra::storage", text), &dialog);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, ButtonTop, 80, 25);
        // Without this, a focused button in a dialog would become the default and take Enter.
        b->setAutoDefault(false);
        return b;
    };

    ParameterForm form;
    form.edtTime = new TimeEdit(&dialog);
    form.Label1 = row(form.edtTime, "edtTime");
    // This must come after row(), because it widens from the geometry that row() has just set.
    widenToWholeTime(*form.edtTime);
    form.edtVel = new ui::SpinField(&dialog);
    form.Label2 = row(form.edtVel, "edtVel");
    form.edtSen = makeSensorBox(&dialog);
    form.Label3 = row(form.edtSen, "edtSen");
    form.edtMat = new QLineEdit(&dialog);
    form.Label4 = row(form.edtMat, "edtMat");
    form.edtRem = new QLineEdit(&dialog);
    form.Label5 = row(form.edtRem, "edtRem");
    form.btnSave =
        button("btnSave", QT_TRANSLATE_NOOP("sonmetra::storage", "Save"), layout.saveLeft);
    form.btnQuit =
        button("btnQuit", QT_TRANSLATE_NOOP("sonmetra::storage", "Quit"), layout.quitLeft);
    // Qt gives a clicked button the focus before it is pressed, which would take it from a field
    // that cannot be left; Save checks the fields itself.
    form.btnSave->setFocusPolicy(Qt::TabFocus);

    // The chain starts at Quit, so Tab runs from Quit through the five fields to Save.
    QWidget::setTabOrder(form.btnQuit, form.edtTime);
    QWidget::setTabOrder(form.edtTime, form.edtVel);
    QWidget::setTabOrder(form.edtVel, form.edtSen);
    QWidget::setTabOrder(form.edtSen, form.edtMat);
    QWidget::setTabOrder(form.edtMat, form.edtRem);
    QWidget::setTabOrder(form.edtRem, form.btnSave);
    form.btnQuit->setFocus();
    return form;
}

bool fieldsComplete(const ParameterForm& form)
{
    const qsizetype digits = form.edtVel->text().size();
    QWidget* unfinished = nullptr;
    // The time is checked first, so when both fields are unfinished, the time field is the one
    // that takes the focus.
    if (!form.edtTime->isComplete())
        unfinished = form.edtTime;
    else if (digits > 0 && digits < ui::SpinField::Digits)
        unfinished = form.edtVel;
    if (!unfinished)
        return true;
    QApplication::beep();
    unfinished->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace sonmetra::storage
