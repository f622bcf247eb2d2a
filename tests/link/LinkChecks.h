#pragma once

// What the link tests share on top of the link fixture.

#include "link/InstrumentLink.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/MessageService.h"
#include "support/LinkFixture.h"
#include "support/LinkProbe.h"

#include <QString>
#include <QTest>

namespace sonmetra::test {

// The time the instrument has to answer: 91 ticks of 55 ms.
inline constexpr int Timeout = 5005;
// A re-send as the fixture records its status text.
inline const QString RetryStatus = QStringLiteral("status   Communication Error, Re-trying...");

// Enters each message box into the fixture's events as it opens, as "box <title>: port open|closed,
// Connecting shown|hidden", so that a test sees it in order among the link's signals and sees what
// the link had done before the operator is asked. The boxes are still answered and recorded.
class BoxLog
{
public:
    explicit BoxLog(LinkFixture& f)
        : previous(ui::setMessageAnswerer([this, &f](const ui::Message& m) {
              f.events << QStringLiteral("box %1: port %2, Connecting %3")
                              .arg(m.title,
                                   test::probe(f.link).ComPort1->isOpen() ? "open" : "closed",
                                   f.connectingShown ? "shown" : "hidden");
              return previous(m);
          }))
    {
    }
    ~BoxLog() { ui::setMessageAnswerer(previous); }

    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;

private:
    ui::MessageAnswerer previous;
};

// However long the instrument stays silent now, nothing more is sent, signalled or shown: no
// response timer is left running.
inline void expectNothingMore(LinkFixture& f)
{
    const QString sent = f.received();
    const QStringList events = f.events;
    const std::size_t boxes = f.messages->messages().size();
    f.clock.advance(3 * Timeout);
    SimulatorRig::settle();
    QCOMPARE(f.received(), sent);
    QCOMPARE(f.events, events);
    QCOMPARE(f.messages->messages().size(), boxes);
}

} // namespace sonmetra::test
