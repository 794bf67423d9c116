// The same cases on the embedded engine and through a Firebird server.
#include "ServerBackend.h"

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "JournalFixture.h"
#include "db/SchemaScripts.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

using namespace server_test;
using data::Connection;
using data::DatabaseError;

namespace {

const char *kDdl =
    "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40));\n"
    "CREATE TABLE Q (ID INTEGER NOT NULL PRIMARY KEY, QTY NUMERIC(15, 4));";

// A program folder whose aliases name scratch databases on the backend.
class Folder {
public:
    Folder() { platform::setAppDir(m_dir.path()); }
    ~Folder() { platform::setAppDir({}); }

    // Creates data/<file>.FDB unless it exists and names it under `alias`.
    void alias(Backend backend, const QString &alias, const QString &file)
    {
        const QString path = m_dir.file(QStringLiteral("data/%1.FDB").arg(file));
        if (!QFile::exists(path)) {
            m_dir.write(QStringLiteral("data/.keep"), {});
            db::createDatabase(path, QString::fromLatin1(kDdl));
        }
        m_aliases += QStringLiteral("[%1]\r\nDATABASE=%2\r\nCHARSET=UTF8\r\n").arg(alias, databaseAt(backend, path));
        m_dir.write(QStringLiteral("Aliases.ini"), m_aliases.toUtf8());
    }
    QString path(const QString &file) const { return m_dir.file(QStringLiteral("data/%1.FDB").arg(file)); }

private:
    testing_support::TempAppDir m_dir;
    QString m_aliases;
};

template <typename F>
QString errorOf(F f)
{
    try {
        f();
    } catch (const DatabaseError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QStringList rows(data::Dataset &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList values;
        for (int i = 0; i < ds.fieldCount(); ++i)
            values << ds.field(i).asString().trimmed();
        out << values.join(u',');
    }
    return out;
}

using ServerPath = BackendTest;

}  // namespace

// Writes commit per statement on a read-write connection; a read-only one
// reads them inside its rolled-back read transaction and refuses writes.
TEST_P(ServerPath, ConnectionsWriteAndReadOnlyReads)
{
    Folder folder;
    folder.alias(backend(), "POSAPP", "APP");

    Connection writer("dbAppWrite", "POSAPP");
    writer.exec("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)", {{"ID", 1}, {"NAME", "O'Neil"}});
    writer.exec("INSERT INTO T (ID, NAME) VALUES (2, 'Tan')");

    Connection reader("dbAppRead", "POSAPP", true);
    data::Dataset ds;
    ds.setConnection(&reader);
    ds.setSql("SELECT ID, NAME FROM T ORDER BY ID");
    {
        data::ReadScope scope(&reader);
        ds.open();
        EXPECT_EQ(rows(ds), (QStringList{"1,O'Neil", "2,Tan"}));
    }
    EXPECT_TRUE(errorOf([&] { reader.exec("DELETE FROM T"); }).contains("read-only"));
    const QString id = reader.physicalId();
    if (backend() == Backend::Server)
        EXPECT_EQ(id, testServer() + ':' + folder.path("APP"));
    else
        EXPECT_EQ(id, QFileInfo(folder.path("APP")).canonicalFilePath());
}

// A text naming two aliases is sent whole when both name one database, and
// joined by the local engine when they name two; the rows are the same. A
// text only the server can run (FIRST) shows which way it went.
TEST_P(ServerPath, LocalEngineJoinsAcrossAliases)
{
    const struct {
        const char *name;
        const char *secondFile;
        const char *firstRefused;  // the local engine's refusal, or "" when sent whole
    } cases[] = {{"one database", "APP", ""}, {"two databases", "STK", "FIRST/SKIP"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        folder.alias(backend(), "POSAPP", "APP");
        folder.alias(backend(), "POSSTK", c.secondFile);
        Connection app("dbApp", "POSAPP");
        Connection stk("dbStk", "POSSTK");
        app.exec("INSERT INTO T (ID, NAME) VALUES (1, 'Tea')");
        app.exec("INSERT INTO T (ID, NAME) VALUES (2, 'Rice')");
        stk.exec("INSERT INTO Q (ID, QTY) VALUES (2, 7.5)");
        stk.exec("INSERT INTO Q (ID, QTY) VALUES (3, 1)");

        data::Dataset join;
        join.setSql("SELECT a.ID, a.NAME, b.QTY FROM \":dbApp:T\" a JOIN \":dbStk:Q\" b ON b.ID = a.ID "
                    "ORDER BY a.ID");
        join.open();
        EXPECT_EQ(rows(join), QStringList{"2,Rice,7.5"});

        data::Dataset first;
        first.setSql("SELECT FIRST 1 a.NAME FROM \":dbApp:T\" a JOIN \":dbStk:Q\" b ON b.ID = a.ID");
        const QString refused = errorOf([&] { first.open(); });
        if (*c.firstRefused)
            EXPECT_TRUE(refused.contains(c.firstRefused)) << refused.toStdString();
        else
            EXPECT_EQ(refused, QString());
    }
}

// Another process attached to the database: the server serves both, the
// embedded engine keeps the file to the first.
TEST_P(ServerPath, SecondProcessOnTheSameDatabase)
{
    const QString isql = QStandardPaths::findExecutable("isql-fb");
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    Folder folder;
    folder.alias(backend(), "POSAPP", "APP");
    {
        Connection writer("dbAppSeed", "POSAPP");
        writer.exec("INSERT INTO T (ID, NAME) VALUES (1, 'Tea')");
    }

    QProcess other;  // takes the login from ISC_USER / ISC_PASSWORD
    other.start(isql, {"-q", databaseAt(backend(), folder.path("APP"))});
    ASSERT_TRUE(other.waitForStarted());
    other.write("select 'attached' || count(*) from T;\n");
    QByteArray out;
    while (!out.contains("attached1") && other.waitForReadyRead(10000))
        out += other.readAll();
    ASSERT_TRUE(out.contains("attached1")) << out.toStdString() << other.readAllStandardError().toStdString();

    Connection reader("dbAppBusy", "POSAPP", true);
    const QString message = errorOf([&] {
        data::Dataset ds;
        ds.setConnection(&reader);
        ds.setSql("SELECT ID, NAME FROM T");
        ds.open();
        EXPECT_EQ(rows(ds), QStringList{"1,Tea"});
    });
    other.closeWriteChannel();
    if (!other.waitForFinished(5000))
        other.kill();
    if (backend() == Backend::Server)
        EXPECT_EQ(message, QString());
    else
        EXPECT_TRUE(message.contains("is held by another process")) << message.toStdString();
}

// The quotation journal from its catalogue entry to a PDF: both stores'
// posted documents and their total.
TEST_P(ServerPath, QuotationJournalToPdf)
{
    const Backend where = backend();
    journal_fixture::QuotationEnv env(0, false, [where](const testing_support::TempAppDir &dir) {
        pointAliasesAt(where, dir);
    });
    journals::RegisterCatalogueEntries();
    const QString pdf = env.dir.file("journal.pdf");
    ASSERT_TRUE(testing_support::catalogueToPdf(env.messages, "Quotation Journal", pdf, [](QDialog *dialog) {
        auto *filter = qobject_cast<journals::TdlgQuotationFilter *>(dialog);
        ASSERT_NE(filter, nullptr);
        filter->storeBox().radio(framework::filter::StoreOption::All)->setChecked(true);
        filter->cxButton1->click();
    }));
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    const QString text = testing_support::pdfText(pdf);
    EXPECT_TRUE(journal_fixture::inOrder(text, {"QUOTATION JOURNAL", "All Store", "0000000001", "Acme Trading",
                                               "270.00", "0000000003", "Best Foods", "120.00", "TOTAL :",
                                               "390.00"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains("0000000002"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerPath, testing::Values(Backend::Embedded, Backend::Server), backendName);
