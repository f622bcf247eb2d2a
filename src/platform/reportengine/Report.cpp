#include "platform/reportengine/Report.h"

#include "platform/error/PlatformError.h"
#include "platform/reportengine/TemplateCheck.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace sonmetra::reportengine {

namespace {

// Above this many rows preparing takes long enough for the operator to want to see it going.
constexpr int ProgressAboveRows = 4000;
// Texts stand this far inside their box: from the aligned side, and from the top.
constexpr double TextInsetSide = 2;
constexpr double TextInsetTop = 1;
// Rows are placed while their bottom is not below the page bottom; the allowance keeps sums of
// fractional band heights from losing a row to rounding.
constexpr double FitAllowance = 1e-6;

void installFontSubstitutes()
{
    static const bool installed = [] {
        const QString cjk = QStringLiteral("WenQuanYi Zen Hei");
        for (const QString& family : {QStringLiteral("黑体"), QStringLiteral("SimHei"),
                                      QStringLiteral("宋体"), QStringLiteral("SimSun")})
            QFont::insertSubstitution(family, cjk);
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    Q_UNUSED(installed);
}

// The style's family and weight, at no size yet.
QFont styledFont(const FontStyle& style)
{
    QFont font(style.family);
    font.setBold(style.bold);
    return font;
}

QFont fontOf(const FontStyle& style, double pointSize)
{
    QFont font = styledFont(style);
    font.setPointSizeF(pointSize);
    return font;
}

// Text widths in layout units. The font is measured at a large whole pixel size and scaled to
// its size in units: at the size itself, advances rounded to whole pixels would add up along a
// line, and a fractional pixel size would be rounded too.
class TextMeasure
{
public:
    explicit TextMeasure(const FontStyle& style)
        : metrics(measuredFont(style)), unitsPerPixel(style.pointSize / 72 * UnitsPerInch / Pixels)
    {
    }

    double width(const QString& text) const
    {
        return metrics.horizontalAdvance(text) * unitsPerPixel;
    }

    // At most this wide, without measuring the text itself.
    double widthAtMost(const QString& text) const
    {
        return double(text.size()) * metrics.maxWidth() * unitsPerPixel;
    }

private:
    static constexpr int Pixels = 1024;

    static QFont measuredFont(const FontStyle& style)
    {
        QFont font = styledFont(style);
        font.setPixelSize(Pixels);
        return font;
    }

    QFontMetricsF metrics;
    double unitsPerPixel;
};

// A text split at its fields: "Page: [PAGE#]" is the literal "Page: " and the page number.
struct Piece
{
    enum class Kind
    {
        Literal,
        Field,
        PageNumber,
        PageCount,
    };
    Kind kind;
    QString text; // the literal, or the field's name as the template writes it
};

Piece::Kind kindOfName(const QString& name)
{
    if (name.compare(QLatin1String("PAGE#"), Qt::CaseInsensitive) == 0)
        return Piece::Kind::PageNumber;
    if (name.compare(QLatin1String("TOTALPAGES"), Qt::CaseInsensitive) == 0)
        return Piece::Kind::PageCount;
    return Piece::Kind::Field;
}

// A field is the innermost "[...]" with something inside; any other bracket is plain text.
std::vector<Piece> splitFields(const QString& text)
{
    std::vector<Piece> pieces;
    QString literal;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), at);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            literal += text.mid(at);
            break;
        }
        const qsizetype innermost = text.lastIndexOf(QLatin1Char('['), close);
        literal += text.mid(at, innermost - at);
        at = close + 1;
        if (close == innermost + 1) {
            literal += QLatin1String("[]");
            continue;
        }
        if (!literal.isEmpty())
            pieces.push_back({Piece::Kind::Literal, std::exchange(literal, {})});
        const QString name = text.mid(innermost + 1, close - innermost - 1);
        pieces.push_back({kindOfName(name), name});
    }
    if (!literal.isEmpty())
        pieces.push_back({Piece::Kind::Literal, literal});
    return pieces;
}

struct TextPlan
{
    const TextObject* object;
    std::vector<Piece> pieces;
    std::optional<TextMeasure> measure; // for boxes that grow to their text, and rows' texts
    double room = 0;                    // a row's text: the widest it is set at its own size
    double firstColumnRoom = 0;         // the same in the first column
};

// Everything a pass needs, worked out once per prepare.
struct Flow
{
    const Template& layout;
    const QHash<QString, QString>& fields;
    const UserDataSource& rows;
    const std::function<bool(const QString&, QString&)>& valueCallback;
    QProgressDialog* progress;
    std::vector<TextPlan> headerTexts;
    std::vector<TextPlan> dataTexts;
    std::vector<const LineObject*> headerLines;
    std::vector<const LineObject*> dataLines;
    double dataTop;
    double pageBottom;
    double columnWidth;
};

QString setField(const Flow& flow, const QString& name, const QString& objectName)
{
    const auto found = flow.fields.constFind(name.toLower());
    if (found == flow.fields.constEnd())
        throw PlatformError(QCoreApplication::translate(
                                "sonmetra::reportengine",
                                "The report text %1 shows the field \"%2\", which has no value.")
                                .arg(objectName, name));
    return *found;
}

