/*
 * Turns text of millimetre thicknesses into gauge counts line by line, stopping at the first bad
 * line with a PlatformError.
 */
#include "ReadingsFile.h"

#include "link/codec/GaugeModel.h"
#include "platform/error/PlatformError.h"

#include <QFile>

#include <cmath>

namespace sonmetra::sim {

QVector<quint32> parseReadings(const QByteArray& text, const QString& source)
{
    // Always converts with ThicknessGauge, whatever model the simulator plays.
    const link::GaugeModel& gauge = link::ThicknessGauge;
    QVector<quint32> readings;
    int lineNumber = 0;
    // Lines are counted before any are skipped, so an error names the line as it stands in the
    // text; trimmed() also drops the CR of CR LF text.
    for (const QByteArray& raw : text.split('\n')) {
        ++lineNumber;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        bool ok = false;
        const double mm = line.toDouble(&ok);
        const double count = std::round(mm * gauge.countsPerMillimetre);
        // The negated range test also rejects NaN, for which both comparisons are false.
        if (!ok || !(count >= 0.0 && count <= gauge.largestCount()))
            throw PlatformError(QStringLiteral("%1, line %2: \"%3\" is not a thickness from 0.00 "
                                               "to %4 mm")
                                    .arg(source)
                                    .arg(lineNumber)
                                    .arg(QString::fromUtf8(line))
                                    .arg(gauge.largestReading(), 0, 'f', 2));
        readings.append(static_cast<quint32>(count));
    }
    return readings;
}

QVector<quint32> readReadingsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return parseReadings(file.readAll(), path);
}

} // namespace sonmetra::sim
