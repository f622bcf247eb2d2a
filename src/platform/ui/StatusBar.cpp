/*
 * Plain container widget whose only addition is its accessible interfaces.
 */
#include "platform/ui/StatusBar.h"

#include "platform/ui/Accessibility.h"

namespace sonmetra::ui {

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    installAccessibleInterfaces();
}

} // namespace sonmetra::ui
