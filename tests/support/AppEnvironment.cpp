// Builds and resets the application environment of a test.
#include "AppEnvironment.h"

#include "session/dm_MMGroupAccess.h"
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

namespace testing_support {

using Builder = AppEnvironment::Builder;

// Builder calls only record what a test wants; the AppEnvironment constructor carries it out in a
// fixed order, whatever the order of the calls. Files and seeds accumulate, while a repeated call
// for aliases, settings or user replaces the earlier one. The destructor takes the process-wide
// session state back.
Builder &Builder::databases(const QStringList &aliases)
{
    m_aliases = aliases;
    return *this;
}

Builder &Builder::file(const QString &relative, const QByteArray &content)
{
    m_files.append({relative, content});
    return *this;
}

Builder &Builder::seed(std::function<void(Seed &)> rows)
{
    m_seeds.append(std::move(rows));
    return *this;
}

Builder &Builder::aliases(std::function<void(const TempAppDir &)> edit)
{
    m_editAliases = std::move(edit);
    return *this;
}

Builder &Builder::appFolder()
{
    m_appFolder = true;
    return *this;
}

// Settings imply the application folder, since AppDir is set to the temporary directory.
Builder &Builder::settings(std::function<void(session::AppSettings &, const TempAppDir &)> edit)
{
    m_appFolder = true;
    m_settings = true;
    m_editSettings = std::move(edit);
    return *this;
}

Builder &Builder::user(const QString &code, const QString &name, const QString &group,
                       std::function<void(session::CurrentUser &)> edit)
{
    m_user = true;
    // Starts from a blank user so that a second call inherits nothing from the first.
    m_currentUser = {};
    m_currentUser.UserCode = code;
    m_currentUser.UserName = name;
    m_currentUser.UserGroup = group;
    m_currentUser.UserLabel = session::UserLabel(group, name);
    m_editUser = std::move(edit);
    return *this;
}

Builder &Builder::linkedTo(int linkType, const QStringList &codes)
{
    m_linkType = linkType;
    m_linkCodes = codes;
    return *this;
}

Builder &Builder::supplierItems(const QStringList &codes)
{
    m_supplierItems = codes;
    return *this;
}

Builder &Builder::restriction(const session::UserRestriction &restriction)
{
    m_restriction = restriction;
    return *this;
}

Builder &Builder::rights()
{
    m_rights = true;
    return *this;
}

AppEnvironment::AppEnvironment() : AppEnvironment(Builder()) {}

// Members are initialised in declaration order, so dir has to be declared ahead of dbs, which is
// given its path. The flags are copied because the destructor needs them after the builder may be
// gone.
AppEnvironment::AppEnvironment(const Builder &builder)
    : dbs(dir.path(), builder.m_aliases),
      m_appFolder(builder.m_appFolder),
      m_settings(builder.m_settings),
      m_user(builder.m_user)
{
    for (const auto &[relative, content] : builder.m_files)
        dir.write(relative, content);
    for (const auto &rows : builder.m_seeds) {
        Seed seed;
        rows(seed);
        seed.writeTo(dbs);
    }
    if (builder.m_editAliases)
        builder.m_editAliases(dir);
    if (m_appFolder)
        platform::setAppDir(dir.path());
    if (m_settings) {
        session::AppSettings settings;
        // Set before the edit, which may therefore override it.
        settings.AppDir = dir.path();
        if (builder.m_editSettings)
            builder.m_editSettings(settings, dir);
        session::setAppSettings(settings);
    }
    const bool restricted = builder.m_linkType >= 0 || !builder.m_supplierItems.isEmpty() || builder.m_restriction;
    // The restriction is applied only in the user branch below. Without this failure the test
    // would run unrestricted and could pass for the wrong reason.
    if (restricted && !m_user)
        ADD_FAILURE() << "a restriction is made for a user: the builder has none";
    if (m_user) {
        session::CurrentUser user = builder.m_currentUser;
        if (builder.m_editUser)
            builder.m_editUser(user);
        // Applied after the edit, so linkedTo wins over a link type set there, and
        // BuildUserRestriction sees the final value.
        if (builder.m_linkType >= 0)
            user.UserLinkType = builder.m_linkType;
        session::setCurrentUser(user);
        // A ready-made restriction takes precedence; the link codes and supplier items then go
        // unused.
        session::setUserRestriction(builder.m_restriction
                                        ? *builder.m_restriction
                                        : session::BuildUserRestriction(user, builder.m_linkCodes,
                                                                        builder.m_supplierItems));
    }
    if (builder.m_rights) {
        rights = std::make_unique<session::TdmMMGroupAccess>();
        // The session gets a plain pointer; ownership stays with the environment.
        session::setDmMMGroupAccess(rights.get());
    }
}

AppEnvironment::~AppEnvironment()
{
    if (rights) {
        // Cleared before the object is destroyed, so that the session never holds a dangling
        // pointer.
        session::setDmMMGroupAccess(nullptr);
        rights.reset();
    }
    // Whoever set it (a login, a test switching users midway), the
    // restriction is the process's: it never outlives the environment.
    session::setUserRestriction({});
    if (m_user)
        session::setCurrentUser({});
    if (m_settings)
        session::setAppSettings({});
    if (m_appFolder)
        platform::setAppDir({});
}

}  // namespace testing_support
