#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace sonmetra::ui {
class SevenSegment;
}

namespace sonmetra::test {

// The control inside `window` with this object name, found as a screen reader or robot would;
// a test that names a missing control stops.
QObject* findControl(const QObject& window, const char* name);

template <class T> T* control(const QObject& window, const char* name)
{
    auto* found = qobject_cast<T*>(findControl(window, name));
    if (!found)
        qFatal("The control named %s is of another kind", name);
    return found;
}

// The label that names `field` (its buddy), as a screen reader finds the field's name; a field
// without one stops the test.
QLabel* labelOf(const QWidget& field);

// The top-level window with this object name (one that stands over the main window without being
// its child), found as a screen reader finds it; a test that names a missing one stops.
QWidget* topLevelWindow(const char* name);

// Display i (1..10) of the readings column: seg1 is the bottom one.
ui::SevenSegment* segDisplay(const QObject& window, int i);

} // namespace sonmetra::test
