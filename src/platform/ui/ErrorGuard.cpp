#include "platform/ui/ErrorGuard.h"

#include "platform/ui/MessageService.h"

namespace sonmetra::ui {

QString defaultErrorText(const QString& failure)
{
    if (!failure.isEmpty() && failure.back() > QLatin1Char('.'))
        return failure + QLatin1Char('.');
    return failure;
}

void showDefaultError(const QString& failure)
{
    showMessage(defaultErrorText(failure), QString::fromLatin1(ApplicationTitle),
                MessageIcon::Error);
}

} // namespace sonmetra::ui
