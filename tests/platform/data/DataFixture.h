#pragma once

// A scratch application folder with one small database per alias, built from
// the DDL a test gives, and an Aliases.ini naming them.

#include "TempAppDir.h"

#include <QMap>
#include <QString>

namespace data_test {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    // Creates data/<alias>.FDB from `ddl` and adds the alias to Aliases.ini.
    void addDatabase(const QString &alias, const QString &ddl, const QString &extraKeys = {});
    // Rewrites Aliases.ini with the given text.
    void writeAliases(const QString &text);
    QString databasePath(const QString &alias) const;
    QString path() const { return m_dir.path(); }

private:
    testing_support::TempAppDir m_dir;
    QString m_aliases;
};

}  // namespace data_test
