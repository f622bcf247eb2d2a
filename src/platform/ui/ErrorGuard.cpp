/*
 * Builds the default error box from the translated application title and the failure text, ending
 * that text with a full stop.
 */
#include "platform/ui/ErrorGuard.h"

#include "platform/ui/MessageService.h"

namespace sonmetra::ui {

QString applicationTitle()
{
    return QCoreApplication::translate("sonmetra::ui", ApplicationTitle);
}

QString defaultErrorText(const QString& failure)
{
    constexpr QChar ChineseFullStop(0x3002);
    // "Disk full" becomes "Disk full."; "Failed!" stays as it is, since '!' sorts before '.'.
    if (!failure.isEmpty() && failure.back() > QLatin1Char('.') &&
        failure.back() != ChineseFullStop)
        return failure + QLatin1Char('.');
    return failure;
}

void showDefaultError(const QString& failure)
{
    showMessage(defaultErrorText(failure), applicationTitle(), MessageIcon::Error);
}

} // namespace sonmetra::ui
