#include "platform/data/localsql/LocalSqlEngine.h"

#include <QRegularExpression>

namespace data::localsql {

bool namesConnections(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral(R"(['"]:[A-Za-z_][A-Za-z0-9_$]*:[A-Za-z_][A-Za-z0-9_$]*['"])"));
    return re.match(sql).hasMatch();
}

ResultSet run(const QString &sql, const QMap<QString, QVariant> &, const QString &, const ConnectionResolver &)
{
    throw LocalSqlError(("Cross-database query not supported yet:\n" + sql).toStdString());
}

}  // namespace data::localsql
