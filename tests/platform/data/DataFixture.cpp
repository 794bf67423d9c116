// A scratch application folder with a small database per alias.

#include "DataFixture.h"

#include "db/ScratchDatabases.h"
#include "platform/core/Paths.h"

namespace data_test {

ScratchFolder::ScratchFolder() { platform::setAppDir(m_dir.path()); }

ScratchFolder::~ScratchFolder() { platform::setAppDir({}); }

QString ScratchFolder::databasePath(const QString &alias) const { return m_dir.file("data/" + alias + ".FDB"); }

void ScratchFolder::addDatabase(const QString &alias, const QString &ddl, const QString &extraKeys)
{
    m_dir.write("data/.keep", {});
    db::createDatabase(databasePath(alias), ddl);
    // Sections add up in m_aliases, so adding POSSTK after POSAPP writes both; extraKeys ends up
    // inside the new alias's own section.
    m_aliases += QStringLiteral("[%1]\r\nDATABASE=data/%1.FDB\r\nCHARSET=UTF8\r\n%2\r\n").arg(alias, extraKeys);
    writeAliases(m_aliases);
}

// Text given here directly is not kept in m_aliases, so a later addDatabase replaces it.
void ScratchFolder::writeAliases(const QString &text) { m_dir.write("Aliases.ini", text.toUtf8()); }

}  // namespace data_test
