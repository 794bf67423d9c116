#pragma once

// The rights data module: the connections for users and rights, the rights
// table every window searches, the user, user-link and user-group datasets,
// and the activity-log settings. Creating it also adds the second-level code
// tables to the application database when they are missing.

#include "session/DataModule.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace session {

struct CurrentUser;

// Register.ini [REPORT] options of the activity logs.
struct LogSettings {
    QString LogPath;          // LOG
    QString LogExt = QStringLiteral("000");  // LOG_EXT
    bool PosWLog = false;     // POSW_LOG, a number: 0 is false
    bool ReportWLog = false;  // REPORTW_LOG
};

LogSettings ReadLogSettings(const QString &registerIniPath);

class TdmMMGroupAccess : public QObject {
    Q_OBJECT
public:
    // Runs DataModuleCreate; its errors are shown and the module stays usable
    // as far as it got.
    explicit TdmMMGroupAccess(QObject *parent = nullptr);
    ~TdmMMGroupAccess() override;

    // Reads the log settings, opens the connections and datasets and creates
    // the missing second-level code tables. Raises data::DatabaseError.
    void DataModuleCreate();

    // True when a user table (no view, no system table) of that name exists in
    // the database registered under `databaseName`.
    static bool TableExists(const QString &databaseName, const QString &tableName);

    // The rights lookup: the pair (group, access code) is in tblAccessLevel.
    bool HasAccess(const QString &userGroup, const QString &accessCode) const;

    // Narrows qryUser, qryUserLink and qryUserGroup to the user and group.
    void NarrowToUser(const QString &userCode, const QString &userGroup);

    // From the narrowed rows: the user's group kind and link type (0 when
    // there is no row), and the user's link codes in their order.
    void ReadUserKind(CurrentUser &user) const;
    QStringList UserLinkCodes() const;

    const LogSettings &logSettings() const { return m_logSettings; }

    data::Connection *dbMainMenu = nullptr;     // POSSYS: rights, groups, stores
    data::Connection *dbMainMenuApp = nullptr;  // POSAPP: users, links, item suppliers
    data::Connection *dbMainMenuStk = nullptr;  // POSSTK: connected, not read

    data::Dataset *tblAccessLevel = nullptr;
    data::Dataset *qryUser = nullptr;
    data::Dataset *qryUserLink = nullptr;
    data::Dataset *qryUserGroup = nullptr;
    data::Dataset *qryStockSupp = nullptr;
    data::Dataset *qryCheck = nullptr;
    data::Dataset *qryTmp = nullptr;

private:
    void CreateSubCodeTables();

    LogSettings m_logSettings;
    DataModule m_module;  // owns the connections and datasets above
};

// The program's one rights module while the main window lives (else nullptr).
TdmMMGroupAccess *dmMMGroupAccess();
void setDmMMGroupAccess(TdmMMGroupAccess *module);

// Whether the current user's group holds the access code ("SDESIG" ...).
bool UserHasAccess(const QString &accessCode);

}  // namespace session
