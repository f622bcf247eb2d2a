// The commands that act on the view alone: LIMIT and CLEAR.

#include "app/MainWindow.h"

#include "platform/ui/MessageService.h"
#include "platform/ui/SwitchLight.h"
#include "readings/LimitDialog.h"
#include "readings/ReadingsView.h"
#include "readings/data/DataSet.h"
#include "readings/data/LimitState.h"

#include <optional>

namespace sonmetra {

void TfrmMain::btnLimitClick()
{
    std::optional<LimitChoice> chosen;
    {
        TfrmLimit dialog({LimitOn == 1, UpperLimit, LowerLimit}, this);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.choice();
    }
    if (chosen) {
        LimitOn = chosen->on ? 1 : 0;
        UpperLimit = chosen->upper;
        LowerLimit = chosen->lower;
    }
    btnLimit->setLit(LimitOn == 1);
    if (DataRec.Count > 0) {
        view->ShowPage(DataRec.PageEnd);
        for (int k = 1; k <= DataRec.Count; ++k)
            view->ColorBar(static_cast<quint16>(k));
    }
}

void TfrmMain::btnClearClick()
{
    btnClear->setLit(true);
    const ui::MessageAnswer answer = ui::showMessage(
        QStringLiteral(
            "You will delete the measure data currently displayed! \r\n\r\nAre you sure?"),
        QStringLiteral("Data Delete"), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    if (answer == ui::MessageAnswer::Yes) {
        ClearDataSet();
        view->ClearView();
    }
    btnClear->setLit(false);
}

} // namespace sonmetra
