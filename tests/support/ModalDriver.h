#pragma once

#include <functional>

class QWidget;

namespace sonmetra::test {

// Runs `drive` on the next modal dialog as soon as it is open.
void whenModalOpens(std::function<void(QWidget&)> drive);

// How long a modal window may stay open with no test's hand on it before its test fails.
inline constexpr int UnansweredModalMs = 3000;

// Watches for modal windows that no test answers: one that stays open UnansweredModalMs while no
// whenModalOpens() hand works on it fails the running test, naming its title and text, and is
// closed, so that the test ends in seconds instead of at Qt Test's watchdog. A window that asks
// nothing (a progress window, a window without buttons) is left open as long as it takes. Every
// test that links this library starts the watch with its application (ModalWatch.cpp).
void watchUnansweredModals();

} // namespace sonmetra::test
