// Compiled into every test program that links the modal driver, so that the watch over modal
// windows nobody answers starts with each application without a line in the test.

#include "support/ModalDriver.h"

#include <QCoreApplication>

using sonmetra::test::watchUnansweredModals;

Q_COREAPP_STARTUP_FUNCTION(watchUnansweredModals)
