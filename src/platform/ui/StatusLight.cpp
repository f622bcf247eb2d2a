#include "platform/ui/StatusLight.h"

#include "platform/ui/Accessibility.h"

#include <QPainter>

namespace sonmetra::ui {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent)
{
    installAccessibleInterfaces();
    setFixedSize(10, 10);
}

void StatusLight::setLit(bool on)
{
    if (lit == on)
        return;
    lit = on;
    update();
    // Its state is read as text, so a change goes out as one: the AT-SPI bridge drops a value
    // change of an object without a value interface, with a warning on every blink.
    reportTextChange(this, lightStateText(!lit), lightStateText(lit));
}

bool StatusLight::isLit() const
{
    return lit;
}

QSize StatusLight::sizeHint() const
{
    return {10, 10};
}

void StatusLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fill = lit ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x80, 0x00);
    painter.fillRect(rect(), fill);
    painter.setPen(fill.darker(170));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace sonmetra::ui
