#include "ui/StatusBar.h"

#include "ui/Accessibility.h"

namespace sonmetra::ui {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    installAccessibleInterfaces();
}

} // namespace sonmetra::ui
