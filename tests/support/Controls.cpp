/*
 * Looks up the controls of the program under test by object name, by buddy label or among the
 * top-level windows. Any lookup that finds nothing ends the whole test process through qFatal, so
 * the callers never get a null pointer. segDisplay builds the name "seg<i>" and goes through the
 * typed control() lookup, so a missing or wrongly typed display stops the process too.
 */
#include "support/Controls.h"

#include "platform/ui/SevenSegment.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace sonmetra::test {

QObject* findControl(const QObject& window, const char* name)
{
    // findChild searches every descendant, not only direct children, so the name must be unique
    // within the window.
    QObject* found = window.findChild<QObject*>(QString::fromLatin1(name));
    if (!found)
        qFatal("No control named %s", name);
    return found;
}

QLabel* labelOf(const QWidget& field)
{
    if (const QWidget* parent = field.parentWidget()) {
        // Only the field's siblings under the same parent are searched for the label whose buddy
        // is the field.
        for (QLabel* label : parent->findChildren<QLabel*>()) {
            if (label->buddy() == &field)
                return label;
        }
    }
    qFatal("No label names %s", qPrintable(field.objectName()));
}

QWidget* topLevelWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name))
            return window;
    }
    qFatal("No window named %s", name);
}

ui::SevenSegment* segDisplay(const QObject& window, int i)
{
    const QByteArray name = QByteArrayLiteral("seg") + QByteArray::number(i);
    return control<ui::SevenSegment>(window, name.constData());
}

} // namespace sonmetra::test
