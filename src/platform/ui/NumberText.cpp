/*
 * Formats numbers with a point whatever the locale. scientificText trims trailing zeros from the
 * mantissa only; the exponent is kept as it is.
 */
#include "platform/ui/NumberText.h"

namespace sonmetra::ui {

QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString scientificText(double value, int significant)
{
    QString text = QString::number(value, 'e', significant - 1);
    const qsizetype exponent = text.indexOf(QLatin1Char('e'));
    qsizetype end = exponent;
    // Trimming happens only when the mantissa has a point. For example, "3.40e+38" becomes
    // "3.4e+38" and "3.00e+00" becomes "3e+00".
    if (text.left(exponent).contains(QLatin1Char('.'))) {
        while (text[end - 1] == QLatin1Char('0'))
            --end;
        if (text[end - 1] == QLatin1Char('.'))
            --end;
    }
    return text.left(end) + text.mid(exponent);
}

} // namespace sonmetra::ui
