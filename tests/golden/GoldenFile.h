#pragma once

// Golden files under tests/golden/: one per catalogue entry, compared line by
// line, shown as a unified diff when they differ, rewritten on request.

#include <QString>
#include <QStringList>

namespace golden {

// The command that writes the golden files again from the program's output.
inline constexpr const char *UpdateCommand = "UPDATE_GOLDENS=1 ctest -R golden (or scripts/update-goldens.sh)";

// The login the golden check runs as unless told otherwise; it holds every right.
inline constexpr const char *DefaultUser = "ADMIN";

// The folder of the golden files in the source tree: tests/golden for the
// default user, tests/golden/<user> for another login.
QString goldenFolder(const QString &user = QLatin1String(DefaultUser));

// The golden file name of a title: its words joined by "-" ("Sales/Delivery
// Report By SKU" -> "Sales-Delivery-Report-By-SKU.txt").
QString goldenFileName(const QString &title);

// True when the run asks for the golden files to be written (UPDATE_GOLDENS=1).
bool updatingGoldens();

// Compares `actual` with the golden file of `title` run as `user`. Returns an empty text when
// they agree (or, when updating, after writing the file); otherwise what went
// wrong, with a unified diff of expected against actual.
QString compareWithGolden(const QString &title, const QStringList &actual,
                          const QString &user = QLatin1String(DefaultUser));

// A unified diff (three lines of context) of two texts, as `diff -u` gives it.
QString unifiedDiff(const QString &expectedLabel, const QStringList &expected, const QString &actualLabel,
                    const QStringList &actual);

}  // namespace golden
