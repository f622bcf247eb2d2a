/*
 * Reads a report layout from a JSON file into a Template, checking each key and each value's kind
 * as it reads, then checks the layout as a whole. Node wraps one JSON object together with the
 * words messages use to name it. The readers throw Fault with a message that has no file name, and
 * loadTemplate catches it and throws PlatformError with the shown path in front. templateFault
 * returns the first fault it finds, or an empty string; Report's constructor runs it as well, so a
 * Template built in code meets the same rules.
 */
#include "platform/reportengine/Template.h"

#include "platform/error/PlatformError.h"
#include "platform/reportengine/TemplateCheck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace sonmetra::reportengine {

namespace {

// Thrown inside this file only; loadTemplate puts the file's name in front.
struct Fault
{
    QString text;
};

// One JSON object of the template and how messages name it ("text \"Memo4\"", "the paper").
class Node
{
public:
    // The parameter is moved into the member, so the message must use this->where. A value of any
    // other kind, such as a number where the font should be, throws here.
    Node(const QJsonValue& value, QString where) : where(std::move(where))
    {
        if (!value.isObject())
            throw Fault{QStringLiteral("%1 must be a JSON object").arg(this->where)};
        object = value.toObject();
    }

    // A misspelt optional key would otherwise be ignored without a word.
    void allowOnly(std::initializer_list<const char*> keys) const
    {
        // QJsonObject lists its keys in sorted order, so when several keys are unknown, the one
        // reported is the first in that order.
        for (const QString& key : object.keys()) {
            bool known = false;
            for (const char* allowed : keys)
                known = known || key == QLatin1String(allowed);
            if (!known)
                throw Fault{QStringLiteral("%1 has an unknown key \"%2\"").arg(where, key)};
        }
    }

    // Only a missing key counts as absent. A key present with null is returned, and the kind
    // checks later reject it.
    QJsonValue required(const char* key) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            throw Fault{QStringLiteral("%1 has no \"%2\"").arg(where, QLatin1String(key))};
        return value;
    }

    double number(const char* key) const { return toNumber(key, required(key)); }
    // The fallback is used only when the key is missing. A key that is present but not a number
    // still throws.
    double number(const char* key, double fallback) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isUndefined() ? fallback : toNumber(key, value);
    }

    int wholeNumber(const char* key) const
    {
        const double value = number(key);
        // This rejects fractions (2.5 differs from its floor, 2) and magnitudes an int cannot hold
        // (3e10), so the conversion below stays in range.
        if (value != std::floor(value) || std::abs(value) > std::numeric_limits<int>::max())
            throw wrongKind(key, QStringLiteral("a whole number"));
        return int(value);
    }

    QString string(const char* key) const
    {
        const QJsonValue value = required(key);
        if (!value.isString())
            throw wrongKind(key, QStringLiteral("a text"));
        return value.toString();
    }

    bool boolean(const char* key, bool fallback) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            throw wrongKind(key, QStringLiteral("true or false"));
        return value.toBool();
    }

    // One of two words, read as a choice between them.
    bool choice(const char* key, const char* first, const char* second, bool fallback) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (value == QLatin1String(first))
            return false;
        if (value == QLatin1String(second))
            return true;
        throw wrongKind(
            key,
            QStringLiteral("\"%1\" or \"%2\"").arg(QLatin1String(first), QLatin1String(second)));
    }

    // A missing list reads as empty, so a template without texts or lines is accepted.
    QJsonArray array(const char* key) const
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return {};
        if (!value.isArray())
            throw wrongKind(key, QStringLiteral("a list"));
        return value.toArray();
    }

    const QString& name() const { return where; }

private:
    double toNumber(const char* key, const QJsonValue& value) const
    {
        if (!value.isDouble())
            throw wrongKind(key, QStringLiteral("a number"));
        return value.toDouble();
    }

    // This returns the Fault rather than throwing it, so each caller writes throw, and the
    // compiler sees that those paths end.
    Fault wrongKind(const char* key, const QString& kind) const
    {
        return Fault{
            QStringLiteral("\"%1\" of %2 must be %3").arg(QLatin1String(key), where, kind)};
    }

    QJsonObject object;
    QString where;
};