QString rowValue(const Flow& flow, const QString& name, const QString& objectName)
{
    QString value;
    if (flow.valueCallback && flow.valueCallback(name, value))
        return value;
    return setField(flow, name, objectName);
}

TextPlan planText(const TextObject& object)
{
    TextPlan plan{&object, splitFields(object.text), std::nullopt};
    if (object.growsToText)
        plan.measure.emplace(object.font);
    return plan;
}

// A text of the rows may run past its box into the gap beside it, but never into the column
// beside it: its column's width less its place in the column and the insets. In the first
// column it keeps to the inner half of the margin, where a printer still prints. A value the
// program never expected (a reading of forty digits) is set smaller to stay there.
TextPlan planRowText(const TextObject& object, double columnWidth, double leftMargin)
{
    TextPlan plan = planText(object);
    plan.room = columnWidth - (object.left - leftMargin) - 2 * TextInsetSide;
    // Right-aligned, it runs out to the left, in the first column into the margin.
    const double toHalfMargin = object.left + object.width - TextInsetSide - leftMargin / 2;
    plan.firstColumnRoom = object.alignRight ? std::min(plan.room, toHalfMargin) : plan.room;
    if (!plan.measure)
        plan.measure.emplace(object.font);
    return plan;
}

// The header's fields keep their values through a prepare, so they are filled in once.
TextPlan planHeaderText(const Flow& flow, const TextObject& object)
{
    TextPlan plan = planText(object);
    for (Piece& piece : plan.pieces) {
        if (piece.kind == Piece::Kind::Field)
            piece = {Piece::Kind::Literal, setField(flow, piece.text, object.name)};
    }
    return plan;
}

PlacedText place(const TextPlan& plan, QString text, QPointF topLeft, bool firstColumn = false)
{
    const TextObject& object = *plan.object;
    double width = object.width;
    FontStyle font = object.font;
    if (object.growsToText)
        width = std::max(width, plan.measure->width(text) + 2 * TextInsetSide);
    const double room = firstColumn ? plan.firstColumnRoom : plan.room;
    if (room > 0 && plan.measure->widthAtMost(text) > room) {
        const double textWidth = plan.measure->width(text);
        if (textWidth > room)
            font.pointSize *= room / textWidth;
    }
    return {object.name,       QRectF(topLeft, QSizeF(width, object.height)),
            std::move(text),   font,
            object.alignRight, object.bottomLine};
}

PlacedLine place(const LineObject& line, QPointF topLeft)
{
    return {line.name, QRectF(topLeft, QSizeF(line.length, line.thickness))};
}

Page headerPage(const Flow& flow, int pageNumber, int totalPages)
{
    Page page;
    const double top = flow.layout.margins.top();
    for (const TextPlan& plan : flow.headerTexts) {
        QString text;
        for (const Piece& piece : plan.pieces) {
            if (piece.kind == Piece::Kind::PageNumber)
                text += QString::number(pageNumber);
            else if (piece.kind == Piece::Kind::PageCount)
                text += QString::number(totalPages);
            else
                text += piece.text;
        }
        page.texts.push_back(
            place(plan, std::move(text), QPointF(plan.object->left, top + plan.object->top)));
    }
    for (const LineObject* line : flow.headerLines)
        page.lines.push_back(place(*line, QPointF(line->left, top + line->top)));
    return page;
}

// One band of the current row. Without `page` (the counting pass) the values are still asked
// for, so the program sees the same calls in both passes.
void placeRow(const Flow& flow, Page* page, QPointF origin, int pageNumber, int totalPages)
{
    for (const TextPlan& plan : flow.dataTexts) {
        QString text;
        for (const Piece& piece : plan.pieces) {
            switch (piece.kind) {
            case Piece::Kind::Literal:
                text += piece.text;
                break;
            case Piece::Kind::Field:
                text += rowValue(flow, piece.text, plan.object->name);
                break;
            case Piece::Kind::PageNumber:
                text += QString::number(pageNumber);
                break;
            case Piece::Kind::PageCount:
                text += QString::number(totalPages);
                break;
            }
        }
        if (page)
            page->texts.push_back(place(plan, std::move(text),
                                        origin + QPointF(plan.object->left, plan.object->top),
                                        origin.x() == 0));
    }
    if (page) {
        for (const LineObject* line : flow.dataLines)
            page->lines.push_back(place(*line, origin + QPointF(line->left, line->top)));
    }
}

// Tells the operator how far preparing has come; false once they have cancelled.
bool reportProgress(const Flow& flow, int rowsDone, const QString& label)
{
    if (!flow.progress)
        return true;
    flow.progress->setLabelText(label);
    flow.progress->setValue(rowsDone);
    return !flow.progress->wasCanceled();
}

