#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "platform/ui/ErrorGuard.h"

#include <QApplication>

using namespace sonmetra;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ui::ApplicationTitle));

    SingleInstance instance(SingleInstance::keyForThisProcess());
    switch (instance.outcome()) {
    case SingleInstance::Outcome::First:
        break;
    case SingleInstance::Outcome::OtherCameForward:
        return 0;
    case SingleInstance::Outcome::Failed:
        ui::showDefaultError(instance.failure());
        return 1;
    }

    // The main window creates the link with its hidden Connecting window, and the data module.
    TfrmMain frmMain;
    instance.setActivationHandler([&frmMain] { bringForward(frmMain); });

    frmMain.show();
    return QApplication::exec();
}
