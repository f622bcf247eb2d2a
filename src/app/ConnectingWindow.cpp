/*
 * A small window that stays on top while the instrument connects, with a fixed title bar and one
 * centred line of text. showCentred places it over the middle of the main window and, once its
 * native window exists, makes it that window's transient before showing it.
 */
#include "app/ConnectingWindow.h"

#include <QLabel>
#include <QWindow>

namespace sonmetra {

TfrmComTest::TfrmComTest(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint),
      mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmComTest"));
    setWindowTitle(QString::fromLatin1(ConnectingTitle));
    setFixedSize(314, 70);
    auto* text = new QLabel(QString::fromLatin1(ConnectingText), this);
    text->setGeometry(0, 0, 314, 70);
    text->setAlignment(Qt::AlignCenter);
}

void TfrmComTest::showCentred()
{
    if (mainWindow) {
        // Matches the two centres: a 314 by 70 window has its rect centre at (156, 34), so with
        // the main window centred at (401, 262) it goes to (245, 228).
        move(mainWindow->geometry().center() - rect().center());
        winId(); // the native window exists from here, so it can be made the main window's
                 // transient
        if (QWindow* over = mainWindow->window()->windowHandle())
            windowHandle()->setTransientParent(over);
    }
    show();
}

} // namespace sonmetra
