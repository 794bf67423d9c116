// Scratch databases filled alike for the local engine's tests, and their resolvers.

#include "LocalSqlFixture.h"

#include "db/SchemaScripts.h"
#include "db/ScratchDatabases.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace localsql_test {

namespace {

// The application script, then the stock script's statements on tables the
// application script does not create.
QString combinedDdl()
{
    const QString app = db::schemaDdl(QStringLiteral("POSAPP"));
    // Names are held in upper case, since unquoted names ignore case in Firebird and the two
    // scripts may spell them differently.
    QSet<QString> appTables;
    static const QRegularExpression table(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression onTable(QStringLiteral(R"(\bON\s+(\w+))"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &st : db::splitStatements(app))
        if (auto m = table.match(st); m.hasMatch())
            appTables.insert(m.captured(1).toUpper());
    QStringList stk;
    for (const QString &st : db::splitStatements(db::schemaDdl(QStringLiteral("POSSTK")))) {
        // For a table that both scripts create, the application's definition stands and the stock
        // one is dropped; a second CREATE TABLE would fail.
        if (auto m = table.match(st); m.hasMatch() && appTables.contains(m.captured(1).toUpper()))
            continue;
        // An index goes with its table: CREATE INDEX X ON MAS_STOCK is dropped if the application
        // script creates MAS_STOCK.
        if (st.contains(QLatin1String("INDEX"), Qt::CaseInsensitive))
            if (auto m = onTable.match(st); m.hasMatch() && appTables.contains(m.captured(1).toUpper()))
                continue;
        if (st.startsWith(QLatin1String("CREATE DOMAIN"), Qt::CaseInsensitive))
            continue;  // both scripts declare the same domains
        stk << st + u';';
    }
    return app + u'\n' + stk.join(u'\n');
}

QSqlDatabase openNamed(const QString &name, const QString &path)
{
    // A name already registered keeps its connection and the path is ignored, so a name must not
    // be reused for another file.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    return db::openFirebird(name, path);
}

// Throws with the driver's message and the statement, so a bad fixture row stops the test at once.
// The connection must already be registered.
void execOn(const QString &connection, const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::database(connection);
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((q.lastError().text() + "\n" + sql).toStdString());
}

}  // namespace

TwoDatabases::TwoDatabases()
{
    m_appPath = m_dir.filePath(QStringLiteral("app.fdb"));
    m_stkPath = m_dir.filePath(QStringLiteral("stk.fdb"));
    m_allPath = m_dir.filePath(QStringLiteral("all.fdb"));
    db::createDatabase(m_appPath, db::schemaDdl(QStringLiteral("POSAPP")));
    db::createDatabase(m_stkPath, db::schemaDdl(QStringLiteral("POSSTK")));
    db::createDatabase(m_allPath, combinedDdl());
    // The object's address keeps names apart between fixtures alive together: one at 0x7f10 gets
    // lsApp7f10.
    const QString tag = QString::number(quintptr(this), 16);
    // The positions are fixed: 0 application, 1 stock, 2 combined.
    m_connections = {"lsApp" + tag, "lsStk" + tag, "lsAll" + tag};
    openNamed(m_connections[0], m_appPath);
    openNamed(m_connections[1], m_stkPath);
    openNamed(m_connections[2], m_allPath);
}

TwoDatabases::~TwoDatabases()
{
    // Connections close here, before m_dir deletes the files. Handles and queries taken from a
    // resolver must be gone by now, as removeDatabase expects no user of the connection.
    for (const QString &name : m_connections) {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void TwoDatabases::app(const QString &sql)
{
    execOn(m_connections[0], sql);
    execOn(m_connections[2], sql);
}

void TwoDatabases::stkOnly(const QString &sql)
{
    // The combined database is left out: for a table in both scripts it gets its row through
    // app(), and stk() would insert it twice.
    execOn(m_connections[1], sql);
}

void TwoDatabases::stk(const QString &sql)
{
    execOn(m_connections[1], sql);
    execOn(m_connections[2], sql);
}

data::localsql::ConnectionResolver TwoDatabases::split() const
{
    // The strings are copied, so the resolver does not use this object, but the connections it
    // looks up last only as long as the fixture.
    const QString app = m_connections[0], stk = m_connections[1];
    const QString appPath = m_appPath, stkPath = m_stkPath;
    return [=](const QString &name) -> std::optional<data::localsql::ResolvedConnection> {
        // CoSalesData matches here by its ending; CoStockDb must match as a whole, so CoStockStkDb
        // falls through to the stock pattern.
        static const QRegularExpression appName(QStringLiteral("(App|Mas|Data|^CoStockDb)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression stkName(QStringLiteral("(Stk|Stock|StkDb)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (appName.match(name).hasMatch())
            return data::localsql::ResolvedConnection{QSqlDatabase::database(app), appPath};
        if (stkName.match(name).hasMatch())
            return data::localsql::ResolvedConnection{QSqlDatabase::database(stk), stkPath};
        return std::nullopt;
    };
}

data::localsql::ConnectionResolver TwoDatabases::single() const
{
    const QString all = m_connections[2];
    const QString allPath = m_allPath;
    return [=](const QString &name) -> std::optional<data::localsql::ResolvedConnection> {
        // This one name stays unresolved, in any letter case, so a failed lookup is possible with
        // the combined database too.
        if (name.compare(QLatin1String("nowhere"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return data::localsql::ResolvedConnection{QSqlDatabase::database(all), allPath};
    };
}

}  // namespace localsql_test
