// The text of a PDF file read with pdftotext, as lines or one line, and pieces of a text checked in order.

#include "PdfText.h"

#include <QProcess>

namespace testing_support {

namespace {

// Fonts that shape "fi" or "ffl" as one glyph give those back as ligature
// characters; the tests compare plain letters.
QString withoutLigatures(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06)
            out += QString(c).normalized(QString::NormalizationForm_KC);
        else
            out += c;
    }
    return out;
}

}  // namespace

QStringList pdfLines(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString s = withoutLigatures(line).simplified();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

QString pdfText(const QString &pdfFile)
{
    return pdfLines(pdfFile).join(QLatin1Char('|'));
}

::testing::AssertionResult inOrder(const QString &text, const QStringList &pieces)
{
    qsizetype at = 0;
    for (const QString &piece : pieces) {
        const qsizetype found = text.indexOf(piece, at);
        if (found < 0)
            return ::testing::AssertionFailure()
                   << "\"" << piece.toStdString() << "\" not found in order in:\n" << text.toStdString();
        at = found + piece.size();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult inOrder(const QStringList &lines, const QStringList &pieces)
{
    return inOrder(lines.join(QLatin1Char('\n')), pieces);
}

}  // namespace testing_support
