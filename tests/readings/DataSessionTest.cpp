// The data session announces each change that is shown exactly once, by the signal that names it,
// and nothing else: every signal of the session is watched, so a signal added or sent twice shows.

#include "readings/DataSession.h"

#include "support/Records.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

using namespace sonmetra;
using readings::DataSession;

namespace {

using Operation = std::function<void(DataSession&)>;

// Every signal the session declares, each with its spy.
std::map<QByteArray, std::unique_ptr<QSignalSpy>> spyOnEverySignal(DataSession& session)
{
    // Keyed by signal name, so the test can compare each spy against the plain names listed in the
    // data rows.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject& meta = DataSession::staticMetaObject;
    // Starting at methodOffset() skips the methods inherited from QObject, such as destroyed and
    // objectNameChanged, so only the session's own signals are watched.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // Slots and invokable methods are skipped, since only signals can be spied on.
        if (method.methodType() == QMetaMethod::Signal)
            spies[method.name()] = std::make_unique<QSignalSpy>(&session, method);
    }
    // The spies are held through unique_ptr because QSignalSpy is a QObject and so can be neither
    // copied nor moved into the map.
    return spies;
}

// A session holding readings 1, 2, ... `count` mm with the page ending at `pageEnd`.
void fill(DataSession& session, int count, int pageEnd)
{
    // Pages forward until the page end reaches `pageEnd`; the caller then checks PageEnd against
    // `pageEnd`, so a step that overshoots fails there instead of passing unnoticed.
    session.takeLoadedGroup(test::ascendingGroup(count));
    while (session.DataRec().PageEnd < pageEnd)
        session.pageForward();
}

} // namespace

// Registers the std::function type so that QTest can use it as a data column.
Q_DECLARE_METATYPE(Operation)

class TestDataSession : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a session of `count` readings paged to `pageEnd`, one operation on it, and
    // the names of the signals that operation must send, each exactly once.
    void eachOperationAnnouncesWhatChangedOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pageEnd");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArrayList>("signalsSent");

        // Copied into the "limits" row's lambda, so it outlives this function.
        const TLimitState limits{true, 10.5f, 9.5f};
        // Start-up is the only row that expects two different signals.
        QTest::newRow("start-up") << 30 << 10 << Operation([](DataSession& s) { s.startUp(); })
                                  << QByteArrayList{"cleared", "limitsChanged"};
        QTest::newRow("clear") << 30 << 10 << Operation([](DataSession& s) { s.clear(); })
                               << QByteArrayList{"cleared"};
        // An empty list means the operation must send no signal at all.
        QTest::newRow("live readings begin")
            << 30 << 10 << Operation([](DataSession& s) { s.startLiveReadings(); })
            << QByteArrayList{};
        QTest::newRow("a live reading")
            << 30 << 10 << Operation([](DataSession& s) { s.appendLiveReading(12.34f); })
            << QByteArrayList{"readingAppended"};
        QTest::newRow("slots emptied")
            << 30 << 10 << Operation([](DataSession& s) { s.clearFileSlots(); })
            << QByteArrayList{};
        QTest::newRow("a file block") << 30 << 10 << Operation([](DataSession& s) {
            s.storeFileBlock(2, {1.0f, 2.0f});
        }) << QByteArrayList{};
        // Storing a block sends nothing, as the row above shows, so the single dataSetReplaced
        // here must come from taking the slot.
        QTest::newRow("a file taken") << 30 << 10 << Operation([](DataSession& s) {
            s.storeFileBlock(0, {1.0f});
            s.takeFileSlot(1);
        }) << QByteArrayList{"dataSetReplaced"};
        QTest::newRow("a group taken") << 30 << 10 << Operation([](DataSession& s) {
            s.takeLoadedGroup(test::ascendingGroup(5));
        }) << QByteArrayList{"dataSetReplaced"};
        QTest::newRow("save parameters kept") << 30 << 10 << Operation([](DataSession& s) {
            s.keepSaveParameters(5920, 1, QStringLiteral("steel"));
        }) << QByteArrayList{};
        QTest::newRow("limits") << 30 << 10
                                << Operation([limits](DataSession& s) { s.setLimits(limits); })
                                << QByteArrayList{"limitsChanged"};
        QTest::newRow("page back") << 30 << 20 << Operation([](DataSession& s) { s.pageBack(); })
                                   << QByteArrayList{"pageMoved"};
        QTest::newRow("page forward")
            << 30 << 20 << Operation([](DataSession& s) { s.pageForward(); })
            << QByteArrayList{"pageMoved"};
        // These rows cover the edges: paging back from the first page, forward from the last, and
        // back in a set of 7 readings whose only page ends at 7.
        QTest::newRow("back at the first page")
            << 30 << 10 << Operation([](DataSession& s) { s.pageBack(); }) << QByteArrayList{};
        QTest::newRow("forward at the last page")
            << 30 << 30 << Operation([](DataSession& s) { s.pageForward(); }) << QByteArrayList{};
        QTest::newRow("back in a set of one page")
            << 7 << 7 << Operation([](DataSession& s) { s.pageBack(); }) << QByteArrayList{};
    }

    void eachOperationAnnouncesWhatChangedOnce()
    {
        QFETCH(int, count);
        QFETCH(int, pageEnd);
        QFETCH(Operation, operation);
        QFETCH(QByteArrayList, signalsSent);
        DataSession session(6);
        fill(session, count, pageEnd);
        QCOMPARE(session.DataRec().PageEnd, pageEnd);
        // The spies are made after fill(), so signals sent while loading and paging are not
        // counted.
        const auto spies = spyOnEverySignal(session);

        operation(session);

        // Each watched signal must fire as often as its name appears in the row. Unlisted signals
        // must stay at 0, and a listed one sent twice shows up as 2.
        for (const auto& [name, spy] : spies)
            QVERIFY2(spy->count() == int(signalsSent.count(name)),
                     name + " sent " + QByteArray::number(spy->count()) + " times");
        // The first loop only visits real signals, so this loop is what catches a listed name that
        // the session does not declare.
        for (const QByteArray& name : signalsSent)
            QVERIFY2(spies.count(name) == 1, name + " is no signal of the session");
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDataSession)
#include "DataSessionTest.moc"
