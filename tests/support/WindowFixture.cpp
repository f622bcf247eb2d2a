/*
 * Finds main-window parts by object name and builds a WindowFixture whose window runs on the rig's
 * virtual clock, with the rig's link set to the window's own link.
 */
#include "support/WindowFixture.h"

#include "app/MainWindow.h"
#include "link/InstrumentLink.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"

#include <QLabel>

namespace sonmetra::test {

link::InstrumentLink* linkOf(const TfrmMain& window)
{
    return control<link::InstrumentLink>(window, "link");
}

readings::DataSession& sessionOf(const TfrmMain& window)
{
    return *control<readings::DataSession>(window, "session");
}

readings::ReadingsView* viewOf(const TfrmMain& window)
{
    return control<readings::ReadingsView>(window, "readingsView");
}

QString statusText(const TfrmMain& window, int panel)
{
    // Any panel number other than 0 reads statusPanel1.
    return control<QLabel>(window, panel == 0 ? "statusPanel0" : "statusPanel1")->text();
}

WindowFixture::WindowFixture()
{
    window = std::make_unique<TfrmMain>(clock);
    link = linkOf(*window);
}

WindowFixture::~WindowFixture()
{
    // The link is closed while the window still exists.
    closeLink();
    window.reset();
}

} // namespace sonmetra::test
