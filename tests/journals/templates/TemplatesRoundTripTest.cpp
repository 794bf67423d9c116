// Every shipped template, generated or hand-written, is in the engine's
// canonical form: loaded and saved back it gives the same bytes.

#include "TempAppDir.h"
#include "platform/report/TemplateFile.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

TEST(TemplatesRoundTrip, EveryShippedTemplateSavesBackByteForByte)
{
    QDirIterator it(testing_support::sourceDir() + QStringLiteral("/templates"), {QStringLiteral("*.rtm")},
                    QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        ++count;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray original = file.readAll();
        try {
            const QByteArray saved = report::writeTemplate(report::parseTemplate(original, path));
            EXPECT_EQ(saved.toStdString(), original.toStdString()) << path.toStdString();
        } catch (const report::TemplateError &e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GE(count, 13) << "the quotation journal's ten and the three listings";
}
