#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace sonmetra::ui {

// Values over time: one line per series through its samples, dated on the bottom axis, with an
// optional limit drawn across as a dashed line. Painted afresh at the widget's own scale, so it
// stays sharp on any screen and in any picture taken of it. A screen reader reads every sample
// through the text interface (readOut).
class TrendChart : public QWidget
{
    Q_OBJECT

public:
    struct Sample
    {
        QDate date;
        double value = 0;
    };
    struct Series
    {
        QString name;
        std::vector<Sample> samples; // in date order
    };

    explicit TrendChart(QWidget* parent = nullptr);

    void setSeries(std::vector<Series> series);
    const std::vector<Series>& series() const { return lines; }
    // A limit of `value` named `name`, or none.
    void setLimit(std::optional<double> value, const QString& name);
    std::optional<double> limit() const { return limitValue; }
    // The unit after every value, e.g. "mm".
    void setUnit(const QString& unit);
    // What is said when there is no series, e.g. "No points selected."
    void setEmptyText(const QString& text);

    // Each series with its samples, then the limit: "Point 3: 2016-01-01 10.00 mm, 2020-01-01
    // 9.60 mm. Minimum 7.00 mm."
    QString readOut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Series> lines;
    std::optional<double> limitValue;
    QString limitName;
    QString unit;
    QString emptyText;

    void changed();
};

} // namespace sonmetra::ui
