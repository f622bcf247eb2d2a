#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace sonmetra {

namespace ui {
class CheckLight;
class NumericEdit;
} // namespace ui

// The over-bound prompt as the dialog shows it and as the operator leaves it with OK.
struct LimitChoice
{
    bool on = false;
    float upper = 0.0f;
    float lower = 0.0f;
};

inline constexpr char LimitOrderRefusal[] =
    QT_TRANSLATE_NOOP("sonmetra::TfrmLimit",
                      "The Upper limit can/t be smaller than the lower one. Please input again.");

// "Set Overbound Prompt": switches the over-bound prompt and sets its two limits.
class TfrmLimit : public QDialog
{
    Q_OBJECT

public:
    // Opens with the prompt as it is now.
    explicit TfrmLimit(const LimitChoice& current, QWidget* parent = nullptr);

    // The prompt as accepted with OK; the limits are kept in single precision, as the view tests
    // readings against them.
    LimitChoice choice() const { return chosen; }

protected:
    // Enter and Escape are not bound to OK and Cancel.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void chkLimitChange();
    void btnOKClick();
    void btnCancelClick();

    ui::CheckLight* chkLimit = nullptr;
    QLabel* Label1 = nullptr;
    ui::NumericEdit* edtHi = nullptr;
    QLabel* Label2 = nullptr;
    ui::NumericEdit* edtLo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    LimitChoice chosen;
};

} // namespace sonmetra
