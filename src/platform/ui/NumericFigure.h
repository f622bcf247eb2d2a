#pragma once

#include <QLabel>

#include <functional>

namespace sonmetra::ui {

// A figure of the statistics row: the value with a fixed number of decimals and its units text,
// bold aqua on black, e.g. "12.34 mm". A value whose fixed form is wider than the figure's box is
// shown in scientific notation with as many digits as fit, e.g. "3.4e+38 mm"; a value that is not
// finite shows "overflow" (infinite) or "no value" (not a number), never "inf" or "nan".
class NumericFigure : public QLabel
{
    Q_OBJECT

public:
    NumericFigure(int decimals, const QString& units, QWidget* parent = nullptr);

    void setValue(double value);
    double value() const;

    int decimals() const;
    QString units() const;

    // The text for a value by the rule above, where fits() tells whether a text fits the box.
    static QString textFor(double value, int decimals, const QString& units,
                           const std::function<bool(const QString&)>& fits);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();

    int decimalCount;
    QString unitsText;
    double shownValue = 0.0;
};

} // namespace sonmetra::ui