Band readBand(const Node& node)
{
    // Without "band" the object goes to the page header, and "data" puts it in the data band.
    return node.choice("band", "pageHeader", "data", false) ? Band::Data : Band::PageHeader;
}

// The object's own name, once known, names it in every later message.
QString objectName(const QJsonValue& value, const QString& kind, qsizetype index)
{
    // Until the name is read, messages name the object by its place, as in "texts[3]". A missing,
    // non-text or empty name is reported that way.
    const Node node(value, QStringLiteral("%1s[%2]").arg(kind).arg(index));
    const QString name = node.string("name");
    if (name.isEmpty())
        throw Fault{QStringLiteral("%1 has an empty \"name\"").arg(node.name())};
    return name;
}

TextObject readText(const QJsonValue& value, qsizetype index)
{
    TextObject text;
    text.name = objectName(value, QStringLiteral("text"), index);
    // A second Node over the same value, so that every later message names the object by its own
    // name.
    const Node node(value, QStringLiteral("text \"%1\"").arg(text.name));
    node.allowOnly({"name", "band", "left", "top", "width", "height", "text", "font", "align",
                    "growsToText", "bottomLine"});
    text.band = readBand(node);
    text.left = node.number("left");
    text.top = node.number("top");
    text.width = node.number("width");
    text.height = node.number("height");
    text.text = node.string("text");
    // "font" is required and must be an object. Its messages read "the font of text \"…\"".
    const Node font(node.required("font"), QStringLiteral("the font of ") + node.name());
    font.allowOnly({"family", "size", "bold"});
    text.font.family = font.string("family");
    text.font.pointSize = font.number("size");
    text.font.bold = font.boolean("bold", false);
    text.alignRight = node.choice("align", "left", "right", false);
    text.growsToText = node.boolean("growsToText", false);
    // 0 means no line under the text: Report draws one only when this is above 0.
    text.bottomLine = node.number("bottomLine", 0);
    return text;
}

LineObject readLine(const QJsonValue& value, qsizetype index)
{
    LineObject line;
    line.name = objectName(value, QStringLiteral("line"), index);
    const Node node(value, QStringLiteral("line \"%1\"").arg(line.name));
    node.allowOnly({"name", "band", "left", "top", "length", "thickness"});
    line.band = readBand(node);
    line.left = node.number("left");
    line.top = node.number("top");
    line.length = node.number("length");
    // A line without "thickness" is 1 unit thick.
    line.thickness = node.number("thickness", 1);
    return line;
}

Template readTemplate(const QJsonValue& value)
{
    const Node root(value, QStringLiteral("the template"));
    root.allowOnly({"paper", "margins", "columns", "bands", "texts", "lines"});

    Template layout;
    const Node paper(root.required("paper"), QStringLiteral("the paper"));
    paper.allowOnly({"width", "height"});
    layout.paper = QSizeF(paper.number("width"), paper.number("height"));

    const Node margins(root.required("margins"), QStringLiteral("the margins"));
    margins.allowOnly({"left", "top", "right", "bottom"});
    layout.margins = QMarginsF(margins.number("left"), margins.number("top"),
                               margins.number("right"), margins.number("bottom"));

    layout.columns = root.wholeNumber("columns");

    const Node bands(root.required("bands"), QStringLiteral("the bands"));
    bands.allowOnly({"pageHeader", "data"});
    layout.pageHeaderHeight = bands.number("pageHeader");
    layout.dataBandHeight = bands.number("data");

    const QJsonArray texts = root.array("texts");
    for (qsizetype k = 0; k < texts.size(); ++k)
        layout.texts.push_back(readText(texts[k], k));
    const QJsonArray lines = root.array("lines");
    for (qsizetype k = 0; k < lines.size(); ++k)
        layout.lines.push_back(readLine(lines[k], k));
    return layout;
}

