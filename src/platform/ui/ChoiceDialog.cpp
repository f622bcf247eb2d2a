/*
 * Builds the choice dialog's fixed layout and wires its buttons: OK goes through acceptsChoice,
 * which the derived dialog decides, and Cancel rejects at once. Both slots run guarded, so a
 * failure inside them shows the default error box instead of unwinding through Qt.
 */
#include "platform/ui/ChoiceDialog.h"

#include "platform/ui/ErrorGuard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace sonmetra::ui {

namespace {

constexpr int Margin = 16;

} // namespace

ChoiceDialog::ChoiceDialog(const Layout& layout, const QString& prompt, const QString& okCaption,
                           QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), label(new QLabel(prompt, this)), list(new QComboBox(this)),
      btnOK(new QPushButton(okCaption, this)),
      btnCancel(new QPushButton(QCoreApplication::translate("sonmetra::ui", "Cancel"), this))
{
    setFixedSize(layout.size);
    label->setGeometry(Margin, 14, layout.labelWidth, 18);
    list->setEditable(false);
    list->setGeometry(Margin, 36, layout.listWidth, 24);
    // The label's mnemonic then moves focus to the list.
    label->setBuddy(list);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(layout.okLeft, layout.buttonTop, 75, 25);
    // Pressing Enter in the dialog presses OK.
    btnOK->setDefault(true);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(layout.cancelLeft, layout.buttonTop, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, guarded([this] { btnOKClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, guarded([this] { btnCancelClick(); }));
}

void ChoiceDialog::btnOKClick()
{
    // A false answer leaves the dialog open; an empty list gives index -1, which is passed on as
    // it is.
    if (acceptsChoice(list->currentIndex()))
        accept();
}

void ChoiceDialog::btnCancelClick()
{
    reject();
}

} // namespace sonmetra::ui
