#pragma once

#include <QDialog>
#include <QtGlobal>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace sonmetra {

// "Comm Port": lists the serial ports that can be opened now; OK chooses one.
class TfrmComset : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmComset(QWidget* parent = nullptr);

    QLabel* label = nullptr;
    QComboBox* cbComsel = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // The port number behind each line of the list, from the top.
    std::array<quint16, 16> PortNumbers{};

    // The port chosen with OK.
    quint16 chosenPort() const { return chosen; }

    void FormShow();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    quint16 chosen = 0;
};

} // namespace sonmetra
