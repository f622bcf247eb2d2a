#include "storage/DataModule.h"

namespace sonmetra {

namespace {

std::vector<db::FieldDef> groupFields()
{
    using db::FieldKind;
    return {
        {QStringLiteral("GID"), FieldKind::Integer, QStringLiteral("序号")},
        {QStringLiteral("Time"), FieldKind::DateTime, QStringLiteral("时间")},
        {QStringLiteral("Sen"), FieldKind::Integer, QStringLiteral("探头")},
        {QStringLiteral("Rem"), FieldKind::Text, QStringLiteral("备注")},
        {QStringLiteral("Vel"), FieldKind::Integer, QString()},
        {QStringLiteral("Mat"), FieldKind::Text, QString()},
    };
}

} // namespace

Tdm::Tdm(QObject* parent)
    : QObject(parent), cnSm(QStringLiteral("Sm.mdb")),
      tblGroup(cnSm, QStringLiteral("group"), groupFields())
{
    setObjectName(QStringLiteral("dm"));
}

} // namespace sonmetra
