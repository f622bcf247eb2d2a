#pragma once

#include "app/CommandStates.h"
#include "trend/data/Survey.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class QCloseEvent;
class QLabel;
class QToolButton;

namespace sonmetra {

class TfrmComTest;

namespace link {
class InstrumentLink;
} // namespace link

namespace readings {
class DataSession;
class ReadingsView;
} // namespace readings

namespace serial {
class Clock;
} // namespace serial

namespace ui {
class StatusBar;
class StatusLight;
class SwitchLight;
} // namespace ui

inline constexpr char MainWindowTitle[] =
    QT_TRANSLATE_NOOP("sonmetra::TfrmMain", "Sonmetra  for Ultrasonic Thickness Gauge ----V2.20");

// The main window: the shell that joins the link, the data session and the readings view. It
// holds the command row, the status bar and the enable/light table; its command handlers call a
// verb of the link or an operation of the session, open a dialog and hand its result on.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    // The serial service keeps time with `clock`, which outlives the window: the program's real
    // clock, or a test's virtual one.
    explicit TfrmMain(serial::Clock& clock, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The readings of this run, for whoever must read them.
    const readings::DataSession& session() const { return *dataSession; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Program start.
    void FormCreate();
    void InitMainState();

    // Applies the situation's row of the enable/light table to the command row.
    void enterSituation(Situation situation);

    // Commands.
    void btnSaveClick();
    void btnDbClick();
    void btnPrintClick();
    void btnLimitClick();
    void btnClearClick();
    void btnCommClick();
    void btnWaitDataClick();
    void btnReadFileClick();
    void btnFilesClick();

    void FormClose();

    void createCommandRow();
    void createStatusBar();
    void connectHandlers();
    void connectLink();
    void setStatusPanel(int panel, const QString& text);

    // What the link hands on.
    void ShowConnected();
    void ShowDisconnected();
    void ShowConnectFailed(const QString& text);
    void ShowMeasuring();
    void ShowMeasureStopped();
    void AddLiveReading(float millimetres);
    void AddFileBlock(int file, const QList<float>& millimetres);
    void FinishDownload();
    void ShowCommError(const QString& text);
    // The open port broke: the window ends disconnected, or back before the connection attempt.
    void portFailed(bool wasConnected);
    // Data Management's Trend: the surveys' trend in the Trend window over `over`.
    void showTrend(const std::vector<trend::Survey>& surveys, QWidget* over);

    link::InstrumentLink* const link;
    // Made after the link: it keeps a file slot for each file of the link's gauge.
    readings::DataSession* const dataSession;
    readings::ReadingsView* const view;
    // Shown while the link's handshake runs; a top-level window of its own over this one.
    const std::unique_ptr<TfrmComTest> frmComTest;
    // The Trend window's inputs as the operator last left them, for the next trend.
    trend::Inputs trendInputs;

    // The eight commands from left to right and the file button, as the enable/light table sees
    // them.
    CommandRow commandRow;
    ui::SwitchLight* btnSave = nullptr;
    ui::SwitchLight* btnDb = nullptr;
    ui::SwitchLight* btnPrint = nullptr;
    ui::SwitchLight* btnLimit = nullptr;
    ui::SwitchLight* btnClear = nullptr;
    ui::SwitchLight* btnComm = nullptr;
    ui::SwitchLight* btnWaitData = nullptr;
    ui::SwitchLight* btnReadFile = nullptr;
    QToolButton* btnFiles = nullptr;

    // Status bar: panel 0 the connection, panel 1 the running activity, panel 2 the lights.
    ui::StatusBar* StatusBar = nullptr;
    QLabel* statusPanel0 = nullptr;
    QLabel* statusPanel1 = nullptr;
    ui::StatusLight* ApdStatusLight1 = nullptr; // RX
    ui::StatusLight* ApdStatusLight2 = nullptr; // TX
};

} // namespace sonmetra
