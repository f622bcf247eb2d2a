#include "storage/DataModule.h"

#include "storage/groups/GroupStore.h"

namespace sonmetra {

Tdm::Tdm(QObject* parent)
    : QObject(parent), cnSm(QStringLiteral("Sm.mdb")),
      tblGroup(cnSm, QStringLiteral("group"), storage::groupTableFields())
{
    setObjectName(QStringLiteral("dm"));
}

} // namespace sonmetra
