/*
 * Builds the data module; cnSm is declared before tblGroup, so the connection already exists when
 * the table is bound to it.
 */
#include "storage/DataModule.h"

#include "storage/groups/GroupStore.h"

namespace sonmetra {

Tdm::Tdm(QObject* parent)
    : QObject(parent), cnSm(QString::fromLatin1(DatabaseFile)),
      tblGroup(cnSm, QStringLiteral("group"), storage::groupTableFields())
{
    setObjectName(QStringLiteral("dm"));
}

} // namespace sonmetra
