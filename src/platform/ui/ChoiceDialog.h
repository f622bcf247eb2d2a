#pragma once

#include <QDialog>
#include <QSize>

class QComboBox;
class QLabel;
class QPushButton;

namespace sonmetra::ui {

// A modal choice from a list: a prompt, a drop-down list and OK/Cancel, at fixed pixel positions.
// OK asks `acceptsChoice` about the line chosen; the dialog closes with it accepted, or stays open.
class ChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Layout
    {
        QSize size;
        int labelWidth;
        int listWidth;
        int buttonTop;
        int okLeft;
        int cancelLeft;
    };

    ChoiceDialog(const Layout& layout, const QString& prompt, const QString& okCaption,
                 QWidget* parent, Qt::WindowFlags flags);

protected:
    // True when `line` may be chosen; false keeps the dialog open, unless the answer closed it.
    virtual bool acceptsChoice(int line) = 0;

    // The prompt and the list, which the dialog built on this one names and fills.
    QLabel* const label;
    QComboBox* const list;

private:
    QPushButton* const btnOK;
    QPushButton* const btnCancel;

    // OK: the list's current line is chosen if `acceptsChoice` takes it. Cancel: nothing is.
    void btnOKClick();
    void btnCancelClick();
};

} // namespace sonmetra::ui
