#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <utility>

namespace sonmetra::ui {
namespace {

// An installed answerer lives on the application object, the one object whose life spans every
// box, for as long as it is installed.
class InstalledAnswerer : public QObject
{
public:
    static constexpr char Name[] = "sonmetra-message-answerer";

    explicit InstalledAnswerer(QObject* application) : QObject(application)
    {
        setObjectName(QString::fromLatin1(Name));
    }

    MessageAnswerer answerer;
};

InstalledAnswerer* installedAnswerer()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    return dynamic_cast<InstalledAnswerer*>(application->findChild<QObject*>(
        QString::fromLatin1(InstalledAnswerer::Name), Qt::FindDirectChildrenOnly));
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer showBox(const Message& message)
{
    const bool question = message.buttons == MessageButtons::YesNo;
    // The program's texts break lines with CR LF; the box wants bare line feeds.
    QString shown = message.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(boxIcon(message.icon), message.title, shown,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    if (!question)
        return MessageAnswer::Ok;
    // Closing a question box counts as its No button, as QMessageBox makes No the escape button.
    return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace

MessageAnswer showMessage(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons)
{
    const Message message{text, title, icon, buttons};
    if (const InstalledAnswerer* installed = installedAnswerer())
        return installed->answerer(message);
    return showBox(message);
}

MessageAnswerer setMessageAnswerer(MessageAnswerer answerer)
{
    std::unique_ptr<InstalledAnswerer> installed(installedAnswerer());
    MessageAnswerer previous = installed ? std::move(installed->answerer) : MessageAnswerer();
    if (answerer) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            qFatal("Message boxes can be answered only while the application object exists");
        if (!installed)
            installed = std::make_unique<InstalledAnswerer>(application);
        installed->answerer = std::move(answerer);
        // The application keeps it as its child.
        installed.release();
    }
    return previous;
}

} // namespace sonmetra::ui
