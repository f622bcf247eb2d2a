#include "platform/ui/IndexLabel.h"

#include "platform/ui/Accessibility.h"

namespace sonmetra::ui {

IndexLabel::IndexLabel(QWidget* parent) : QLabel(parent)
{
    installAccessibleInterfaces();
    // A number is plain text, so what a screen reader gets is exactly what is shown.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, Qt::blue);
    setPalette(colours);
}

} // namespace sonmetra::ui
