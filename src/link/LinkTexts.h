/*
 * Holds the link's operator texts as plain char arrays marked for translation, so they can be
 * compile-time constants, and turns one into a QString in the current language only when text() is
 * called.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The link's texts to the operator, in English as source texts; text() gives them in the
// program's language.
namespace sonmetra::linktext {

// Every entry uses the context "sonmetra::linktext", the same one text() looks up in; a text
// marked under any other context would never find its translation.
inline constexpr char CommErrorTitle[] = QT_TRANSLATE_NOOP("sonmetra::linktext", "Comm Error");
inline constexpr char PortNotOpen[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "Comm port Error.\r\nPlease reset it.");
inline constexpr char CannotEncode[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "Comm module Error.");
inline constexpr char Busy[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "Last Comm task does not over.\r\nPlease waiting.");
inline constexpr char RemoteError[] = QT_TRANSLATE_NOOP(
    "sonmetra::linktext", "Communication ERROR with remote device.\r\nPlease check.");
inline constexpr char Retrying[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "  Communication Error, Re-trying...");
inline constexpr char NoInstrument[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "No instrument detected at the specified port");
inline constexpr char ConnectionFailedTitle[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "Connection failed");
inline constexpr char NoFreePort[] =
    QT_TRANSLATE_NOOP("sonmetra::linktext", "Can not find any available com port.");
// %1 stays in the text through translation, so the caller fills in the number afterwards and a
// translator may move it.
inline constexpr char Connected[] = QT_TRANSLATE_NOOP("sonmetra::linktext", "  COM%1 Connected!");
inline constexpr char NotConnected[] = QT_TRANSLATE_NOOP("sonmetra::linktext", "not connected");
inline constexpr char Disconnecting[] = QT_TRANSLATE_NOOP("sonmetra::linktext", "Disconnecting...");

inline QString text(const char* source)
{
    // With no translation loaded for this source, translate() returns the source text, so the
    // English shows.
    return QCoreApplication::translate("sonmetra::linktext", source);
}

} // namespace sonmetra::linktext
