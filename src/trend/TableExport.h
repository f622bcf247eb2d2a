#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace sonmetra::trend {

class Trend;

// The table of points under its header as tab-separated text for the clipboard, its rows in
// `order` (point indexes).
QString clipboardTable(const Trend& trend, const std::vector<int>& order);
// The table of points as CSV (RFC 4180, UTF-8, CR LF), in point order: the window's export and
// sonmetra-export give the same bytes.
QByteArray csvTable(const Trend& trend);

} // namespace sonmetra::trend
