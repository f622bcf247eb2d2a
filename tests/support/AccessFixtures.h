#pragma once

// The shared Access files, read from the folder the build was given (ACCESS_FIXTURES), never
// copied into the project.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

namespace sonmetra::test {

inline QString accessFixtures()
{
    return QStringLiteral(ACCESS_FIXTURES);
}

inline bool accessFixturesFound()
{
    return QFile::exists(QDir(accessFixtures()).filePath(QStringLiteral("manifest.json")));
}

} // namespace sonmetra::test

// Ends the test as skipped, naming the folder it looked in, where the shared files are not found.
#define SKIP_WITHOUT_ACCESS_FIXTURES()                                                             \
    do {                                                                                           \
        if (!sonmetra::test::accessFixturesFound())                                                \
            QSKIP(qPrintable(QStringLiteral("the shared Access files were not found in %1")        \
                                 .arg(sonmetra::test::accessFixtures())));                         \
    } while (false)
