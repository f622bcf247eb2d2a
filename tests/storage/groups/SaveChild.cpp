// save_child DIR: saves a full data set as a new group into DIR/Sm.mdb, again and again, until it
// is killed. It prints "ready" once its data set is filled in, so that the killer's random delays
// fall among the saves rather than into the start of the process.

#include "platform/db/Connection.h"
#include "platform/error/PlatformError.h"
#include "readings/data/DataSet.h"
#include "storage/groups/GroupStore.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/prctl.h>

using namespace sonmetra;

int main(int argc, char* argv[])
{
    // Never outlive the test, even when the test itself dies before it could kill us.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fputs("usage: save_child DIR\n", stderr);
        return 2;
    }
    const auto dataSet = std::make_unique<TDataRec>();
    TDataRec& DataRec = *dataSet;
    for (int k = 1; k <= MaxReadings; ++k)
        DataRec.Readings[k] = static_cast<float>(1000 + k % 500) / 100.0f;
    DataRec.Count = MaxReadings;
    const storage::GroupRow row{.velocity = 5920,
                                .sensor = 1,
                                .material = QStringLiteral("steel"),
                                .time = QDateTime::currentDateTime(),
                                .comments = QStringLiteral("killed at random")};
    std::puts("ready");
    std::fflush(stdout);
    try {
        for (;;) {
            // A connection per save, as each Save dialog makes its own.
            db::Connection connection;
            storage::saveGroup(connection, row, DataRec);
        }
    } catch (const PlatformError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    }
    return 1;
}
