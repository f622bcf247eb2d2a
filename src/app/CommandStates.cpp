// The enable/light table of the command row: for each situation, what it changes on each
// command; everything not named stays as it was.

#include "app/CommandStates.h"

#include "platform/ui/SwitchLight.h"

#include <QCoreApplication>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace sonmetra {

namespace {

// Keep leaves the button's enabled state alone. IfData only ever enables, and only when the data
// set has readings; without readings it leaves the state as an earlier situation set it.
enum class Enable : quint8
{
    Keep,
    On,
    Off,
    IfData
};
// Keep leaves the light as it was. Lit and Dark both end in one setLit call, with true for Lit and
// false for Dark.
enum class Light : quint8
{
    Keep,
    Lit,
    Dark
};
// Decides the file button's visibility; Keep leaves it shown or hidden as it was.
enum class Shown : quint8
{
    Keep,
    Show,
    Hide
};

// One cell of the table. Its defaults change nothing, and a null caption or hint leaves the
// button's text or tooltip as it was.
struct Command
{
    Enable enable = Enable::Keep;
    Light light = Light::Keep;
    const char* caption = nullptr;
    const char* hint = nullptr;
};

// A row that omits files gets Keep, so only StartUp and DownloadFinished touch the file button.
struct Row
{
    // The key that applySituation searches for; each Situation needs a row of its own here.
    Situation situation;
    // One change for each command of the row, from left to right.
    std::array<Command, 8> commands;
    Shown files = Shown::Keep;
};

// The named cells the table is written in; a cell given only an Enable keeps its light.
constexpr Command keep{};
constexpr Command on{Enable::On};
constexpr Command off{Enable::Off};
constexpr Command onIfData{Enable::IfData};
constexpr Command onDark{Enable::On, Light::Dark};
constexpr Command offDark{Enable::Off, Light::Dark};
constexpr Command offLit{Enable::Off, Light::Lit};
// The captions and hints are the main window's texts, translated where they are shown.
constexpr Command conn{Enable::On, Light::Dark, QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "CONN"),
                       QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "Connect to the Instrument")};
// While connected, CONN becomes DISCON and is lit, so the same button disconnects.
constexpr Command discon{Enable::On, Light::Lit, QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "DISCON"),
                         QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "Disconnect ")};
constexpr Command startFirst{Enable::Off, Light::Dark,
                             QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START"),
                             QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START MEASUREMENT")};
// Differs from startFirst only in its hint text.
constexpr Command startOff{Enable::Off, Light::Dark,
                           QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START"),
                           QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START MEASURE ")};
// start and stop only relabel the START button. Its enabled state comes from an earlier row, such
// as Connected, which turns it on.
constexpr Command start{Enable::Keep, Light::Keep, QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START"),
                        QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "START MEASURE ")};
constexpr Command stop{Enable::Keep, Light::Keep, QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "STOP"),
                       QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "Stop measurement")};

// clang-format off
constexpr Row Table[] = {
    //                             SAVE    LOAD    PRINT     LIMIT   CLEAR   CONN    START       FILE      file button
    {Situation::StartUp,          {onDark, onDark, offDark,  onDark, onDark, conn,   startFirst, offDark}, Shown::Hide},
    {Situation::Connecting,       {keep,   keep,   keep,     keep,   keep,   off,    keep,       keep}},
    {Situation::ConnectAborted,   {keep,   keep,   keep,     keep,   keep,   onDark, keep,       keep}},
    {Situation::Connected,        {keep,   keep,   keep,     keep,   keep,   discon, on,         on}},
    {Situation::Disconnecting,    {keep,   keep,   keep,     keep,   keep,   off,    off,        off}},
    {Situation::Disconnected,     {on,     on,     onIfData, on,     keep,   conn,   startOff,   off}},
    {Situation::Measuring,        {off,    off,    keep,     off,    keep,   keep,   stop,       off}},
    {Situation::MeasureStopped,   {on,     on,     onIfData, on,     keep,   keep,   start,      on}},
    {Situation::Downloading,      {off,    off,    keep,     off,    keep,   keep,   off,        offLit}},
    {Situation::DownloadFinished, {on,     on,     keep,     on,     keep,   keep,   on,         onDark}, Shown::Show},
    {Situation::DownloadFailed,   {on,     on,     keep,     on,     keep,   keep,   on,         onDark}},
    {Situation::DataSetShown,     {keep,   keep,   on,       keep,   keep,   keep,   keep,       keep}},
};
// clang-format on

void apply(ui::SwitchLight* button, const Command& change, bool hasData)
{
    // Enable and Light are applied separately, so one cell can, for example, disable a button and
    // light it, as offLit does for FILE.
    switch (change.enable) {
    case Enable::Keep:
        break;
    case Enable::On:
        button->setEnabled(true);
        break;
    case Enable::Off:
        button->setEnabled(false);
        break;
    // With no readings nothing happens here: after StartUp sets PRINT offDark, Disconnected leaves
    // it disabled while Count is 0.
    case Enable::IfData:
        if (hasData)
            button->setEnabled(true);
        break;
    }
    if (change.light != Light::Keep)
        button->setLit(change.light == Light::Lit);
    // The same context string as the QT_TRANSLATE_NOOP markers above, so the lookup finds the
    // marked texts.
    if (change.caption)
        button->setText(QCoreApplication::translate("sonmetra::TfrmMain", change.caption));
    if (change.hint)
        button->setToolTip(QCoreApplication::translate("sonmetra::TfrmMain", change.hint));
}

} // namespace

// Looks up the situation's row, then applies it column by column. Every pointer in commandRow must
// be set, because each column's button is dereferenced even for keep cells.
void applySituation(const CommandRow& commandRow, Situation situation, bool hasData)
{
    // A linear search over the dozen rows; it takes the first row with a matching situation.
    const Row* row = std::find_if(std::begin(Table), std::end(Table),
                                  [situation](const Row& r) { return r.situation == situation; });
    // Every Situation value needs a row; debug builds check for one here.
    Q_ASSERT(row != std::end(Table));
    // Both arrays hold eight entries, so column k of the table drives commands[k].
    for (std::size_t column = 0; column < commandRow.commands.size(); ++column)
        apply(commandRow.commands[column], row->commands[column], hasData);
    // Only an explicit Show or Hide touches the file button.
    if (row->files != Shown::Keep)
        commandRow.files->setVisible(row->files == Shown::Show);
}

} // namespace sonmetra
