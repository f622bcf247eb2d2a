#pragma once

#include <QString>

namespace sonmetra::ui {

// Fixed notation with `decimals` decimals and a point, whatever the locale: "8.05". The displays,
// the figures, the chart's marks and the copied readings all show their numbers through it.
QString fixedText(double value, int decimals);

// Scientific notation with at most `significant` digits and no trailing zeros: "3.4e+38".
QString scientificText(double value, int significant);

} // namespace sonmetra::ui
