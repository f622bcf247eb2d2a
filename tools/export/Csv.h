#pragma once

#include "MeasurementFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace sonmetra::exporter {

// CSV as RFC 4180 writes it, in UTF-8: a comma between fields, CR LF after every record, and a
// field that holds a comma, a quote or a line break enclosed in quotes with its quotes doubled.
void appendCsvRecord(QByteArray& csv, const QStringList& fields);

// A stored reading in decimal notation, exactly the number stored and with at least two decimals:
// 12.3 as "12.30", 8.05 as "8.05", 12.345 as "12.345", 7 as "7.00". `place` and `gid` name the
// reading when it holds no number (NULL, a text that is none, an infinity), which throws
// PlatformError.
QString readingText(const QVariant& stored, qint64 gid, int place);

// The group list: ID, Time (ISO 8601), Velocity (m/s), Sensor, Material, Comments, Readings.
QByteArray groupListCsv(const std::vector<GroupSummary>& groups);

// One group's readings: No. and Thickness (mm), numbered from 1 in the order of their numbers.
QByteArray readingsCsv(const std::vector<QVariant>& readings, qint64 gid);

} // namespace sonmetra::exporter
