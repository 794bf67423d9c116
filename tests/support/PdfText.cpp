#include "PdfText.h"

#include <QProcess>

namespace testing_support {

QStringList pdfLines(const QString &pdfFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
    p.waitForFinished(30000);
    QStringList out;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

}  // namespace testing_support
