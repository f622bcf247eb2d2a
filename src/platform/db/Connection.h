#pragma once

#include <QSqlDatabase>
#include <QString>

namespace sonmetra::db {

// How a connection holds the file while it is connected.
enum class Access
{
    // Read and written, and held exclusively: no other connection, in this program or another,
    // can open the file meanwhile.
    Exclusive,
    // Only read, never written, created or given a journal: the connection sees the file as it
    // stood when it connected, and writers wait until it disconnects. A file another connection
    // holds exclusively fails the connect as "in use".
    ReadOnly,
};

// Whether the file at `path` is a Microsoft Access database (Jet or ACE), by its header: the
// measurement database of old, which Sonmetra converts but never opens as its own.
bool isAccessDatabase(const QString& path);

// A connection to the measurement database file. SQLite would create a missing file and open any
// file without complaint, so connecting first checks that the file exists and is an SQLite
// database, and "connected" means the lock of its access was taken.
class Connection
{
public:
    // `fileName` is resolved against the current working directory when connecting.
    explicit Connection(QString fileName = QStringLiteral("Sm.mdb"),
                        Access access = Access::Exclusive);
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Throws PlatformError with a text the operator can act on: the file is missing, is an Access
    // (Jet) file, is empty or is no database at all, or is held by another program. A file that
    // fails is left exactly as it was. Does nothing when already connected.
    void connect();
    // Drops the connection and with it the lock. Does nothing when not connected.
    void disconnect();
    bool isConnected() const;

    QString fileName() const { return file; }
    // The open database, for queries and tables over this connection.
    QSqlDatabase database() const;

    // One transaction: everything executed between begin and commit is in the file whole or not
    // at all. Rolling back without a transaction does nothing.
    void begin();
    void commit();
    void rollback();
    // Ends the transaction without keeping anything. The engine may fail to roll back (it may
    // have ended the transaction itself); closing the connection then undoes what is left. Gives
    // the engine's message when rolling back failed, else the empty text.
    QString abandonTransaction();

private:
    QString file;
    Access access;
    QString name;               // the connection's name among Qt's connections, unique per object
    bool inTransaction = false; // the engine can roll back only an open transaction
};

} // namespace sonmetra::db
