#pragma once

#include <QString>

namespace sonmetra::ui {

// Scientific notation with at most `significant` digits and no trailing zeros: "3.4e+38".
QString scientificText(double value, int significant);

} // namespace sonmetra::ui
