/*
 * Builds the port picker dialog. Each time the program shows it, it tries every COM number in the
 * platform's range and lists the ones that open. It also records the number behind each listed
 * line, so that OK can turn the chosen line back into a port.
 */
#include "link/PortPicker.h"

#include "link/LinkTexts.h"
#include "platform/serial/ComNames.h"
#include "platform/serial/PortTest.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"

#include <QComboBox>
#include <QShowEvent>

namespace sonmetra {

TfrmComset::TfrmComset(QWidget* parent)
    : ui::ChoiceDialog(
          {QSize(234, 106), 200, 202, 70, 30, 129}, tr("Please Select Port:"), tr("OK"), parent,
          Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      cbComsel(list)
{
    setObjectName(QStringLiteral("frmComset"));
    setWindowTitle(tr("Comm Port"));
    cbComsel->setObjectName(QStringLiteral("cbComsel"));
}

void TfrmComset::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimized
    // window, so the ports are probed again only when the program itself shows the dialog.
    if (!event->spontaneous())
        ui::runGuarded([this] { FormShow(); });
}

void TfrmComset::FormShow()
{
    cbComsel->clear();
    std::size_t line = 0;
    for (int n = serial::FirstComNumber; n <= serial::LastComNumber; ++n) {
        if (!serial::canOpenPort(n))
            continue;
        cbComsel->addItem(QStringLiteral("COM%1").arg(n));
        PortNumbers[line++] = static_cast<quint16>(n);
    }
    // An empty list gets index -1, so no line shows as chosen.
    cbComsel->setCurrentIndex(cbComsel->count() > 0 ? 0 : -1);
}

bool TfrmComset::acceptsChoice(int line)
{
    // With no port listed, OK reports that and rejects the dialog, so chosen keeps its earlier
    // value, 0 at first.
    if (cbComsel->count() == 0) {
        ui::showMessage(linktext::text(linktext::NoFreePort),
                        linktext::text(linktext::CommErrorTitle), ui::MessageIcon::Error);
        reject();
        return false;
    }
    chosen = PortNumbers[static_cast<std::size_t>(line)];
    return true;
}

} // namespace sonmetra
