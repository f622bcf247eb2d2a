#pragma once

#include <functional>

class QWidget;

namespace sonmetra::test {

// Runs `drive` on the next modal dialog as soon as it is open.
void whenModalOpens(std::function<void(QWidget&)> drive);

} // namespace sonmetra::test
