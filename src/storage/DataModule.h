#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Table.h"

#include <QObject>

namespace sonmetra {

// The database file the data module connects to, in the working folder.
inline constexpr char DatabaseFile[] = "Sm.mdb";

// The data module: the database connection and the group table over it, owned by the Data
// Management dialog, which connects and opens them while it is open.
class Tdm : public QObject
{
    Q_OBJECT

public:
    explicit Tdm(QObject* parent = nullptr);

    db::Connection cnSm;
    // [group] with its six declared fields: GID, Time, Sen, Rem, Vel, Mat.
    db::Table tblGroup;
};

} // namespace sonmetra