// The parser reports a character offset; people look for a line and a column.
QString lineAndColumn(const QByteArray& data, int offset)
{
    const QByteArray before = data.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

Template loadTemplate(const QString& path)
{
    // Messages show the path with the platform's own separators; the file is still opened by the
    // path as given.
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("The report template %1 cannot be read: %2.")
                                .arg(shown, file.errorString()));
    const QByteArray data = file.readAll();

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw PlatformError(
            QStringLiteral("The report template %1 is not valid JSON: %2 at %3.")
                .arg(shown, parseError.errorString(), lineAndColumn(data, parseError.offset)));
    // Only content faults are caught here. The read and parse errors above are already
    // PlatformError and pass straight out.
    try {
        if (!document.isObject())
            throw Fault{QStringLiteral("the template must be a JSON object")};
        Template layout = readTemplate(document.object());
        // Running the whole-layout check at load time means a template that loads is never refused
        // later by Report's constructor.
        if (const QString fault = templateFault(layout); !fault.isEmpty())
            throw Fault{fault};
        return layout;
    } catch (const Fault& fault) {
        throw PlatformError(
            QStringLiteral("The report template %1 is faulty: %2.").arg(shown, fault.text));
    }
}

QString templateFault(const Template& layout)
{
    // The negated comparisons also reject NaN, which a plain "<= 0" test would let through.
    if (!(layout.paper.width() > 0 && layout.paper.height() > 0))
        return QStringLiteral("the paper must be wider and taller than 0");
    const QMarginsF& m = layout.margins;
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QStringLiteral("a margin is less than 0");
    // For a paper 210 wide with margins of 100 and 110, nothing is left between the margins, so
    // the template is refused.
    if (m.left() + m.right() >= layout.paper.width() ||
        m.top() + m.bottom() >= layout.paper.height())
        return QStringLiteral("the margins leave no room on the paper");
    if (layout.columns < 1)
        return QStringLiteral("the number of columns must be 1 or more");
    // This is the same floored column width that Report::prepare uses. For 210 wide, margins of 10
    // and 10 and 200 columns, floor(0.95) = 0, so it is refused.
    if (std::floor((layout.paper.width() - m.left() - m.right()) / layout.columns) < 1)
        return QStringLiteral("%1 columns do not fit between the margins").arg(layout.columns);
    if (layout.pageHeaderHeight < 0)
        return QStringLiteral("the page header's height is less than 0");
    if (!(layout.dataBandHeight > 0))
        return QStringLiteral("the data band's height must be more than 0");
    // Otherwise no column could ever take a row, and laying out would never end.
    if (m.top() + layout.pageHeaderHeight + layout.dataBandHeight >
        layout.paper.height() - m.bottom())
        return QStringLiteral("a data band %1 high does not fit below the page header")
            .arg(layout.dataBandHeight);

    // Texts and lines share one set of names, so a text and a line cannot have the same name
    // either. sameName records each new name and returns a message only for a repeat.
    QSet<QString> names;
    auto sameName = [&names](const QString& name) {
        if (names.contains(name))
            return QStringLiteral("two objects are named \"%1\"").arg(name);
        names.insert(name);
        return QString();
    };
    for (const TextObject& text : layout.texts) {
        if (QString fault = sameName(text.name); !fault.isEmpty())
            return fault;
        // Width and height may be 0; only negative values are refused.
        if (text.left < 0 || text.top < 0 || text.width < 0 || text.height < 0)
            return QStringLiteral("text \"%1\" has a left, top, width or height less than 0")
                .arg(text.name);
        if (text.font.family.isEmpty())
            return QStringLiteral("text \"%1\" names no font family").arg(text.name);
        if (!(text.font.pointSize > 0))
            return QStringLiteral("the font size of text \"%1\" must be more than 0")
                .arg(text.name);
        if (text.bottomLine < 0)
            return QStringLiteral("the bottom line of text \"%1\" is less than 0 thick")
                .arg(text.name);
    }
    for (const LineObject& line : layout.lines) {
        if (QString fault = sameName(line.name); !fault.isEmpty())
            return fault;
        if (line.left < 0 || line.top < 0 || line.length < 0)
            return QStringLiteral("line \"%1\" has a left, top or length less than 0")
                .arg(line.name);
        // Unlike the other sizes, a thickness of 0 is refused as well.
        if (!(line.thickness > 0))
            return QStringLiteral("line \"%1\" must be more than 0 thick").arg(line.name);
    }
    // An empty string means the layout passed every check.
    return {};
}

} // namespace sonmetra::reportengine
