// The prepared pages on paper: the preview window with its print dialog, and PDF files.

#include "platform/reportengine/Report.h"

#include "platform/error/PlatformError.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace sonmetra::reportengine {

namespace {

// The template's paper with no margins: its own margins are part of the layout.
QPageLayout fullPage(const Template& layout)
{
    const bool landscape = layout.paper.width() > layout.paper.height();
    const QSizeF portrait = landscape ? layout.paper.transposed() : layout.paper;
    // A size close to a standard one, such as A4, takes that size and its name.
    const QPageSize size(portrait / UnitsPerInch * 25.4, QPageSize::Millimeter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

QRectF paperOn(const Template& layout, const QPaintDevice& device)
{
    return QRectF(0, 0, layout.paper.width() / UnitsPerInch * device.logicalDpiX(),
                  layout.paper.height() / UnitsPerInch * device.logicalDpiY());
}

bool paintAll(const Report& report, const Template& layout, QPagedPaintDevice& device)
{
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    for (std::size_t k = 0; k < report.pages().size(); ++k) {
        if (k > 0)
            device.newPage();
        report.renderPage(int(k), painter, paperOn(layout, device));
    }
    return true;
}

// The layout is drawn for the template's orientation, so turning the page in the preview would
// only cut it off. The separator before the pair goes with them.
void removeOrientationActions(QPrintPreviewDialog& dialog)
{
    auto* toolBar = dialog.findChild<QToolBar*>();
    if (!toolBar)
        return;
    const QString portrait = QCoreApplication::translate("QPrintPreviewDialog", "Portrait");
    const QString landscape = QCoreApplication::translate("QPrintPreviewDialog", "Landscape");
    const QList<QAction*> actions = toolBar->actions();
    for (qsizetype k = 0; k < actions.size(); ++k) {
        if (actions[k]->text() != portrait && actions[k]->text() != landscape)
            continue;
        if (k > 0 && actions[k - 1]->isSeparator())
            toolBar->removeAction(actions[k - 1]);
        toolBar->removeAction(actions[k]);
    }
}

// The preview closes from its toolbar, beside print and page setup, not only from the window's
// frame.
void addCloseAction(QPrintPreviewDialog& dialog)
{
    auto* toolBar = dialog.findChild<QToolBar*>();
    if (!toolBar)
        return;
    toolBar->addSeparator();
    QAction* close =
        toolBar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogCloseButton),
                           QCoreApplication::translate("sonmetra::reportengine", "Close"));
    close->setObjectName(QStringLiteral("closeAction"));
    close->setToolTip(QCoreApplication::translate("sonmetra::reportengine", "Close the preview"));
    QObject::connect(close, &QAction::triggered, &dialog, &QDialog::reject);
}

// Every page into the writer; false when it could not be painted on.
bool writeAll(const Report& report, const Template& layout, QPdfWriter& writer)
{
    writer.setPageLayout(fullPage(layout));
    writer.setTitle(report.title());
    writer.setCreator(QCoreApplication::applicationName());
    return paintAll(report, layout, writer);
}

} // namespace

void Report::renderPage(int index, QPaintDevice& device) const
{
    QPainter painter(&device);
    if (!painter.isActive())
        throw PlatformError(QCoreApplication::translate("sonmetra::reportengine",
                                                        "The report page cannot be drawn."));
    renderPage(index, painter, paperOn(layout, device));
}

void Report::showPreview(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(fullPage(layout));
    printer.setFullPage(true);
    printer.setDocName(reportTitle);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QCoreApplication::translate("sonmetra::reportengine", "Preview - ") +
                          reportTitle);
    removeOrientationActions(dialog);
    addCloseAction(dialog);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* target) { paintAll(*this, layout, *target); });
    dialog.exec();
}

void Report::writePdf(const QString& fileName) const
{
    QPdfWriter writer(fileName);
    if (!writeAll(*this, layout, writer))
        throw PlatformError(QCoreApplication::translate("sonmetra::reportengine",
                                                        "The PDF file %1 cannot be written.")
                                .arg(QDir::toNativeSeparators(fileName)));
}

void Report::writePdf(QIODevice& device) const
{
    QPdfWriter writer(&device);
    if (!writeAll(*this, layout, writer))
        throw PlatformError(
            QCoreApplication::translate("sonmetra::reportengine", "The PDF cannot be written (%1).")
                .arg(device.errorString()));
}

} // namespace sonmetra::reportengine
