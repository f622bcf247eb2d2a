#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace sonmetra::ui {

// Seven-segment reading display: six digit positions holding the value with two decimals, right
// aligned, the decimal point small between two digits, flat segments on black. From -999.99 to
// 9999.99 fits (a minus takes a position); a value that does not fit shows a dash in every
// position, never a number cut short, while the text a screen reader gets is the value itself.
class SevenSegment : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(QColor segmentColor READ segmentColor WRITE setSegmentColor)

public:
    static constexpr int Positions = 6;
    static constexpr int Decimals = 2;

    explicit SevenSegment(QWidget* parent = nullptr);

    void setValue(double value);
    // Value and segment colour at once: one repaint, not two.
    void setValue(double value, const QColor& color);
    double value() const;
    // The value as a screen reader reads it: what the segments show, e.g. "12.34", or, when the
    // segments show the overflow sign, the shortest text that reads back as the value, e.g.
    // "3.4e+38" or "-12345.5".
    QString text() const;
    // What the segments show: "12.34", or "------" for a value that does not fit.
    QString segmentText() const;

    // The two texts for a value, as above.
    static QString segmentTextOf(double value);
    static QString valueTextOf(double value);

    void setSegmentColor(const QColor& color);
    QColor segmentColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool takeValue(double value); // false when the display already showed it
    bool takeColor(const QColor& color);

    double shownValue = 0.0;
    QString shownText;
    QString readText;
    QColor segments;
    // Every new reading moves each value of the column one display up, so drawing the polygons
    // anew on each repaint would dominate a live measurement: a character's picture is drawn once
    // per size and colour, kept here, and then only copied.
    QHash<quint64, QPixmap> pictures;
};

} // namespace sonmetra::ui
