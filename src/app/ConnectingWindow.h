#pragma once

#include <QPointer>
#include <QWidget>

namespace sonmetra {

inline constexpr char ConnectingTitle[] = "Connecting";
inline constexpr char ConnectingText[] = "Trying to connect the instrument via serial interface...";

// Shown, not modal, while the link's handshake runs; it exists for the whole run. Its owner is the
// main window: it has no Qt parent, and stands over the main window as that window's transient.
class TfrmComTest : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmComTest(QWidget* mainWindow);

    // Shows the window centred on the main window.
    void showCentred();

private:
    const QPointer<QWidget> mainWindow;
};

} // namespace sonmetra
