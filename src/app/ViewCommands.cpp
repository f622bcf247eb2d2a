// The commands that act on the view alone: LIMIT and CLEAR.

#include "app/MainWindow.h"

#include "platform/ui/MessageService.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/LimitDialog.h"

#include <optional>

namespace sonmetra {

void TfrmMain::btnLimitClick()
{
    const TLimitState& limits = dataSession->limits();
    std::optional<LimitChoice> chosen;
    {
        // The dialog opens on the current limits and is destroyed at the block's end, before any
        // new limits reach the session.
        TfrmLimit dialog({limits.LimitOn, limits.UpperLimit, limits.LowerLimit}, this);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.choice();
    }
    if (chosen)
        dataSession->setLimits({chosen->on, chosen->upper, chosen->lower});
    // The light follows whether limits are on after the dialog, so a cancelled dialog leaves it
    // matching the unchanged limits.
    btnLimit->setLit(dataSession->limits().LimitOn);
}

void TfrmMain::btnClearClick()
{
    // Lit only while the question is open; the readings are cleared only on Yes.
    btnClear->setLit(true);
    const ui::MessageAnswer answer = ui::showMessage(
        tr("You will delete the measure data currently displayed! \r\n\r\nAre you sure?"),
        tr("Data Delete"), ui::MessageIcon::Question, ui::MessageButtons::YesNo);
    if (answer == ui::MessageAnswer::Yes)
        dataSession->clear();
    btnClear->setLit(false);
}

} // namespace sonmetra
