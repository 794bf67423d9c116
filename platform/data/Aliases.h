#pragma once

// Alias settings: Aliases.ini in the application folder (platform::AppDir)
// maps each alias
// (POSSYS, POSAPP, POSSTK, POSHIS) to a Firebird database. See
// docs/alias-settings.md for the format.

#include <QString>

namespace data {

struct AliasSettings {
    QString alias;
    QString hostName;  // empty for the embedded engine
    int port = -1;     // -1: the server's default
    QString path;      // absolute file path (embedded) or the path on the server
    QString charset;
    QString user;
    QString password;  // never logged or shown

    bool isServer() const { return !hostName.isEmpty(); }
    // Canonical file path for the embedded engine, "host[/port]:path" for a server.
    QString physicalId() const;
};

// Reads the settings of `alias`; raises DatabaseError "Alias <ALIAS>: ..."
// when the file or the alias is missing or an embedded database file does not
// exist.
AliasSettings readAlias(const QString &alias);

}  // namespace data
