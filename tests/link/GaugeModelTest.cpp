// A second gauge model, defined here: three data bytes a reading in thousandths of a millimetre
// and eight stored files. Its readings go through the simulator, the link and the data session
// as the thickness gauge's do, and a block of a file beyond what the link's model stores is a bad
// block, never folded into another file.

#include "support/LinkFixture.h"

#include "gauge-sim/GaugeSimulator.h"
#include "link/InstrumentLink.h"
#include "platform/ui/MessageRecorder.h"
#include "readings/DataSession.h"

#include <QTest>

#include <memory>

using namespace sonmetra;

namespace {

constexpr link::GaugeModel ThreeByteGauge{3, 8, 41, 1000};

QVector<quint32> counting(quint32 from, int count)
{
    QVector<quint32> counts;
    for (int i = 0; i < count; ++i)
        counts.append(from + quint32(i));
    return counts;
}

// A session of the link's gauge, fed as the main window feeds it.
std::unique_ptr<readings::DataSession> sessionFedBy(link::InstrumentLink& link)
{
    auto session = std::make_unique<readings::DataSession>(link.model().storedFiles);
    readings::DataSession* const fed = session.get();
    QObject::connect(&link, &link::InstrumentLink::liveReading, fed,
                     &readings::DataSession::appendLiveReading);
    QObject::connect(&link, &link::InstrumentLink::fileBlock, fed,
                     &readings::DataSession::storeFileBlock);
    return session;
}

} // namespace

class TestGaugeModel : public QObject
{
    Q_OBJECT

private slots:
    void liveReadingsOfThreeBytes()
    {
        test::LinkFixture f(ThreeByteGauge, ThreeByteGauge);
        const auto session = sessionFedBy(*f.link);
        QVERIFY(f.connectInstrument());
        f.gauge->setLiveReadings({12345, ThreeByteGauge.largestCount(), 1});
        f.link->startMeasuring();
        QTRY_COMPARE(session->DataRec().Count, 3);
        QCOMPARE(session->DataRec().Readings[1], 12.345f);
        QCOMPARE(session->DataRec().Readings[2], 16777.215f);
        QCOMPARE(session->DataRec().Readings[3], 0.001f);
    }

    void downloadOfEightFiles()
    {
        test::LinkFixture f(ThreeByteGauge, ThreeByteGauge);
        const auto session = sessionFedBy(*f.link);
        QCOMPARE(session->FileSlots().count(), 8);
        QVERIFY(f.connectInstrument());
        QVector<QVector<quint32>> files(8);
        files[0] = counting(1000, 3);
        files[7] = counting(70000, 50); // two blocks: 41 and 9
        f.gauge->setFiles(files);
        f.events.clear();
        f.link->downloadFiles();
        QTRY_VERIFY(f.events.contains(QStringLiteral("downloadFinished")));
        QCOMPARE(f.events, (QStringList{"fileBlock 0 3", "fileBlock 7 41", "fileBlock 7 9",
                                        "downloadFinished"}));
        const TFileSlots& downloaded = session->FileSlots();
        QCOMPARE(int(downloaded[1].Count), 3);
        QCOMPARE(downloaded[1].Readings[3], 1.002f);
        QCOMPARE(int(downloaded[8].Count), 50);
        QCOMPARE(downloaded[8].Readings[1], 70.0f);
        QCOMPARE(downloaded[8].Readings[50], 70.049f);
        for (int k = 2; k <= 7; ++k)
            QCOMPARE(int(downloaded[k].Count), 0);
    }

    // The thickness gauge's link meets a gauge that sends file 6: the block is asked for again,
    // as a damaged one is, until the download is given up; no slot takes it.
    void fileBeyondTheModelIsABadBlock()
    {
        link::GaugeModel eightFiles = link::ThicknessGauge;
        eightFiles.storedFiles = 8;
        test::LinkFixture f(link::ThicknessGauge, eightFiles);
        const auto session = sessionFedBy(*f.link);
        QVERIFY(f.connectInstrument());
        QVector<QVector<quint32>> files(8);
        files[6] = counting(1234, 5);
        f.gauge->setFiles(files);
        f.events.clear();
        f.link->downloadFiles();
        QTRY_VERIFY(f.events.contains(QStringLiteral("downloadFailed")));
        QCOMPARE(f.received(), QStringLiteral("HFNN"));
        QVERIFY(f.link->isIdle());
        for (int k = 1; k <= session->FileSlots().count(); ++k)
            QCOMPARE(int(session->FileSlots()[k].Count), 0);
        QVERIFY(f.messages->messages().empty());
    }
};

QTEST_MAIN(TestGaugeModel)
#include "GaugeModelTest.moc"
