/*
 * These tests check showMessage along its two paths: a real QMessageBox, or a MessageRecorder that
 * takes the box's place while it lives. A recorder logs each Message exactly as given. It answers
 * from a queue of answers first and from its default answer once the queue is empty. Recorders
 * nest: a new one takes messages until it is destroyed, then the one before it answers again. The
 * real-box test arms a zero-delay timer before calling showMessage. The timer fires inside the
 * modal box's event loop, reads what the box shows and clicks the chosen button.
 */
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/MessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace sonmetra::ui;

// The three enums must be registered as metatypes so QTest::addColumn and QFETCH can carry them in
// table columns.
Q_DECLARE_METATYPE(MessageIcon)
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

namespace {

// The text uses "\r\n" line breaks. The recorder keeps them as given, while the real box is
// expected to show plain "\n".
const QString clearQuestion =
    QStringLiteral("You will delete the measure data currently displayed! \r\n\r\nAre you sure?");

} // namespace

class MessagesTest : public QObject
{
    Q_OBJECT

private slots:
    void recorderKeepsEveryMessageAsGiven();
    void recorderAnswersFromItsQueue_data();
    void recorderAnswersFromItsQueue();
    void recorderRestoresThePreviousAnswerer();
    void realBoxShowsTheMessage_data();
    void realBoxShowsTheMessage();
};

void MessagesTest::recorderKeepsEveryMessageAsGiven()
{
    MessageRecorder recorder;
    showMessage(clearQuestion, QStringLiteral("Data Delete"), MessageIcon::Question,
                MessageButtons::YesNo);
    showMessage(QStringLiteral("The Upper limit can/t be smaller than the lower one. Please input "
                               "again."),
                QStringLiteral("ERROR"), MessageIcon::Error);

    // The second call passes no buttons, yet it is recorded with MessageButtons::Ok, so Ok is what
    // showMessage uses when buttons are left out.
    const std::vector<Message> expected{
        {clearQuestion, QStringLiteral("Data Delete"), MessageIcon::Question,
         MessageButtons::YesNo},
        {QStringLiteral("The Upper limit can/t be smaller than the lower one. Please input again."),
         QStringLiteral("ERROR"), MessageIcon::Error, MessageButtons::Ok},
    };
    QVERIFY(recorder.messages() == expected);
}

void MessagesTest::recorderAnswersFromItsQueue_data()
{
    QTest::addColumn<MessageAnswer>("defaultAnswer");
    QTest::addColumn<QList<MessageAnswer>>("queued");
    QTest::addColumn<QList<MessageButtons>>("boxes");
    QTest::addColumn<QList<MessageAnswer>>("answers");

    using A = MessageAnswer;
    using B = MessageButtons;
    // Each row lists a default answer, answers queued ahead of it, the boxes to show in order, and
    // the answers expected back.
    QTest::newRow("default Ok") << A::Ok << QList<A>{} << QList<B>{B::Ok, B::Ok}
                                << QList<A>{A::Ok, A::Ok};
    // A default of Ok given to a Yes/No box comes back as Yes.
    QTest::newRow("default Ok presses Yes on a question")
        << A::Ok << QList<A>{} << QList<B>{B::YesNo} << QList<A>{A::Yes};
    QTest::newRow("default No") << A::No << QList<A>{} << QList<B>{B::YesNo, B::YesNo}
                                << QList<A>{A::No, A::No};
    // Trace: the queued No, Yes, No answer the first three boxes, and the fourth finds the queue
    // empty and gets the default Yes.
    QTest::newRow("queue first, then default") << A::Yes << QList<A>{A::No, A::Yes, A::No}
                                               << QList<B>{B::YesNo, B::YesNo, B::YesNo, B::YesNo}
                                               << QList<A>{A::No, A::Yes, A::No, A::Yes};
    // Trace: the Ok box uses up the first queued No but still returns Ok. The first Yes/No box
    // gets the second No, and the last one falls back to the default Yes.
    QTest::newRow("OK box takes its turn but answers Ok")
        << A::Yes << QList<A>{A::No, A::No} << QList<B>{B::Ok, B::YesNo, B::YesNo}
        << QList<A>{A::Ok, A::No, A::Yes};
}

