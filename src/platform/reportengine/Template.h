#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace sonmetra::reportengine {

// Lengths in layout units of 1/91.6256 inch, measured from the paper's top-left corner; a band
// object's top is measured from the top of its band.
inline constexpr double UnitsPerInch = 91.6256;

enum class Band
{
    PageHeader, // at the top margin of every page
    Data,       // once per row of the data source, flowing down the columns
};

struct FontStyle
{
    QString family;
    double pointSize = 10;
    bool bold = false;
};

// A text box. "[Name]" in its text is replaced by the field Name (any letter case), "[PAGE#]" by
// the page number and "[TOTALPAGES]" by the number of pages.
struct TextObject
{
    QString name;
    Band band = Band::PageHeader;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString text;
    FontStyle font;
    bool alignRight = false;
    // A box that widens to its whole text on one line; otherwise the box keeps its width.
    bool growsToText = false;
    // A solid line along the bottom edge of the box, this thick; 0 for none.
    double bottomLine = 0;
};

// A solid horizontal line.
struct LineObject
{
    QString name;
    Band band = Band::PageHeader;
    double left = 0;
    double top = 0;
    double length = 0;
    double thickness = 1;
};

struct Template
{
    QSizeF paper;      // e.g. A4: 758 x 1071
    QMarginsF margins; // left, top, right, bottom
    int columns = 1;
    double pageHeaderHeight = 0;
    double dataBandHeight = 0;
    std::vector<TextObject> texts;
    std::vector<LineObject> lines;
};

// Reads a template from its JSON data file (e.g. a resource path ":/report/thickness.json").
// Throws PlatformError naming the file and what is wrong with it.
Template loadTemplate(const QString& path);

} // namespace sonmetra::reportengine
