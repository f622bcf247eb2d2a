#include "platform/ui/Accessibility.h"

#include "platform/ui/Arrow.h"
#include "platform/ui/BarChart.h"
#include "platform/ui/IndexLabel.h"
#include "platform/ui/NumericFigure.h"
#include "platform/ui/SevenSegment.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusLight.h"
#include "platform/ui/TrendChart.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <algorithm>

namespace sonmetra::ui {
namespace {

// The arrow's light is not its pressed state as far as the button knows, so it is reported here.
class ArrowAccessible : public QAccessibleWidget
{
public:
    explicit ArrowAccessible(Arrow* arrow) : QAccessibleWidget(arrow, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = arrow()->isLit();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return lightStateText(arrow()->isLit());
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            arrow()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    Arrow* arrow() const { return static_cast<Arrow*>(widget()); }
};

// Displays read out what they show, also when the owner has given them a name of their own. The
// shown text goes out through the text interface as well, because Linux's AT-SPI bridge passes a
// display's text on only from there and never passes the Value text on.
class ShownTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    ShownTextAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return shown();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return shown();
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shown();
        const qsizetype end =
            endOffset < 0 ? all.size() : std::min<qsizetype>(endOffset, all.size());
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, end);
        return all.mid(start, end - start);
    }

    int characterCount() const override { return int(shown().size()); }

    // Read-only: no selection, and the caret stays at the start, where reading begins.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    // No screen place for single characters: a display is read whole, never navigated by pointer.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

    // One run without attributes over the whole text.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString shown() const = 0;
};

class DisplayAccessible : public ShownTextAccessible
{
public:
    explicit DisplayAccessible(QWidget* display)
        : ShownTextAccessible(display, QAccessible::StaticText)
    {
    }

private:
    QString shown() const override { return widget()->property("text").toString(); }
};

// A traffic light says "lit" or "dark" the way a display says its value.
class StatusLightAccessible : public ShownTextAccessible
{
public:
    explicit StatusLightAccessible(StatusLight* light)
        : ShownTextAccessible(light, QAccessible::Indicator)
    {
    }

private:
    QString shown() const override
    {
        return lightStateText(static_cast<StatusLight*>(widget())->isLit());
    }
};

class ChartAccessible : public QAccessibleWidget
{
public:
    explicit ChartAccessible(BarChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        const QString summary = static_cast<BarChart*>(widget())->viewSummary();
        if (t == QAccessible::Value)
            return summary;
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return summary;
        return QAccessibleWidget::text(t);
    }
};

// A trend chart is read sample by sample: its whole read-out is its text, its name the owner's.
class TrendChartAccessible : public ShownTextAccessible
{
public:
    explicit TrendChartAccessible(TrendChart* chart)
        : ShownTextAccessible(chart, QAccessible::Chart)
    {
    }

private:
    QString shown() const override { return static_cast<TrendChart*>(widget())->readOut(); }
};

template <class Widget> bool is(const QString& key, QObject* object)
{
    return key == QLatin1StringView(Widget::staticMetaObject.className()) &&
           qobject_cast<Widget*>(object) != nullptr;
}

// Qt's accessibility cache takes ownership of every interface a factory returns.
QAccessibleInterface* createInterface(const QString& key, QObject* object)
{
    if (is<Arrow>(key, object))
        return new ArrowAccessible(static_cast<Arrow*>(object));
    if (is<StatusLight>(key, object))
        return new StatusLightAccessible(static_cast<StatusLight*>(object));
    if (is<SevenSegment>(key, object) || is<NumericFigure>(key, object) ||
        is<IndexLabel>(key, object))
        return new DisplayAccessible(static_cast<QWidget*>(object));
    if (is<StatusBar>(key, object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (is<BarChart>(key, object))
        return new ChartAccessible(static_cast<BarChart*>(object));
    if (is<TrendChart>(key, object))
        return new TrendChartAccessible(static_cast<TrendChart*>(object));
    return nullptr;
}

} // namespace

QString lightStateText(bool lit)
{
    return lit ? QCoreApplication::translate("sonmetra::ui", "lit")
               : QCoreApplication::translate("sonmetra::ui", "dark");
}

void reportTextChange(QWidget* display, const QString& before, const QString& after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    QAccessibleTextUpdateEvent changed(display, 0, before, after);
    QAccessible::updateAccessibility(&changed);
}

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace sonmetra::ui
