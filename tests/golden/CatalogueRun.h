#pragma once

// Runs one catalogue entry as the user does with the dialogs' default choices,
// on a generated shop, and gives back what it showed as text: its
// messages, the PDF text of each report it previewed and the contents of each
// screen.

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace golden {

// The day the fixture is made for and the program's clock stands at.
QDateTime fixtureMoment();

// The generated shop and the template folders, made once per process.
class Fixture {
public:
    // Generates the databases with `posgen`; throws std::runtime_error when it fails.
    explicit Fixture(const QString &posgen);
    ~Fixture();
    Fixture(const Fixture &) = delete;
    Fixture &operator=(const Fixture &) = delete;
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QList<QSqlDatabase> m_keep;
};

// Opens `title` from the catalogue in a fresh program folder over the
// fixture's databases, logged in as `user`. Returns its text, masked; empty
// and `listed` false when the catalogue does not list the entry for the user.
QStringList runEntry(const Fixture &fixture, const QString &title, const QString &user, bool *listed = nullptr);

}  // namespace golden
