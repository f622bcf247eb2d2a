#pragma once

#include <QWidget>

namespace sonmetra::ui {

// The main window's status bar: a plain container that screen readers know as a status bar. Its
// panels are labels and lights the owner places in it.
class StatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);
};

} // namespace sonmetra::ui
