#pragma once

// The application environment a test runs in, built the same way by every
// fixture: a scratch program folder with its settings files and scratch
// databases, the message and modal services recorded, and, as the fixture
// asks, the program folder, the settings, the current user with its
// restriction and the rights module installed. Whatever it installed is reset
// when it goes, and the restriction always: no test leaks one into the next.

#include "MessageRecorder.h"
#include "Seed.h"
#include "TempAppDir.h"
#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "db/ScratchDatabases.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace session {
class TdmMMGroupAccess;
}

namespace testing_support {

class AppEnvironment {
public:
    // What to build, in the order it is built: files, rows, program folder,
    // settings, user and its restriction, rights module.
    class Builder {
    public:
        // The scratch databases by alias; the three by default.
        Builder &databases(const QStringList &aliases);
        // A file of the program folder (Register.ini, Setup.ini, a template).
        Builder &file(const QString &relative, const QByteArray &content);
        // Rows written before anything of the program opens the databases;
        // each call's rows go in one transaction per database.
        Builder &seed(std::function<void(Seed &)> rows);
        // Edits the program folder's Aliases.ini once the rows are written,
        // before anything of the program opens a database (another engine).
        Builder &aliases(std::function<void(const TempAppDir &)> edit);
        // Makes the scratch folder the program folder (platform::AppDir).
        Builder &appFolder();
        // Installs settings whose AppDir is the scratch folder; `edit` fills
        // in the rest. Implies appFolder().
        Builder &settings(std::function<void(session::AppSettings &, const TempAppDir &)> edit = {});
        // Installs the current user; the label is made from group and name.
        // Login restricts it: without the options below, to nothing.
        Builder &user(const QString &code, const QString &name, const QString &group,
                      std::function<void(session::CurrentUser &)> edit = {});
        // The user linked by brand (1), category (2), group (3) or department
        // (4) to `codes`, restricted to them as login restricts it.
        Builder &linkedTo(int linkType, const QStringList &codes);
        // A supplier login's items, which its restriction holds as login makes it.
        Builder &supplierItems(const QStringList &codes);
        // A restriction login never makes (a condition alone, a broken list),
        // installed as it is in place of the user's.
        Builder &restriction(const session::UserRestriction &restriction);
        // Creates and installs the rights module over the databases.
        Builder &rights();

    private:
        friend class AppEnvironment;
        QStringList m_aliases{"POSSYS", "POSAPP", "POSSTK"};
        QList<QPair<QString, QByteArray>> m_files;
        QList<std::function<void(Seed &)>> m_seeds;
        std::function<void(const TempAppDir &)> m_editAliases;
        bool m_appFolder = false;
        bool m_settings = false;
        std::function<void(session::AppSettings &, const TempAppDir &)> m_editSettings;
        bool m_user = false;
        session::CurrentUser m_currentUser;
        std::function<void(session::CurrentUser &)> m_editUser;
        int m_linkType = -1;  // the user's own
        QStringList m_linkCodes;
        QStringList m_supplierItems;
        std::optional<session::UserRestriction> m_restriction;
        bool m_rights = false;
    };

    AppEnvironment();
    explicit AppEnvironment(const Builder &builder);
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment &) = delete;
    AppEnvironment &operator=(const AppEnvironment &) = delete;

    TempAppDir dir;
    db::ScratchDatabases dbs;
    MessageRecorder messages;
    std::unique_ptr<session::TdmMMGroupAccess> rights;  // when the builder asked for it

private:
    bool m_appFolder = false;
    bool m_settings = false;
    bool m_user = false;
};

}  // namespace testing_support