// One walk over every row: the cursor goes to the first row and then to each next one, never
// past the last. Returns the number of pages, or nothing when the operator cancelled. With
// `pages` it lays them out, knowing `totalPages` from the walk before.
std::optional<int> walkRows(const Flow& flow, std::vector<Page>* pages, int totalPages)
{
    const Template& layout = flow.layout;
    const int rowCount = flow.rows.rowCount;
    const int progressBase = pages ? rowCount : 0;
    int pageNumber = 0;
    auto startPage = [&](int rowsDone) {
        ++pageNumber;
        if (pages)
            pages->push_back(headerPage(flow, pageNumber, totalPages));
        const QString label =
            pages ? QCoreApplication::translate("sonmetra::reportengine", "Preparing page %1 of %2")
                        .arg(pageNumber)
                        .arg(totalPages)
                  : QCoreApplication::translate("sonmetra::reportengine", "Counting pages: %1")
                        .arg(pageNumber);
        return reportProgress(flow, progressBase + rowsDone, label);
    };

    if (!startPage(0))
        return std::nullopt;
    int column = 0;
    double y = flow.dataTop;
    if (rowCount > 0 && flow.rows.first)
        flow.rows.first();
    for (int row = 1; row <= rowCount; ++row) {
        if (row > 1 && flow.rows.next)
            flow.rows.next();
        if (y + layout.dataBandHeight > flow.pageBottom + FitAllowance) {
            y = flow.dataTop;
            if (++column == layout.columns) {
                column = 0;
                if (!startPage(row - 1))
                    return std::nullopt;
            }
        }
        placeRow(flow, pages ? &pages->back() : nullptr, QPointF(column * flow.columnWidth, y),
                 pageNumber, totalPages);
        y += layout.dataBandHeight;
    }
    return pageNumber;
}

} // namespace

Report::Report(Template layout) : layout(std::move(layout))
{
    if (const QString fault = templateFault(this->layout); !fault.isEmpty())
        throw PlatformError(QCoreApplication::translate("sonmetra::reportengine",
                                                        "The report layout is faulty: %1.")
                                .arg(fault));
    installFontSubstitutes();
}

void Report::setField(const QString& name, const QString& value)
{
    fields.insert(name.toLower(), value);
}

QString Report::field(const QString& name) const
{
    return fields.value(name.toLower());
}

bool Report::prepare(QWidget* progressParent)
{
    prepared.clear();
    std::optional<QProgressDialog> progress;
    if (progressParent && rows.rowCount > ProgressAboveRows) {
        progress.emplace(progressParent);
        progress->setWindowTitle(reportTitle);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoReset(false);
        progress->setRange(0, 2 * rows.rowCount);
    }

    const QMarginsF& margins = layout.margins;
    Flow flow{
        layout,
        fields,
        rows,
        valueCallback,
        progress ? &*progress : nullptr,
        {},
        {},
        {},
        {},
        margins.top() + layout.pageHeaderHeight,
        layout.paper.height() - margins.bottom(),
        std::floor((layout.paper.width() - margins.left() - margins.right()) / layout.columns)};
    for (const TextObject& text : layout.texts) {
        if (text.band == Band::PageHeader)
            flow.headerTexts.push_back(planHeaderText(flow, text));
        else
            flow.dataTexts.push_back(planRowText(text, flow.columnWidth, margins.left()));
    }
    for (const LineObject& line : layout.lines)
        (line.band == Band::PageHeader ? flow.headerLines : flow.dataLines).push_back(&line);

    const std::optional<int> totalPages = walkRows(flow, nullptr, 0);
    if (!totalPages)
        return false;
    std::vector<Page> pages;
    pages.reserve(*totalPages);
    if (!walkRows(flow, &pages, *totalPages))
        return false;
    prepared = std::move(pages);
    return true;
}

void Report::renderPage(int index, QPainter& painter, const QRectF& target) const
{
    const Page& page = prepared.at(std::size_t(index));
    const double sx = target.width() / layout.paper.width();
    const double sy = target.height() / layout.paper.height();
    auto onTarget = [&](const QRectF& box) {
        return QRectF(target.left() + box.left() * sx, target.top() + box.top() * sy,
                      box.width() * sx, box.height() * sy);
    };
    // Fonts are sized for the device's own resolution: a font the painter had to scale would
    // come out the wrong size.
    const double pointScale = sy * UnitsPerInch / painter.device()->logicalDpiY();

    painter.save();
    // A line one unit thick is under a pixel in a zoomed-out preview: drawn without smoothing it
    // would come and go from row to row.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const PlacedLine& line : page.lines)
        painter.fillRect(onTarget(line.box), Qt::black);
    for (const PlacedText& text : page.texts) {
        painter.setFont(fontOf(text.font, text.font.pointSize * pointScale));
        const QRectF inside = text.box.adjusted(text.alignRight ? 0 : TextInsetSide, TextInsetTop,
                                                text.alignRight ? -TextInsetSide : 0, 0);
        const int flags = Qt::AlignTop | (text.alignRight ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::TextSingleLine | Qt::TextDontClip;
        painter.drawText(onTarget(inside), flags, text.text);
        if (text.bottomLine > 0) {
            const QRectF& box = text.box;
            painter.fillRect(onTarget(QRectF(box.left(), box.bottom() - text.bottomLine,
                                             box.width(), text.bottomLine)),
                             Qt::black);
        }
    }
    painter.restore();
}

} // namespace sonmetra::reportengine
