#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Table.h"

#include <QObject>

namespace sonmetra {

// The data module: the shared database connection and the group table over it. Both are idle
// until the Data Management dialog connects and opens them.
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
