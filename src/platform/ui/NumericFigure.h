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
    void changeEvent(QEvent* event) override;

private:
    void showValue();
    // True when the text fits the box: at once when even its widest characters would, otherwise
    // measured. The figures change with every live reading, and measuring is the slow part.
    bool fits(const QString& text);

    int decimalCount;
    QString unitsText;
    double shownValue = 0.0;
    // The widest character a number is written with, and the units text, in the current font;
    // -1 until measured.
    int widestNumberCharacter = -1;
    int unitsAdvance = 0;
};

} // namespace sonmetra::ui
