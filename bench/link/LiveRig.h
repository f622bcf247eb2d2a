#pragma once

// What the live-stream benchmarks share: the simulator as a process of its own, the main window
// connected to it, and the process's resident memory.

#include <QStringList>

class QProcess;

namespace sonmetra {
class TfrmMain;
}

namespace sonmetra::bench {

// Starts the simulator command on COM16 with `options`, its port link in the port folder under
// `dataHome`; false when the link does not appear within 10 s.
bool startSimulator(QProcess& gauge, const QString& dataHome, const QStringList& options);

// Opens COM16 and runs the handshake as the connect command does; false when it is not answered.
bool connectWindow(TfrmMain& window);

// The resident set of this process in kB, or -1.
long residentKilobytes();

} // namespace sonmetra::bench
