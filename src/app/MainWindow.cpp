/*
 * Builds the main window and keeps its command row in step with the instrument link. The
 * constructor creates the link, then a data session over the link's stored files, then the view
 * over that session. It then lays out eight switch-light commands and a file button, adds a status
 * bar with two text panels and the RX and TX lights, and wires the click handlers and link
 * signals. Every enabling, lighting or relabelling goes through enterSituation, which hands the
 * command table the current situation and whether the data set holds readings. Closing asks the
 * link to shut down, with a short wait for the disconnect to drain.
 */
#include "app/MainWindow.h"

#include "app/ConnectingWindow.h"
#include "link/InstrumentLink.h"
#include "platform/serial/Clock.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusLight.h"
#include "platform/ui/SwitchLight.h"
#include "readings/DataSession.h"
#include "readings/ReadingsView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace sonmetra {

namespace {

constexpr int ClientWidth = 803;
constexpr int ClientHeight = 524;
// Buttons are 36 pixels high, so the row spans 428 to 464, above the status bar, which starts at
// 503.
constexpr int CommandRowTop = 428;
constexpr int CommandButtonWidth = 57;
constexpr int CommandButtonHeight = 36;
constexpr int StatusBarHeight = 21;
// Milliseconds passed to closeForExit, so the disconnect leaves before the port closes.
constexpr int DisconnectDrainMs = 100;

// The member pointer lets one loop both create each button and store it in its own field of
// TfrmMain.
struct CommandButton
{
    ui::SwitchLight* TfrmMain::*member;
    int left;
    const char* name;
    const char* caption;
    const char* hint;
};

// The file button's picture: a small sheet with ruled lines, as a data file is drawn.
QPixmap filePicture()
{
    // Transparent, so only the drawn sheet shows on the auto-raised button.
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    // Five corners with the top right one cut off; the two lines below draw the fold from (18, 2)
    // down to (18, 8) and across to (24, 8).
    const QPointF sheet[] = {{6, 2}, {18, 2}, {24, 8}, {24, 26}, {6, 26}};
    p.drawPolygon(sheet, 5);
    p.drawLine(QPointF(18, 2), QPointF(18, 8));
    p.drawLine(QPointF(18, 8), QPointF(24, 8));
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
    // Three green rules, at y 12, 17 and 22.
    for (int y = 12; y <= 22; y += 5)
        p.drawLine(QPointF(9, y), QPointF(21, y));
    return pixmap;
}

} // namespace

