// The rights data module: users, groups, rights and the log settings.

#include "session/dm_MMGroupAccess.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "platform/core/CurrentInstance.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <climits>

namespace session {

using data::quotedStr;

namespace {

// The second-level code tables created at start-up, in creation order.
const char *const SubCodeTables[] = {"MAS_SUB_BRAND", "MAS_SUB_CATEGORY", "MAS_SUB_GROUP", "MAS_SUB_DEPARTMENT"};

// These names tie datasets to connections: the constructor gives one to each dataset, and
// DataModuleCreate later connects under the same name. Both sides must use the same constant.
const QString sysDb = QStringLiteral("CoMainMenuDB");
const QString appDb = QStringLiteral("CoMainMenuDBApp");
const QString stkDb = QStringLiteral("CoMainMenuDBStk");

}  // namespace

// Reads all the options first and reports afterwards, so several wrong numbers end up in one list.
// The path is plain text and is taken unchecked.
LogSettings ReadLogSettings(const QString &registerIniPath)
{
    const platform::IniFile reg(registerIniPath);
    const QString section = QStringLiteral("REPORT");
    LogSettings s;
    s.LogPath = reg.readString(section, QStringLiteral("LOG"));
    // Numbers are checked as every numeric setting is; a wrong one keeps its default.
    QStringList wrong;
    const auto number = [&](const char *key, const char *def, int min, int max) {
        return ReadCheckedNumber(reg, section, QLatin1String(key), QLatin1String(def), min, max, wrong);
    };
    // Kept as text, not converted like the two flags below, so the leading zeros of a value such
    // as "000" survive.
    s.LogExt = number("LOG_EXT", "000", 0, 999);
    // The full int range is accepted because any number other than 0 switches the log on, -1
    // included.
    s.PosWLog = number("POSW_LOG", "0", INT_MIN, INT_MAX).toInt() != 0;
    s.ReportWLog = number("REPORTW_LOG", "0", INT_MIN, INT_MAX).toInt() != 0;
    ReportWrongSettings(wrong);
    return s;
}

// The datasets are only described here, with their database names and SQL; nothing is opened until
// DataModuleCreate runs as the last step. If that stops early, the dataset pointers are still set,
// and HasAccess answers false as long as the rights table is closed.
TdmMMGroupAccess::TdmMMGroupAccess(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmMMGroupAccess"));
    tblAccessLevel = m_module.dataset("tblAccessLevel", sysDb);
    tblAccessLevel->setTableName(QStringLiteral("MAS_USERGROUPACCESS"));
    // The field order is the order of the key values in HasAccess: group first, then access code.
    // Changing one without the other would make the lookups miss.
    tblAccessLevel->setIndexFieldNames(QStringLiteral("M_Code;M_Access"));
    qryUser = m_module.dataset("qryUser", appDb, {"Select *", "From", "Mas_User"});
    qryUserLink = m_module.dataset("qryUserLink", appDb, {"Select *", "From", "Mas_User_Link"});
    qryUserGroup = m_module.dataset("qryUserGroup", sysDb, {"Select *", "From", "Mas_UserGroup", "Order By", "M_Code"});
    qryStockSupp = m_module.dataset("qryStockSupp", appDb, {"Select ", "M_PluLinkID", "From", "Mas_Stock_Supp"});
    // This query and qryTmp get no SQL and are left out of the opening loop; their text is set
    // when they are used.
    qryCheck = m_module.dataset("qryCheck", sysDb);
    qryTmp = m_module.dataset("qryTmp", appDb);
    platform::runHandler([this] { DataModuleCreate(); });
}

// dmMMGroupAccess() hands out a bare pointer, so the module has to give up its place as current
// instance before it is gone.
TdmMMGroupAccess::~TdmMMGroupAccess()
{
    platform::CurrentInstance<TdmMMGroupAccess>::release(this);
}

// The order matters: connections come before the datasets that use them, and table creation comes
// last, so an error there leaves the rights and user datasets already open. The application
// connection is opened ReadWrite, as the code tables are created through it.
void TdmMMGroupAccess::DataModuleCreate()
{
    m_logSettings = ReadLogSettings(SettingsFilePath(platform::AppDir(), QStringLiteral("Register.ini")));
    dbMainMenu = m_module.connect("dbMainMenu", sysDb, "POSSYS");
    dbMainMenuApp = m_module.connect("dbMainMenuApp", appDb, "POSAPP", DataModule::ReadWrite);
    dbMainMenuStk = m_module.connect("dbMainMenuStk", stkDb, "POSSTK");

    for (data::Dataset *d : {tblAccessLevel, qryUser, qryUserLink, qryUserGroup, qryStockSupp})
        d->open();
    CreateSubCodeTables();
}

// Safe to repeat at each start, since only missing tables are created. Each new one begins with a
// single row whose code is '-'.
void TdmMMGroupAccess::CreateSubCodeTables()
{
    for (const char *name : SubCodeTables) {
        const QString table = QLatin1String(name);
        if (TableExists(appDb, table))
            continue;
        // The statements depend on each other: the table must exist before its key and its row.
        // For MAS_SUB_BRAND the key is named MAS_SUB_BRAND_PK. The insert leaves out M_FORECAST,
        // which takes its default 0, and 'Now' is turned into the current time by the database.
        const QStringList statements = {
            QStringLiteral("CREATE TABLE %1 (M_CODE D_VARCHAR10 NOT NULL,M_DESC D_DESC DEFAULT '',"
                           "M_ODESC D_DESC DEFAULT '',M_FORECAST D_MONEY DEFAULT 0,M_UPDATE TIMESTAMP)")
                .arg(table),
            QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %1_PK PRIMARY KEY (M_CODE)").arg(table),
            QStringLiteral("INSERT INTO %1 (M_CODE,M_DESC,M_ODESC,M_UPDATE) VALUES ('-','-','-','Now')").arg(table),
        };
        for (const QString &sql : statements) {
            qryTmp->setSql(sql);
            qryTmp->execSql();
        }
    }
}

// Uses a dataset of its own, so it disturbs none of the module's queries. The name is compared as
// stored, and Firebird stores unquoted names in capitals: "mas_sub_brand" would not be found.
bool TdmMMGroupAccess::TableExists(const QString &databaseName, const QString &tableName)
{
    data::Dataset query;
    query.setDatabaseName(databaseName);
    query.setSql(QStringLiteral("SELECT rdb$relation_name FROM rdb$relations WHERE rdb$view_blr is null and "
                                "(rdb$system_flag is null or rdb$system_flag = 0) and rdb$relation_name=") +
                 quotedStr(tableName));
    query.open();
    return !query.isEmpty();
}

// A closed rights table means no access, so a failed start locks entries instead of opening them.
bool TdmMMGroupAccess::HasAccess(const QString &userGroup, const QString &accessCode) const
{
    return tblAccessLevel->isOpen() && tblAccessLevel->findKey({userGroup, accessCode});
}

// Replaces the start-up queries, which read whole tables, with ones for a single user and group.
// It has to run before ReadUserKind and UserLinkCodes, which apply no filter themselves. The link
// table holds the user in M_User; its M_CODE is the linked code.
void TdmMMGroupAccess::NarrowToUser(const QString &userCode, const QString &userGroup)
{
    const auto narrow = [](data::Dataset *d, const QString &sql) {
        d->close();
        d->clearSql();
        d->addSql(sql);
        d->open();
    };
    narrow(qryUser, QStringLiteral("Select * From MAS_User Where M_Code=") + quotedStr(userCode));
    narrow(qryUserLink, QStringLiteral("Select * From MAS_User_Link Where M_User=") + quotedStr(userCode));
    narrow(qryUserGroup, QStringLiteral("Select * From MAS_UserGroup Where M_Code=") + quotedStr(userGroup));
}

// Reads whichever row is current in each dataset, so without NarrowToUser it could describe
// another user.
void TdmMMGroupAccess::ReadUserKind(CurrentUser &user) const
{
    user.GroupIsSupplier = qryUserGroup->fieldByName(QStringLiteral("M_SUPPLIER")).asString();
    user.UserLinkType = qryUser->fieldByName(QStringLiteral("M_LINK")).asInteger();
}

// Walks the shared qryUserLink and leaves it at its end; code that relies on its position must
// move it again. Repeated codes are kept.
QStringList TdmMMGroupAccess::UserLinkCodes() const
{
    QStringList codes;
    for (qryUserLink->first(); !qryUserLink->eof(); qryUserLink->next())
        codes << qryUserLink->fieldByName(QStringLiteral("M_CODE")).asString();
    return codes;
}

TdmMMGroupAccess *dmMMGroupAccess() { return platform::CurrentInstance<TdmMMGroupAccess>::get(); }

void setDmMMGroupAccess(TdmMMGroupAccess *module) { platform::CurrentInstance<TdmMMGroupAccess>::set(module); }

// Without a module, before it is set or after it is gone, the answer is no access.
bool UserHasAccess(const QString &accessCode)
{
    const TdmMMGroupAccess *module = dmMMGroupAccess();
    return module && module->HasAccess(currentUser().UserGroup, accessCode);
}

}  // namespace session