void MessagesTest::recorderAnswersFromItsQueue()
{
    QFETCH(MessageAnswer, defaultAnswer);
    QFETCH(QList<MessageAnswer>, queued);
    QFETCH(QList<MessageButtons>, boxes);
    QFETCH(QList<MessageAnswer>, answers);

    MessageRecorder recorder(defaultAnswer);
    for (const MessageAnswer answer : queued)
        recorder.queueAnswer(answer);
    QList<MessageAnswer> given;
    for (const MessageButtons buttons : boxes)
        given << showMessage(QStringLiteral("text"), QStringLiteral("title"),
                             MessageIcon::Information, buttons);
    QCOMPARE(given, answers);
    // Every box is recorded, whether its answer came from the queue or from the default.
    QCOMPARE(recorder.messages().size(), std::size_t(boxes.size()));
}

void MessagesTest::recorderRestoresThePreviousAnswerer()
{
    {
        MessageRecorder outer(MessageAnswer::Yes);
        {
            // The inner recorder takes the message, so the outer one records nothing until the
            // inner one is destroyed.
            MessageRecorder inner(MessageAnswer::No);
            QCOMPARE(showMessage(QStringLiteral("inner"), QString(), MessageIcon::Question,
                                 MessageButtons::YesNo),
                     MessageAnswer::No);
            QCOMPARE(outer.messages().size(), std::size_t(0));
        }
        // Once inner is gone, outer answers with its own default and records the message.
        QCOMPARE(showMessage(QStringLiteral("outer"), QString(), MessageIcon::Question,
                             MessageButtons::YesNo),
                 MessageAnswer::Yes);
        QCOMPARE(outer.messages().size(), std::size_t(1));
        QCOMPARE(outer.messages().front().text, QStringLiteral("outer"));
    }
    // With the last recorder gone, real boxes are back.
    QVERIFY(!setMessageAnswerer(nullptr));
}

void MessagesTest::realBoxShowsTheMessage_data()
{
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("press");
    QTest::addColumn<QMessageBox::Icon>("boxIcon");
    QTest::addColumn<MessageAnswer>("answer");

    // Each row maps a MessageIcon to the QMessageBox icon it should produce, and gives the button
    // to click and the answer that click must return.
    QTest::newRow("error") << MessageIcon::Error << MessageButtons::Ok << QMessageBox::Ok
                           << QMessageBox::Critical << MessageAnswer::Ok;
    QTest::newRow("warning") << MessageIcon::Warning << MessageButtons::Ok << QMessageBox::Ok
                             << QMessageBox::Warning << MessageAnswer::Ok;
    QTest::newRow("information") << MessageIcon::Information << MessageButtons::Ok
                                 << QMessageBox::Ok << QMessageBox::Information
                                 << MessageAnswer::Ok;
    QTest::newRow("question, yes")
        << MessageIcon::Question << MessageButtons::YesNo << QMessageBox::Yes
        << QMessageBox::Question << MessageAnswer::Yes;
    QTest::newRow("question, no") << MessageIcon::Question << MessageButtons::YesNo
                                  << QMessageBox::No << QMessageBox::Question << MessageAnswer::No;
}

void MessagesTest::realBoxShowsTheMessage()
{
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(QMessageBox::Icon, boxIcon);
    QFETCH(MessageAnswer, answer);

    QString shownText;
    QString shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // A default-constructed StandardButtons holds no buttons, so a timer that never ran fails the
    // button comparison below.
    QMessageBox::StandardButtons shownButtons;
    // showMessage does not return until the box is answered, so this zero-delay timer fires inside
    // the box's own event loop. By then the box is the active modal widget. A failed QVERIFY here
    // leaves only the lambda.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        shownButtons = box->standardButtons();
        // The click closes the box, and showMessage returns the answer that matches the pressed
        // button.
        box->button(press)->click();
    });

    QCOMPARE(showMessage(clearQuestion, QStringLiteral("Data Delete"), icon, buttons), answer);
    QCOMPARE(
        shownText,
        QStringLiteral("You will delete the measure data currently displayed! \n\nAre you sure?"));
    QCOMPARE(shownTitle, QStringLiteral("Data Delete"));
    QCOMPARE(shownIcon, boxIcon);
    // An Ok box shows only Ok, and a Yes/No box shows exactly Yes and No. The Ok branch is wrapped
    // in StandardButtons so both branches of the conditional have the same type.
    QCOMPARE(shownButtons, buttons == MessageButtons::Ok
                               ? QMessageBox::StandardButtons(QMessageBox::Ok)
                               : QMessageBox::Yes | QMessageBox::No);
}

QTEST_MAIN(MessagesTest)
#include "MessagesTest.moc"
