#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace sonmetra {

struct TFileSlots;

// "Display Data Files": picks one of the downloaded files; OK takes a file that holds readings.
class TfrmFiles : public QDialog
{
    Q_OBJECT

public:
    // Lists the files as `downloaded` holds them now.
    explicit TfrmFiles(const TFileSlots& downloaded, QWidget* parent = nullptr);

    QLabel* label = nullptr;
    QComboBox* cbFiles = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

    // The slot (1..6) chosen with OK.
    int chosenSlot() const { return chosen; }

private:
    const TFileSlots& files;
    int chosen = 0;
};

} // namespace sonmetra
