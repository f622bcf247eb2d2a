#pragma once

#include <QWidget>

class QCloseEvent;
class QLabel;
class QToolButton;

namespace sonmetra {

class Tdm;

namespace link {
class InstrumentLink;
struct TCommPacket;
} // namespace link

namespace readings {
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

inline constexpr char MainWindowTitle[] = "Sonmetra  for Ultrasonic Thickness Gauge ----V2.20";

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

// The main window: the shell that joins the link and the readings view. It holds the command row,
// the status bar and the enable/light table, and its command handlers call the link and the view
// in the order the program's commands need.
class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    // The serial service keeps time with `clock`; tests give a virtual one.
    explicit TfrmMain(serial::Clock& clock, QWidget* parent = nullptr);
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    link::InstrumentLink* const link;
    readings::ReadingsView* const view;
    // The data module: the database connection and the group table, idle until LOAD.
    Tdm* const dm;

    // Command row.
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

    void setStatusPanel(int panel, const QString& text);
    QString statusPanel(int panel) const;

    // Program start.
    void FormCreate();
    void InitMainState();

    // The enable/light table: the one place that says which commands each situation enables,
    // disables, lights or relabels.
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

    // The thickness report: the row being formatted (1..Count), the data source's cursor moves
    // and the row text.
    quint16 PrintIndex = 0;
    void spDsFirst();
    void spDsNext();
    void spDsPrior();
    bool ReportGetValue(const QString& name, QString& value) const;

    // What the link hands on.
    void ShowConnected();
    void ShowDisconnected();
    void ShowMeasuring();
    void ShowMeasureStopped();
    void AddLiveReading(const link::TCommPacket& packet);
    void AddFileBlock(const link::TCommPacket& packet);
    void FinishDownload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createCommandRow();
    void createStatusBar();
    void connectHandlers();
    void connectLink();
    // The open port broke: the window ends disconnected, or back before the connection attempt.
    void portFailed(bool wasConnected);
};

} // namespace sonmetra
