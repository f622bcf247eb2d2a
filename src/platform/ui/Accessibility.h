#pragma once

#include <QString>

class QWidget;

namespace sonmetra::ui {

// Makes the kit's own accessible interfaces known to Qt's accessibility layer. Each widget that
// needs more than Qt's stock interface calls this from its constructor; the first call installs.
void installAccessibleInterfaces();

// How a light's state is read out: "lit" or "dark".
QString lightStateText(bool lit);

// Tells a listening screen reader that a display's text changed from before to after. The reading
// displays change on every live reading, so with nobody listening this is one flag test.
void reportTextChange(QWidget* display, const QString& before, const QString& after);

} // namespace sonmetra::ui
