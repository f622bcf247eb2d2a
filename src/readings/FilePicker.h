#pragma once

#include "platform/ui/ChoiceDialog.h"

namespace sonmetra {

struct TFileSlots;

// "Display Data Files": picks one of the downloaded files; OK takes a file that holds readings.
class TfrmFiles : public ui::ChoiceDialog
{
    Q_OBJECT

public:
    // Lists the files as `downloaded` holds them now.
    explicit TfrmFiles(const TFileSlots& downloaded, QWidget* parent = nullptr);

    // The slot (1..6) chosen with OK.
    int chosenSlot() const { return chosen; }

protected:
    bool acceptsChoice(int line) override;

private:
    QComboBox* const cbFiles;
    const TFileSlots& files;
    int chosen = 0;
};

} // namespace sonmetra
