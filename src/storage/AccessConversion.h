#pragma once

#include <QString>

class QWidget;

namespace sonmetra::storage {

// The name the Access original at `path` keeps once converted: "Sm-access.mdb" beside "Sm.mdb",
// or "Sm-access-2.mdb" and on when that is taken.
QString accessOriginalName(const QString& path);

// Where SAVE and LOAD meet an Access database at `path`: asks the operator whether to convert it
// and, on Yes, builds a Sonmetra database with its groups under a temporary name beside it
// (through `program`, see runImport), gives the original the name accessOriginalName() chose,
// never replacing anything, and the new database the name `path`. True when `path` is now the
// converted database; on No or any failure everything is as it was (the failure told).
bool offerConversion(QWidget* parent, const QString& path, const QString& program);

} // namespace sonmetra::storage