// The session is made from the link's model and the view from the session, so each relies on the
// one before it already existing.
TfrmMain::TfrmMain(serial::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      link(new link::InstrumentLink(clock, this)),
      dataSession(new readings::DataSession(link->model().storedFiles, this)),
      view(new readings::ReadingsView(*dataSession, this)),
      frmComTest(std::make_unique<TfrmComTest>(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setFixedSize(ClientWidth, ClientHeight);
    // The view lays its controls out in the window's own coordinates, above the status bar.
    view->setGeometry(0, 0, ClientWidth, ClientHeight - StatusBarHeight);
    createCommandRow();
    createStatusBar();
    connectHandlers();
    connectLink();
    // This needs commandRow to be filled, which createCommandRow has done. StartUp hides the file
    // button and sets every command's starting state.
    enterSituation(Situation::StartUp);
    FormCreate();
    // Centres the window on the primary screen's available area; without a screen it stays where
    // it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createCommandRow()
{
    // Hints are QT_TR_NOOP markers, so tr translates them here, in TfrmMain's context.
    const auto place = [](QAbstractButton* button, const char* name, const char* hint, int left,
                          int width) {
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tr(hint));
        button->setGeometry(left, CommandRowTop, width, CommandButtonHeight);
    };
    // The left edges step by 63: a 57-pixel button and a 6-pixel gap.
    static constexpr CommandButton CommandButtons[] = {
        {&TfrmMain::btnSave, 10, "btnSave", QT_TR_NOOP("SAVE"), QT_TR_NOOP("Save Current Data")},
        {&TfrmMain::btnDb, 73, "btnDb", QT_TR_NOOP("LOAD"), QT_TR_NOOP("Load data from Database")},
        {&TfrmMain::btnPrint, 136, "btnPrint", QT_TR_NOOP("PRINT"), QT_TR_NOOP("Print Data")},
        {&TfrmMain::btnLimit, 199, "btnLimit", QT_TR_NOOP("LIMIT"), QT_TR_NOOP("Limit Setting")},
        {&TfrmMain::btnClear, 262, "btnClear", QT_TR_NOOP("CLEAR"),
         QT_TR_NOOP("Clear Current Data Cache")},
        {&TfrmMain::btnComm, 325, "btnComm", QT_TR_NOOP("CONN"),
         QT_TR_NOOP("Connect to the Instrument")},
        {&TfrmMain::btnWaitData, 388, "btnWaitData", QT_TR_NOOP("START"),
         QT_TR_NOOP("START MEASUREMENT")},
        {&TfrmMain::btnReadFile, 451, "btnReadFile", QT_TR_NOOP("FILE"),
         QT_TR_NOOP("Download Measurement Data File Stored In The Instrument")},
    };
    // Fills commandRow.commands in the table's column order: SAVE, LOAD, PRINT, LIMIT, CLEAR,
    // CONN, START, FILE. Reordering CommandButtons would shift which table column drives which
    // button.
    std::size_t column = 0;
    for (const CommandButton& b : CommandButtons) {
        auto* button = new ui::SwitchLight(this);
        button->setText(tr(b.caption));
        place(button, b.name, b.hint, b.left, CommandButtonWidth);
        this->*(b.member) = button;
        commandRow.commands[column++] = button;
    }
    btnFiles = new QToolButton(this);
    btnFiles->setAutoRaise(true);
    btnFiles->setIcon(QIcon(filePicture()));
    btnFiles->setIconSize(QSize(28, 28));
    // Placed at 511, three pixels after FILE ends at 508, and 40 pixels wide for the 28-pixel
    // icon.
    place(btnFiles, "btnFiles", QT_TR_NOOP("Display the file downloaded"), 511, 40);
    // The button shows only an icon, so its tooltip also serves as its accessible name.
    btnFiles->setAccessibleName(btnFiles->toolTip());
    commandRow.files = btnFiles;
}

void TfrmMain::createStatusBar()
{
    StatusBar = new ui::StatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setGeometry(0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight);
    QFont font = StatusBar->font();
    font.setPixelSize(11); // the panel widths are fixed; their longest texts must fit
    StatusBar->setFont(font);
    // The panels are plain labels, so a screen reader reads the text they show.
    const auto panel = [this](int left, int width, const char* name) {
        auto* label = new QLabel(StatusBar);
        label->setObjectName(QString::fromLatin1(name));
        // Each panel is inset by one pixel on each side within its width and the bar's height.
        label->setGeometry(left, 1, width - 2, StatusBarHeight - 2);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return label;
    };
    // Panel 0 covers 0 to 148 and panel 1 covers 150 to 648, which leaves room for the lights at
    // 654 and 666.
    statusPanel0 = panel(0, 150, "statusPanel0");
    statusPanel1 = panel(150, 500, "statusPanel1");
    const auto light = [this](int left, const char* name, const char* role) {
        auto* l = new ui::StatusLight(StatusBar);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(tr(role));
        // 10-pixel lights centred vertically in the 21-pixel bar: (21 - 10) / 2 = 5.
        l->setGeometry(left, (StatusBarHeight - 10) / 2, 10, 10);
        return l;
    };
    ApdStatusLight1 = light(654, "ApdStatusLight1", QT_TR_NOOP("RX"));
    ApdStatusLight2 = light(666, "ApdStatusLight2", QT_TR_NOOP("TX"));
}

void TfrmMain::connectHandlers()
{
    // Every click handler runs inside ui::guarded; btnCommClick rethrows into it after resetting
    // the command row.
    const auto onClick = [this](QAbstractButton* button, void (TfrmMain::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                ui::guarded([this, handler] { (this->*handler)(); }));
    };
    const auto onDoubleClick = [this](ui::SwitchLight* button, void (TfrmMain::*handler)()) {
        connect(button, &ui::SwitchLight::doubleClicked, this,
                ui::guarded([this, handler] { (this->*handler)(); }));
    };
    onClick(btnSave, &TfrmMain::btnSaveClick);
    onClick(btnDb, &TfrmMain::btnDbClick);
    onClick(btnPrint, &TfrmMain::btnPrintClick);
    onClick(btnLimit, &TfrmMain::btnLimitClick);
    onClick(btnClear, &TfrmMain::btnClearClick);
    // CLEAR and START also respond to a double click, with the same handler.
    onDoubleClick(btnClear, &TfrmMain::btnClearClick);
    onClick(btnComm, &TfrmMain::btnCommClick);
    onClick(btnWaitData, &TfrmMain::btnWaitDataClick);
    onDoubleClick(btnWaitData, &TfrmMain::btnWaitDataClick);
    onClick(btnReadFile, &TfrmMain::btnReadFileClick);
    onClick(btnFiles, &TfrmMain::btnFilesClick);
}

// The link's signals arrive inside its own guarded packet and timer events, so they need no
// guard of their own.
void TfrmMain::connectLink()
{
    using link::InstrumentLink;
    connect(link, &InstrumentLink::handshakeStarted, this, [this] { frmComTest->showCentred(); });
    // Only hides the window; it lives until the main window is destroyed.
    connect(link, &InstrumentLink::handshakeEnded, frmComTest.get(), &QWidget::hide);
    connect(link, &InstrumentLink::connected, this, &TfrmMain::ShowConnected);
    connect(link, &InstrumentLink::handshakeFailed, this, &TfrmMain::ShowConnectFailed);
    connect(link, &InstrumentLink::disconnected, this, &TfrmMain::ShowDisconnected);
    connect(link, &InstrumentLink::liveReading, this, &TfrmMain::AddLiveReading);
    connect(link, &InstrumentLink::fileBlock, this, &TfrmMain::AddFileBlock);
    connect(link, &InstrumentLink::downloadFinished, this, &TfrmMain::FinishDownload);
    connect(link, &InstrumentLink::downloadFailed, this,
            [this] { enterSituation(Situation::DownloadFailed); });
    connect(link, &InstrumentLink::measurementEnded, this, &TfrmMain::ShowMeasureStopped);
    connect(link, &InstrumentLink::statusText, this,
            [this](const QString& text) { setStatusPanel(1, text); });
    connect(link, &InstrumentLink::commError, this, &TfrmMain::ShowCommError);
    connect(link, &InstrumentLink::portFailed, this, &TfrmMain::portFailed);
    connect(link, &InstrumentLink::failed, this, &ui::showDefaultError);
    // The first flag lights RX (ApdStatusLight1) and the second lights TX (ApdStatusLight2).
    connect(link, &InstrumentLink::lightsChanged, this, [this](bool rx, bool tx) {
        ApdStatusLight1->setLit(rx);
        ApdStatusLight2->setLit(tx);
    });
}

void TfrmMain::enterSituation(Situation situation)
{
    // hasData is read at each call, so IfData cells follow the data set's Count at that moment.
    applySituation(commandRow, situation, dataSession->DataRec().Count > 0);
}

void TfrmMain::setStatusPanel(int panel, const QString& text)
{
    (panel == 0 ? statusPanel0 : statusPanel1)->setText(text);
}

void TfrmMain::FormCreate()
{
    // The data session is started before the title is set; the connection panel starts with its
    // not-connected text.
    InitMainState();
    setWindowTitle(tr(MainWindowTitle));
}

void TfrmMain::InitMainState()
{
    dataSession->startUp();
    setStatusPanel(0, tr("No connect to instrument"));
}

void TfrmMain::FormClose()
{
    // The disconnect leaves the PC before the port closes.
    link->closeForExit(DisconnectDrainMs);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // FormClose runs under ui::runGuarded, and the close is accepted afterwards.
    ui::runGuarded([this] { FormClose(); });
    event->accept();
}

} // namespace sonmetra
