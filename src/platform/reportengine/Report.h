#pragma once

#include "platform/reportengine/Template.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
class QPaintDevice;
class QPainter;
class QWidget;

namespace sonmetra::reportengine {

// A data source whose rows the program keeps itself: the engine only moves the cursor and asks
// the field callback for the values of the current row.
struct UserDataSource
{
    int rowCount = 0;
    std::function<void()> first;
    std::function<void()> next;
    std::function<void()> prior;
};

// One object as it stands on a laid-out page: its box in layout units, its final text.
struct PlacedText
{
    QString name;
    QRectF box;
    QString text;
    FontStyle font;
    bool alignRight = false;
    double bottomLine = 0;
};

struct PlacedLine
{
    QString name;
    QRectF box; // the line's extent: left, top, length, thickness
};

struct Page
{
    std::vector<PlacedText> texts;
    std::vector<PlacedLine> lines;
};

// A report over a template: named fields, a user data source, a field callback, laid out in two
// passes so that "[TOTALPAGES]" is known on the first page, rendered onto any paint device.
class Report
{
public:
    // Throws PlatformError when the layout could never place a row (as loadTemplate checks).
    explicit Report(Template layout);

    // Field names match without regard to letter case.
    void setField(const QString& name, const QString& value);
    QString field(const QString& name) const;
    void setTitle(const QString& title) { reportTitle = title; }
    QString title() const { return reportTitle; }
    void setDataSource(UserDataSource source) { rows = std::move(source); }
    // Asked for every field of every data band row, first; returning false leaves the field's set
    // value in place.
    void setValueCallback(std::function<bool(const QString& name, QString& value)> callback)
    {
        valueCallback = std::move(callback);
    }

    // Lays out all pages in two passes. Shows a progress window over `progressParent` (when given)
    // while a large report is prepared; false when the operator cancelled it. A field that is
    // shown but has no value throws PlatformError naming it; either way no pages are left.
    bool prepare(QWidget* progressParent = nullptr);
    const std::vector<Page>& pages() const { return prepared; }

    // Draws page `index` to fill `device` as a page of the template's paper: every coordinate is
    // converted to device units here, and the painter is never scaled.
    void renderPage(int index, QPaintDevice& device) const;
    void renderPage(int index, QPainter& painter, const QRectF& target) const;

    // The modal preview: zoom, print (through the print dialog, whose print-to-file gives a PDF),
    // page setup and close. Caption: "Preview - " and the title.
    void showPreview(QWidget* parent) const;

    // Every page to a PDF file, or a device open for writing, with no window.
    void writePdf(const QString& fileName) const;
    void writePdf(QIODevice& device) const;

private:
    Template layout;
    QHash<QString, QString> fields; // by lower-case name
    QString reportTitle;
    UserDataSource rows;
    std::function<bool(const QString&, QString&)> valueCallback;
    std::vector<Page> prepared;
};

} // namespace sonmetra::reportengine
