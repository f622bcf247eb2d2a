#pragma once

#include <QLabel>

namespace sonmetra::ui {

// The small label beside a paging arrow that shows a reading number: blue, centred, on the
// tooltip colour. The owner gives it its accessible name; screen readers read the number as its
// text.
class IndexLabel : public QLabel
{
    Q_OBJECT

public:
    explicit IndexLabel(QWidget* parent = nullptr);
};

} // namespace sonmetra::ui
