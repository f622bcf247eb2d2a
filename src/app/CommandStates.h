#pragma once

#include <array>

class QToolButton;

namespace sonmetra {

namespace ui {
class SwitchLight;
} // namespace ui

// The situations of the command row; each has one row in the enable/light table.
enum class Situation
{
    StartUp,
    Connecting,
    ConnectAborted,
    Connected,
    Disconnecting,
    Disconnected,
    Measuring,
    MeasureStopped,
    Downloading,
    DownloadFinished,
    DownloadFailed,
    DataSetShown,
};

// The controls the enable/light table sets: the eight commands from left to right, as the table
// has its columns, and the file button.
struct CommandRow
{
    std::array<ui::SwitchLight*, 8> commands{};
    QToolButton* files = nullptr;
};

// The enable/light table: the one place that says which commands each situation enables,
// disables, lights or relabels. PRINT comes on only where the table allows it and `hasData`.
void applySituation(const CommandRow& row, Situation situation, bool hasData);

} // namespace sonmetra
