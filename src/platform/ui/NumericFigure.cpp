/*
 * Label showing a number with units, bold aqua on black. It falls back to scientific notation with
 * fewer digits until the text fits the label's width. setValue, resizes and font changes all go
 * through showValue. showValue asks textFor for the text, with fits() as the width test, and
 * reports the change for accessibility. fits() caches character widths for the current font, and a
 * font change discards that cache.
 */
#include "platform/ui/NumericFigure.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/NumberText.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace sonmetra::ui {
namespace {

// Digits a single-precision statistic holds, and so the most worth showing.
constexpr int MostSignificantDigits = 7;

} // namespace

NumericFigure::NumericFigure(int decimals, const QString& units, QWidget* parent)
    : QLabel(parent), decimalCount(decimals), unitsText(units)
{
    installAccessibleInterfaces();
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, Qt::black);
    colours.setColor(QPalette::All, QPalette::WindowText, QColor(0x00, 0xFF, 0xFF));
    setPalette(colours);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setValue(0.0);
}

QString NumericFigure::textFor(double value, int decimals, const QString& units,
                               const std::function<bool(const QString&)>& fits)
{
    if (std::isnan(value))
        return QCoreApplication::translate("sonmetra::ui", "no value");
    if (std::isinf(value))
        return QCoreApplication::translate("sonmetra::ui", "overflow");
    const QString fixed = fixedText(value, decimals) + units;
    if (fits(fixed))
        return fixed;
    // Tries seven significant digits down to two and returns the first that fits. One digit is
    // returned even when it does not fit. For example, 3.4e38 with " mm" already gives "3.4e+38
    // mm" at seven digits, since the trailing zeros are trimmed.
    for (int significant = MostSignificantDigits; significant > 1; --significant) {
        const QString text = scientificText(value, significant) + units;
        if (fits(text))
            return text;
    }
    return scientificText(value, 1) + units;
}

void NumericFigure::setValue(double value)
{
    shownValue = value;
    showValue();
}

void NumericFigure::showValue()
{
    const QString before = text();
    setText(textFor(shownValue, decimalCount, unitsText,
                    [this](const QString& candidate) { return fits(candidate); }));
    reportTextChange(this, before, text());
}

bool NumericFigure::fits(const QString& text)
{
    const QFontMetrics metrics = fontMetrics();
    if (widestNumberCharacter < 0) {
        widestNumberCharacter = 0;
        for (const QChar c : QStringLiteral("0123456789.-+e"))
            widestNumberCharacter = std::max(widestNumberCharacter, metrics.horizontalAdvance(c));
        unitsAdvance = metrics.horizontalAdvance(unitsText);
    }
    const int room = contentsRect().width();
    const auto numberLength = static_cast<int>(text.size() - unitsText.size());
    // This is an upper bound: n number characters are never wider than n widest characters plus
    // the units. Only when that bound exceeds the room is the real text measured.
    if (text.endsWith(unitsText) && numberLength * widestNumberCharacter + unitsAdvance <= room)
        return true;
    return metrics.horizontalAdvance(text) <= room;
}

void NumericFigure::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showValue();
}

void NumericFigure::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Marks the cached widths unmeasured, so the next fits() measures them in the new font.
        widestNumberCharacter = -1;
        showValue();
    }
}

double NumericFigure::value() const
{
    return shownValue;
}

int NumericFigure::decimals() const
{
    return decimalCount;
}

QString NumericFigure::units() const
{
    return unitsText;
}

} // namespace sonmetra::ui
