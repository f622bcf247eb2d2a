/*
 * Edits the over-bound prompt: a switch and an upper and a lower limit in mm. The constructor
 * builds the controls at fixed positions, connects them through ui::guarded and loads the current
 * choice with FormCreate. OK checks the order of the limits before storing the choice; Cancel
 * leaves chosen as it came in.
 */
#include "readings/LimitDialog.h"

#include "platform/ui/CheckLight.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/NumericEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace sonmetra {

TfrmLimit::TfrmLimit(const LimitChoice& current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), chosen(current)
{
    setObjectName(QStringLiteral("frmLimit"));
    setWindowTitle(tr("Set Overbound Prompt"));
    setFixedSize(252, 157);

    chkLimit = new ui::CheckLight(this);
    chkLimit->setObjectName(QStringLiteral("chkLimit"));
    chkLimit->setText(tr("Set Prompt"));
    chkLimit->setGeometry(81, 10, 100, 22);

    // Builds a label and its numeric edit. The label becomes the edit's buddy, and its text
    // without the trailing colon becomes the edit's accessible name.
    const auto field = [this](const char* name, const char* caption, int top, QLabel*& label) {
        label = new QLabel(tr(caption), this);
        label->move(18, top + 4);
        label->adjustSize();
        auto* edit = new ui::NumericEdit(2, QStringLiteral(" mm"), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(label->text().chopped(1));
        edit->setGeometry(95, top, 88, edit->sizeHint().height());
        label->setBuddy(edit);
        return edit;
    };
    // QT_TR_NOOP only marks the caption for extraction; tr inside the lambda translates it at run
    // time.
    edtHi = field("edtHi", QT_TR_NOOP("Upper Limit:"), 45, Label1);
    edtLo = field("edtLo", QT_TR_NOOP("Lower Limit:"), 75, Label2);

    const auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 120, 60, 25);
        // With autoDefault off, Enter presses no button; keyPressEvent covers the rest.
        b->setAutoDefault(false);
        return b;
    };
    btnOK = button("btnOK", QT_TR_NOOP("OK"), 39);
    btnCancel = button("btnCancel", QT_TR_NOOP("Cancel"), 157);

    setTabOrder(chkLimit, edtHi);
    setTabOrder(edtHi, edtLo);
    setTabOrder(edtLo, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(chkLimit, &QAbstractButton::toggled, this, ui::guarded([this] { chkLimitChange(); }));
    connect(btnOK, &QPushButton::clicked, this, ui::guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, ui::guarded([this] { btnCancelClick(); }));

    FormCreate();
}

void TfrmLimit::FormCreate()
{
    // setChecked emits toggled only on an actual change, so chkLimitChange is also called directly
    // to set the state of the edits when the box stays unchanged.
    chkLimit->setChecked(chosen.on);
    chkLimitChange();
    edtHi->setValue(chosen.upper);
    edtLo->setValue(chosen.lower);
}

void TfrmLimit::chkLimitChange()
{
    edtHi->setEnabled(chkLimit->isChecked());
    edtLo->setEnabled(chkLimit->isChecked());
}

void TfrmLimit::btnOKClick()
{
    const bool on = chkLimit->isChecked();
    const double upper = edtHi->value();
    const double lower = edtLo->value();
    // Equal limits pass, and a prompt that is switched off is kept whatever its limits are.
    if (on && !(upper >= lower)) {
        ui::showMessage(tr(LimitOrderRefusal), tr("ERROR"), ui::MessageIcon::Error);
        return;
    }
    // The limits are narrowed to float here, the precision in which they are stored.
    chosen = {on, static_cast<float>(upper), static_cast<float>(lower)};
    accept();
}

void TfrmLimit::btnCancelClick()
{
    reject();
}

void TfrmLimit::keyPressEvent(QKeyEvent* event)
{
    // Ignored, Escape and Enter neither reject nor accept the dialog through QDialog; they pass on
    // to the parent.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sonmetra
