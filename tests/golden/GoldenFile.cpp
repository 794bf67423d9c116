// Reading, comparing and writing the golden files.
#include "GoldenFile.h"

#include "TempAppDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace golden {

namespace {

// A diff longer than this is cut: the first lines name the fault.
constexpr int MaxDiffLines = 120;

// An empty list still gives a single newline, so the result is never empty. The comparison, the
// written golden file and both diff inputs use this one form, which is what lets a golden file be
// compared byte for byte.
QByteArray fileText(const QStringList &lines) { return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

// A partial write counts as a failure, as does a file that cannot be opened. Truncating keeps the
// tail of a longer earlier text from surviving a shorter one.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

}  // namespace

QString goldenFolder(const QString &user)
{
    const QString base = testing_support::sourceDir() + QStringLiteral("/tests/golden");
    return user == QLatin1String(DefaultUser) ? base : base + u'/' + user;
}

QString goldenFileName(const QString &title)
{
    // Each run of characters other than ASCII letters and digits becomes one dash, so "Stock
    // (Net)" turns into "Stock-Net-" and then, with the end trimmed, "Stock-Net". Titles that
    // differ only in punctuation would share a file.
    static const QRegularExpression notWord(QStringLiteral("[^A-Za-z0-9]+"));
    QString name = title;
    name.replace(notWord, QStringLiteral("-"));
    while (name.endsWith(u'-'))
        name.chop(1);
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    return name + QStringLiteral(".txt");
}

bool updatingGoldens() { return qEnvironmentVariableIntValue("UPDATE_GOLDENS") == 1; }

QString unifiedDiff(const QString &expectedLabel, const QStringList &expected, const QString &actualLabel,
                    const QStringList &actual)
{
    // The folder and both texts are deleted on return, so diff has to finish inside this function.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("expected")), b = dir.filePath(QStringLiteral("actual"));
    if (!writeFile(a, fileText(expected)) || !writeFile(b, fileText(actual)))
        return QStringLiteral("(cannot write the texts to compare)");
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), expectedLabel,
                                        QStringLiteral("--label"), actualLabel, a, b});
    // This is also false when diff cannot be started. The exit code is not looked at, because diff
    // exits with 1 whenever the texts differ.
    if (!diff.waitForFinished(30000))
        return QStringLiteral("(diff did not run)");
    QStringList lines = QString::fromUtf8(diff.readAllStandardOutput()).split(QLatin1Char('\n'));
    // With 300 lines the first 120 stay and the last line reads "... 180 more lines of diff".
    if (lines.size() > MaxDiffLines) {
        const qsizetype more = lines.size() - MaxDiffLines;
        lines.resize(MaxDiffLines);
        lines << QStringLiteral("... %1 more lines of diff").arg(more);
    }
    return lines.join(QLatin1Char('\n'));
}

QString compareWithGolden(const QString &title, const QStringList &actual, const QString &user)
{
    const QString folder = goldenFolder(user);
    const QString relative = QDir(testing_support::sourceDir()).relativeFilePath(folder) + u'/' + goldenFileName(title);
    const QString path = QDir(folder).filePath(goldenFileName(title));
    QFile file(path);
    const bool exists = file.open(QIODevice::ReadOnly);
    const QByteArray content = exists ? file.readAll() : QByteArray();
    file.close();
    // A missing file leaves the content empty, which never equals the text built here, so it falls
    // through to the branches below.
    if (content == fileText(actual))
        return {};
    // Reached only after a mismatch, so an update run leaves matching files untouched.
    if (updatingGoldens()) {
        if (!QDir().mkpath(folder) || !writeFile(path, fileText(actual)))
            return QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    if (!exists)
        return QStringLiteral("\"%1\" has no golden file %2. Write it with\n    %3\nand review the new file before "
                              "committing it.")
            .arg(title, relative, QLatin1String(UpdateCommand));
    // Splitting "a\nb\n" gives "a", "b" and an empty piece. That piece is dropped because the diff
    // input gets its final newline back, and keeping it would show a blank line that is not in the
    // file.
    QStringList expected = QString::fromUtf8(content).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    return QStringLiteral("\"%1\" differs from %2 (- expected, + actual). When the change is intended, write the "
                          "golden files again with\n    %3\nand review their diff.\n%4")
        .arg(title, relative, QLatin1String(UpdateCommand),
             unifiedDiff(QStringLiteral("expected ") + relative, expected, QStringLiteral("actual"), actual));
}

}  // namespace golden
