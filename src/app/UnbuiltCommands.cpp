// PRINT, whose work is not part of this build yet: pressing it does nothing.

#include "app/MainWindow.h"

namespace sonmetra {

void TfrmMain::btnPrintClick() {}

} // namespace sonmetra
