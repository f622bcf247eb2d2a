#pragma once

#include "platform/ui/ChoiceDialog.h"

#include <QtGlobal>

#include <array>

namespace sonmetra {

// "Comm Port": lists the serial ports that can be opened now; OK chooses one.
class TfrmComset : public ui::ChoiceDialog
{
    Q_OBJECT

public:
    explicit TfrmComset(QWidget* parent = nullptr);

    // The port chosen with OK.
    quint16 chosenPort() const { return chosen; }

protected:
    void showEvent(QShowEvent* event) override;
    bool acceptsChoice(int line) override;

private:
    // Lists the ports that can be opened now, each time the dialog opens.
    void FormShow();

    QComboBox* const cbComsel;
    // The port number behind each line of the list, from the top.
    std::array<quint16, 16> PortNumbers{};
    quint16 chosen = 0;
};

} // namespace sonmetra
