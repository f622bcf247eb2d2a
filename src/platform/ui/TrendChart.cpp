/*
 * Draws dated series as lines over a value grid, and gives the same data as sentences through
 * readOut. Each setter stores its input and calls changed, which schedules a repaint and, when
 * accessibility is active, announces that the text changed. paintEvent first derives both axis
 * ranges from all samples and the limit, pads them and rounds the value range to whole steps. It
 * then draws the grid and labels, the frame, the limit line, the series lines with their dots and
 * finally the legend, so each later part lies over the earlier ones. The series colours come from
 * one palette by index, so the lines and the legend match.
 */
#include "platform/ui/TrendChart.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/NumberText.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace sonmetra::ui {

namespace {

// Colours told apart also by most colour-blind eyes (Okabe and Ito's set), then repeated.
constexpr std::array<QRgb, 8> Palette = {0x0072B2, 0xE69F00, 0x009E73, 0xCC79A7,
                                         0x56B4E9, 0xD55E00, 0x000000, 0xF0E442};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `parts` pieces.
double niceStep(double span, int parts)
{
    // std::max keeps a zero or negative part count from dividing by zero; paintEvent always passes
    // a span of at least 0.1, because its padding is at least 0.05 on each side.
    const double rough = span / std::max(parts, 1);
    // power is the largest power of ten not above rough: span 2.4 in 5 parts gives rough 0.48 and
    // power 0.1, and the loop then returns 0.5, the first of 0.1, 0.2 and 0.5 that reaches 0.48.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough)
            return factor * power;
    }
    // Reached when rough lies above five times power; for example, rough 0.7 gives power 0.1 and a
    // step of 1.
    return 10.0 * power;
}

struct Range
{
    double low = 0;
    double high = 1;
};

} // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent)
{
    installAccessibleInterfaces();
    // paintEvent fills the whole rectangle with the base colour before anything else, which is
    // what makes the opaque attribute hold.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The chart takes focus by Tab only, never by a click.
    setFocusPolicy(Qt::TabFocus);
}

void TrendChart::setSeries(std::vector<Series> series)
{
    lines = std::move(series);
    changed();
}

void TrendChart::setLimit(std::optional<double> value, const QString& name)
{
    limitValue = value;
    limitName = name;
    changed();
}

void TrendChart::setUnit(const QString& text)
{
    unit = text;
    changed();
}

void TrendChart::setEmptyText(const QString& text)
{
    emptyText = text;
    changed();
}

void TrendChart::changed()
{
    update();
    // The accessibility event is built and sent only while a screen reader or other client is
    // active.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::TextUpdated);
        QAccessible::updateAccessibility(&event);
    }
}

QString TrendChart::readOut() const
{
    // An empty unit adds nothing, not a trailing space.
    const QString withUnit = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    QStringList sentences;
    // emptyText is said only when there is no series at all; a series without samples still gives
    // its name followed by an empty list.
    if (lines.empty() && !emptyText.isEmpty())
        sentences << emptyText;
    for (const Series& line : lines) {
        QStringList samples;
        for (const Sample& sample : line.samples)
            samples << sample.date.toString(Qt::ISODate) + QLatin1Char(' ') +
                           fixedText(sample.value, 2) + withUnit;
        sentences << line.name + QStringLiteral(": ") + samples.join(QStringLiteral(", ")) +
                         QLatin1Char('.');
    }
    if (limitValue)
        sentences << limitName + QLatin1Char(' ') + fixedText(*limitValue, 2) + withUnit +
                         QLatin1Char('.');
    return sentences.join(QLatin1Char(' '));
}

QSize TrendChart::sizeHint() const
{
    // Both size hints scale with the font height, so the chart grows with larger fonts.
    const int em = fontMetrics().height();
    return {em * 22, em * 16};
}

QSize TrendChart::minimumSizeHint() const
{
    const int em = fontMetrics().height();
    return {em * 16, em * 9};
}

void TrendChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const int em = metrics.height();
    const QColor ink = palette().text().color();

    // Everything the axes must take in: every sample and the limit.
    Range days{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    // Both ranges start inverted, from the largest double down to the lowest, so the first sample
    // sets both of their ends.
    Range values = days;
    for (const Series& line : lines) {
        for (const Sample& sample : line.samples) {
            const auto day = double(sample.date.toJulianDay());
            days = {std::min(days.low, day), std::max(days.high, day)};
            values = {std::min(values.low, sample.value), std::max(values.high, sample.value)};
        }
    }
    // The limit widens only the value range; a limit without any sample leaves the day range
    // inverted.
    if (limitValue)
        values = {std::min(values.low, *limitValue), std::max(values.high, *limitValue)};
    // A day range that is still inverted means there is not a single sample, so only emptyText is
    // shown, even when a limit is set.
    if (days.low > days.high) {
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyText);
        return;
    }
    if (values.low > values.high)
        values = {0, 1};
    // A span under 60 days, as with a single sample, widens by 30 days on each side, so xOf never
    // divides by zero.
    if (days.high - days.low < 60)
        days = {days.low - 30, days.high + 30};
    // A 4% margin on each side keeps the first and last dots off the frame.
    const double dayPad = (days.high - days.low) * 0.04;
    days = {days.low - dayPad, days.high + dayPad};
    // The value padding is a tenth of the span, but at least 0.05, so that equal values still get
    // a range to draw in.
    const double valuePad = std::max((values.high - values.low) * 0.1, 0.05);
    // Example: values from 8 to 10 give a padding of 0.2 and a padded span of 2.4, hence a step of
    // 0.5; the range then rounds out to 7.5 and 10.5.
    const double step = niceStep(values.high - values.low + 2 * valuePad, 5);
    values = {std::floor((values.low - valuePad) / step) * step,
              std::ceil((values.high + valuePad) / step) * step};

    // Only the labels at the two ends are measured, and the wider of them sets the left margin.
    const int labelWidth = std::max(metrics.horizontalAdvance(fixedText(values.high, 2)),
                                    metrics.horizontalAdvance(fixedText(values.low, 2)));
    // The margins leave room for the value labels on the left, the legend above and the date
    // labels below.
    const QRectF plot = QRectF(rect()).adjusted(labelWidth + em, em * 2, -em, -em * 2);
    // When the plot would be smaller than one em, only the base fill stays.
    if (plot.width() < em || plot.height() < em)
        return;
    const auto xOf = [&](double day) {
        return plot.left() + (day - days.low) / (days.high - days.low) * plot.width();
    };
    const auto yOf = [&](double value) {
        return plot.bottom() - (value - values.low) / (values.high - values.low) * plot.height();
    };

    // Value axis: grid lines and labels at whole steps.
    QPen grid(palette().mid().color(), 0);
    // The extra half step lets the top grid line through even when repeated addition of the step
    // drifts slightly past values.high.
    for (double v = values.low; v <= values.high + step / 2; v += step) {
        const double y = yOf(v);
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(ink);
        // Each value label is right-aligned in a box ending a third of an em before the plot, and
        // centred vertically on its grid line.
        painter.drawText(QRectF(0, y - em, plot.left() - em / 3.0, 2 * em),
                         Qt::AlignRight | Qt::AlignVCenter, fixedText(v, 2));
    }
    // Time axis: the first of each year, or of each month over a short span, thinned to fit.
    const QDate first = QDate::fromJulianDay(qint64(std::ceil(days.low)));
    const QDate last = QDate::fromJulianDay(qint64(std::floor(days.high)));
    // A span of more than two years gets a tick at each new year; anything shorter gets a tick at
    // each new month.
    const bool byYear = first.daysTo(last) > 2 * 365;
    const QString format = byYear ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM");
    // One slot for a label is the width of the widest form, year and month, plus one em of gap.
    const int labelSpace = metrics.horizontalAdvance(QStringLiteral("0000-00")) + em;
    std::vector<QDate> ticks;
    // The loop starts at the first of the year or month at or before `first` and drops the ticks
    // before `first`, so every tick falls on the start of a month or a year.
    for (QDate tick = byYear ? QDate(first.year(), 1, 1) : QDate(first.year(), first.month(), 1);
         tick <= last; tick = byYear ? tick.addYears(1) : tick.addMonths(1)) {
        if (tick >= first)
            ticks.push_back(tick);
    }
    // Example: 40 ticks with 60 px of label space on a 600 px plot give ceil(4) = 4, so only every
    // fourth tick is drawn.
    const std::size_t every =
        ticks.empty() ? 1
                      : std::max<std::size_t>(
                            1, std::size_t(std::ceil(ticks.size() * labelSpace / plot.width())));
    for (std::size_t i = 0; i < ticks.size(); i += every) {
        const double x = xOf(double(ticks[i].toJulianDay()));
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(ink);
        painter.drawText(QRectF(x - labelSpace / 2.0, plot.bottom() + em / 4.0, labelSpace, em),
                         Qt::AlignHCenter | Qt::AlignTop, ticks[i].toString(format));
    }
    // A pen width of 0 draws a one-pixel line at any scale.
    painter.setPen(QPen(ink, 0));
    painter.drawRect(plot);

    if (limitValue) {
        const double y = yOf(*limitValue);
        // The limit line is always a fixed dark red, whatever the widget's palette.
        QPen dashed(QColor(0xC0, 0, 0), 2, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The limit's label sits just above its line, right-aligned half an em before the right
        // edge of the plot.
        painter.drawText(QRectF(plot.left(), y - em, plot.width() - em / 2.0, em),
                         Qt::AlignRight | Qt::AlignBottom,
                         limitName + QLatin1Char(' ') + fixedText(*limitValue, 2) +
                             (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
    }

    painter.save();
    // The clip reaches 4 px beyond the plot, so dots of radius 3 at its edges are drawn whole.
    painter.setClipRect(plot.adjusted(-4, -4, 4, 4));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Colours repeat after eight series; the legend picks them by the same index.
        const QColor colour = QColor::fromRgb(Palette[i % Palette.size()]);
        QPainterPath path;
        bool started = false;
        for (const Sample& sample : lines[i].samples) {
            const QPointF at(xOf(double(sample.date.toJulianDay())), yOf(sample.value));
            if (started)
                path.lineTo(at);
            else
                path.moveTo(at);
            started = true;
        }
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        // The brush is cleared before drawPath so that the path is not filled, and set here only
        // for the dots.
        painter.setBrush(colour);
        for (const Sample& sample : lines[i].samples)
            painter.drawEllipse(QPointF(xOf(double(sample.date.toJulianDay())), yOf(sample.value)),
                                3.0, 3.0);
    }
    painter.restore();

    // The legend above the plot: as many names as fit, then how many more there are.
    double x = plot.left();
    const double y = em / 2.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QString name = lines[i].name;
        const double width = em + metrics.horizontalAdvance(name) + em;
        // The count covers this series and every series after it.
        const QString more =
            QCoreApplication::translate("sonmetra::ui", "+%1 more").arg(lines.size() - i);
        // Stops once this name together with the "+N more" text would pass the right edge; the
        // last series is still drawn, because no count would follow it.
        if (x + width + metrics.horizontalAdvance(more) > plot.right() && i + 1 < lines.size()) {
            painter.setPen(ink);
            painter.drawText(QRectF(x, y, plot.right() - x, em), Qt::AlignLeft | Qt::AlignVCenter,
                             more);
            break;
        }
        const QColor colour = QColor::fromRgb(Palette[i % Palette.size()]);
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(x, y + em / 2.0), QPointF(x + em * 0.8, y + em / 2.0));
        painter.setPen(ink);
        painter.drawText(QRectF(x + em, y, width - em, em), Qt::AlignLeft | Qt::AlignVCenter, name);
        x += width;
    }
}

} // namespace sonmetra::ui
