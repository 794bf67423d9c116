// The quotation journal's scratch program folder, shared with the server-path tests.
#include "QuotationJournalFixture.h"
#include "PdfText.h"

#include <QDir>
#include <QFile>

namespace quotation_test {

namespace {

// Reads a template from the source tree as raw bytes. The file is opened without the Text flag, so
// line endings reach the scratch folder unchanged.
QByteArray fixture(const QString &name)
{
    QFile file(testing_support::sourceDir() + QStringLiteral("/tests/journals/quotation/fixtures/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The outstanding form of a fixture template: its report and pipelines
// renamed, its title marked.
QByteArray outstandingForm(QByteArray text)
{
    // The replacements are case sensitive, so the first touches only the capitals of the title and
    // leaves ppRQuotation and ppDBQuotation for the other two.
    return text.replace("QUOTATION", "OUTSTANDING QUOTATION")
        .replace("ppRQuotation", "ppROutQuotation")
        .replace("ppDBQuotation", "ppDBOutQuotation");
}

}  // namespace

// The builder is made while the base class is still being initialised, so environment() has to
// work from its arguments alone and can't use anything of this object.
QuotationEnv::QuotationEnv(int linkType, bool supplierGroup,
                           std::function<void(const testing_support::TempAppDir &)> editAliases)
    : AppEnvironment(environment(linkType, supplierGroup).aliases(std::move(editAliases)))
{
}

// Collects the files, seed rows, settings and login that make up the scratch program. Other tests
// can take the builder and add to it before an environment is made from it.
testing_support::AppEnvironment::Builder QuotationEnv::environment(int linkType, bool supplierGroup)
{
    Builder builder;
    builder.file("Register.ini", "[REPORT]\r\n");
    // Each of the two templates is written three times: as it is, and in the outstanding form with
    // the prefixes OS and Partial OS. That makes six files in the Journal folder.
    for (const char *name : {"Quotation Journal Without PLU Details.rtm", "Quotation Journal With PLU Details.rtm"}) {
        const QByteArray text = fixture(QLatin1String(name));
        builder.file(QStringLiteral("Journal/") + QLatin1String(name), text);
        for (const char *prefix : {"OS ", "Partial OS "})
            builder.file(QStringLiteral("Journal/") + QLatin1String(prefix) + QLatin1String(name),
                         outstandingForm(text));
    }
    // The flag is captured by value, since the callback may run after this function has returned.
    builder.seed([supplierGroup](db::ScratchDatabases &dbs) {
        dbs.exec("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES ('SALES', "
                                          "'Sales', '%1')").arg(supplierGroup ? "T" : "F"));
        dbs.exec("POSSYS", "INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES ('SALES', 'QUOJOU')");
        dbs.exec("POSSYS", "INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('NORTH', 'Northern')");
        // Both stores belong to NORTH, so choosing that region selects S1 and S2 together.
        dbs.exec("POSSYS", "INSERT INTO MAS_STORE (M_CODE, M_DESC, M_REGION) VALUES ('S1', 'Harbour', 'NORTH')");
        dbs.exec("POSSYS", "INSERT INTO MAS_STORE (M_CODE, M_DESC, M_REGION) VALUES ('S2', 'Hill', 'NORTH')");
        dbs.exec("POSAPP", "INSERT INTO MAS_USER (M_CODE, M_DESC, M_USERGROUP) VALUES ('ANN', 'Ann Lee', 'SALES')");
        dbs.exec("POSAPP", "INSERT INTO MAS_USER (M_CODE, M_DESC, M_USERGROUP) VALUES ('BOB', 'Bob Tan', 'SALES')");
        dbs.exec("POSAPP", "INSERT INTO MAS_CUSTOMER (M_CODE, M_DESC) VALUES ('C1', 'Acme Trading')");
        dbs.exec("POSAPP", "INSERT INTO MAS_CUSTOMER (M_CODE, M_DESC) VALUES ('C2', 'Best Foods')");
        dbs.exec("POSAPP", "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('L1', 'P1', 'Green Tea')");
        dbs.exec("POSAPP", "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('L2', 'P2', 'Rice Bag')");
        // Q1 and Q3 posted, Q2 on hold; Q3 partly settled.
        const char *headers[] = {
            "('Q1', 'S1', 'Q', '0000000001', '03/05/2026', '04/05/2026', 'P', 'N', 'C1', 'ANN', 'ANN', 30, 0, 300, 270)",
            "('Q2', 'S1', 'Q', '0000000002', '03/06/2026', '04/06/2026', 'H', 'N', 'C2', 'ANN', 'BOB', 0, 0, 50, 50)",
            "('Q3', 'S2', 'Q', '0000000003', '03/07/2026', '04/07/2026', 'P', 'K', 'C2', 'BOB', 'BOB', 0, 5, 125, 120)",
        };
        // The values follow the column list, where the user comes before the sales person: Q2 was
        // entered by ANN for the sales person BOB. Net totals are the total less the discount: 300
        // less 30 is 270 for Q1, and 125 less 5 is 120 for Q3.
        for (const char *h : headers)
            dbs.exec("POSSTK", QStringLiteral("INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_DOCUMENT, S_REFNO, S_DATE, "
                                              "S_VALIDDATE, S_STATUS, S_SETTLE, S_CUSTOMER, S_USER, S_SALESPERSON, "
                                              "S_DISCOUNT, S_TOTALDISC, S_TOTAL, S_NETTOTAL) VALUES ") +
                                   QLatin1String(h));
        // The lines add up to their headers: 120 and 180 make the 300 of Q1, 5 at 10 makes the 50
        // of Q2, and 2 at 62.5 makes the 125 of Q3. Change a line and its header together.
        const char *lines[] = {
            "('Q1', 1, 'P1', 'L1', 10, 12, 120)", "('Q1', 2, 'P2', 'L2', 3, 60, 180)",
            "('Q2', 1, 'P1', 'L1', 5, 10, 50)",   "('Q3', 1, 'P2', 'L2', 2, 62.5, 125)",
        };
        for (const char *l : lines)
            dbs.exec("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, S_QTY, "
                                              "S_PRICE, S_TOTAL) VALUES ") +
                                   QLatin1String(l));
    });
    builder.settings([](app::AppSettings &settings, const testing_support::TempAppDir &dir) {
        // This must be the same folder name the templates were written under above, or the reports
        // would not find them.
        settings.JournalFolder = dir.file("Journal");
        settings.CompanyName = QStringLiteral("Kivo Retail");
        settings.CompanyRegNo = QStringLiteral("123-X");
        settings.DefaultStore = QStringLiteral("S1");
        settings.ValidDays = QStringLiteral("30");
        settings.ReportWithFilterCriteria = QStringLiteral("T");
    });
    // The login matches the seeded rows: user ANN in the group SALES, which was given its access
    // right there.
    builder.user(QStringLiteral("ANN"), QStringLiteral("Ann Lee"), QStringLiteral("SALES"),
                 [linkType, supplierGroup](app::CurrentUser &user) {
                     user.UserLinkType = linkType;
                     // The supplier flag is kept twice, in the group's M_SUPPLIER column and in
                     // the current user. Both come from the same argument so that they can't
                     // disagree.
                     user.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
                 });
    return builder.rights();
}

// Copies the program's own quotation templates into the scratch Journal folder. The pattern also
// matches names with a prefix such as OS, and files of the same name take the place of the small
// fixture templates, so call it before a report is opened.
void QuotationEnv::installDefaultTemplates()
{
    const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
    for (const QString &name : source.entryList({QStringLiteral("*Quotation*.rtm")}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        dir.write(QStringLiteral("Journal/") + name, file.readAll());
    }
}

// The lines of the PDF are joined with a bar, so a text that runs over two lines is found only if
// the bar is part of what is searched for.
QString pdfText(const QString &file)
{
    return testing_support::pdfLines(file).join(u'|');
}

// Finds each piece after the end of the one before it, with any text allowed between them. In
// "a|b|a" the pieces a, b, a are found at 0, 2 and 4, while a, a, b fails because no b follows the
// second a. An empty list of pieces gives true.
bool inOrder(const QString &text, const QStringList &pieces)
{
    qsizetype at = 0;
    for (const QString &piece : pieces) {
        at = text.indexOf(piece, at);
        if (at < 0)
            return false;
        // Moving past the whole piece keeps a repeated piece from matching the same place twice.
        at += piece.size();
    }
    return true;
}

}  // namespace quotation_test
