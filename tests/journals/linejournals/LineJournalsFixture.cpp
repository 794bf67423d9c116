// Rows and helpers of the line journals' fixture.

#include "LineJournalsFixture.h"

#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "session/CurrentUser.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

namespace line_test {

// The base class is built first from the finished description of tables, settings and user. Only
// then does the temporary directory exist, and the report templates can be copied into it.
LineEnv::LineEnv(UserKind user) : AppEnvironment(environment(user))
{
    const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
    // Takes in whatever templates the source folder holds, so a new one needs no change here. The
    // list contains bare file names, which is why the path is put together again below.
    for (const QString &name : source.entryList({QStringLiteral("*.rtm")}, QDir::Files)) {
        QFile file(source.filePath(name));
        // Opened without text mode, so the bytes are copied unchanged, line ends included.
        file.open(QIODevice::ReadOnly);
        // The target has to be the same folder that the settings give as JournalFolder, otherwise
        // the reports would not find their default templates.
        dir.write(QStringLiteral("Journal/") + name, file.readAll());
    }
}

// Runs before the environment exists, so it only describes it: the seed and settings callbacks are
// handed over to a Builder. They hold the user by value, as they may be called after this function
// has returned and its parameter is gone.
testing_support::AppEnvironment::Builder LineEnv::environment(UserKind user)
{
    Builder builder;
    builder.file("Register.ini", "[REPORT]\r\n");
    builder.seed([user](testing_support::Seed &seed) {
        // The supplier flag is kept in two places, here in the user group's row and below on the
        // current user. Both come from user.supplier, so they cannot contradict each other.
        seed.sql("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES "
                                          "('STOCK', 'Stock', '%1')").arg(user.supplier ? "T" : "F"));
        seed.rights("STOCK", {"RECJOU", "RETJOU", "ADJJOU", "TRFMAT"});
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.users({{"ANN", "Ann Lee", "STOCK"}});
        seed.codes("MAS_SUPPLIER", {{"V1", "Vale Supplies"}, {"V2", "Wide Goods"}});
        seed.codes("MAS_BRAND", {{"B1", "Bright"}, {"B2", "Basic"}});
        // Reasons share one code and differ by description. The adjustment lines store the
        // description itself, so "Expired" in a filter range matches the text in the ledger
        // directly.
        for (const char *reason : {"Damaged", "Expired"})
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_REASON (M_CODE, M_DESC) VALUES ('ADJUST', '%1')")
                                   .arg(QLatin1String(reason)));
        // Three items in two brands: L1 and L2 in B1, L3 in B2. The ledger also has a receiving
        // line for L9, which has no row here and so covers a line whose item is unknown. Another
        // line of L2 brings its own description, Old Rice, unlike the item's Rice Bag.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_LINKCODE", "M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_BRAND",
                    "M_CATEGORY", "M_DEPARTMENT", "M_GROUP", "M_BARCODE"},
                   {{"L1", "P1", "K1", "Green Tea", "Teh Hijau", "RED", "M", "B1", "C1", "D1", "G1", "BC1"},
                    {"L2", "P2", "K2", "Rice Bag", "Beras", "WHITE", "L", "B1", "C1", "D1", "G1", "BC2"},
                    {"L3", "P3", "K3", "Free Sample", "Sampel", "", "", "B2", "C2", "D2", "G2", "BC3"}});
        // Headers: receivings, returns, adjustments, transfers out.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_SUB_DOCUMENT", "S_REFNO",
                                            "S_DATE", "S_STATUS", "S_STORE_TO", "S_SUPPLIER", "S_SHIP2"},
                  {{"RC1", "S1", "R", "", "0000000031", "03/05/2026", "P", "", "V1", ""},
                   {"RC2", "S2", "R", "", "0000000032", "03/05/2026", "P", "", "V2", "UP-1"},
                   {"RC3", "S2", "R", "", "0000000033", "03/06/2026", "P", "", "V2", "UP-3"},
                   {"RC4", "S2", "R", "", "0000000034", "03/07/2026", "P", "", "V2", "UP-3"},
                   {"RT1", "S1", "E", "", "0000000041", "03/05/2026", "P", "", "V1", ""},
                   {"RT2", "S1", "E", "", "0000000042", "03/05/2026", "P", "", "V2", ""},
                   {"RT3", "S1", "E", "", "0000000043", "03/05/2026", "H", "", "V1", ""},
                   {"AD1", "S1", "A", "AQ", "0000000051", "03/05/2026", "P", "", "", ""},
                   {"AD2", "S2", "A", "AC", "0000000052", "03/06/2026", "H", "", "", ""},
                   {"TO1", "S1", "O", "", "0000000061", "03/05/2026", "P", "S2", "", "UP-1"},
                   {"TO2", "S1", "O", "", "0000000062", "03/05/2026", "P", "S2", "", "UP-2"},
                   {"TO3", "S1", "O", "", "0000000063", "03/05/2026", "P", "S2", "", "UP-3"},
                   {"TO4", "S1", "O", "", "0000000064", "03/05/2026", "P", "S2", "", ""}});
        // Lines: id, seq, plu, link code, link id, qty, cost total, store, date, document, status, supplier,
        // reason, description, brand.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLUCODE", "S_LINKCODE", "S_PLULINKID", "S_QTY", "S_COSTTOTAL", "S_STORE",
                     "S_DATE", "S_DOCUMENT", "S_STATUS", "S_SUPPLIER", "S_REASON", "S_DESC", "S_BRAND"},
                    {{"RC1", 1, "P1", "K1", "L1", 10, 200, "S1", "03/05/2026", "R", "P", "V1", "", "", ""},
                     {"RC1", 2, "P2", "K2", "L2", 5, 50, "S1", "03/05/2026", "R", "P", "V1", "", "", ""},
                     {"RC1", 3, "P3", "K3", "L3", 2, 0, "S1", "03/05/2026", "R", "P", "V1", "", "", ""},
                     {"RC1", 4, "P2", "K2", "L2", 3, 30, "S1", "03/05/2026", "R", "P", "V1", "", "Old Rice", "B1"},
                     {"RC2", 1, "P1", "K1", "L1", 4, 80, "S2", "03/05/2026", "R", "P", "V2", "", "", ""},
                     {"RC2", 2, "P9", "K9", "L9", 1, 10, "S2", "03/05/2026", "R", "P", "V2", "", "", ""},
                     {"RT1", 1, "P1", "K1", "L1", 2, 40, "S1", "03/05/2026", "E", "P", "V1", "", "", ""},
                     {"RT1", 2, "P2", "K2", "L2", 6, 60, "S1", "03/05/2026", "E", "P", "V1", "", "", ""},
                     {"RT2", 1, "P1", "K1", "L1", 1, 20, "S1", "03/05/2026", "E", "P", "V2", "", "", ""},
                     {"RT3", 1, "P1", "K1", "L1", 9, 180, "S1", "03/05/2026", "E", "H", "V1", "", "", ""},
                     {"AD1", 1, "P1", "K1", "L1", -2, 0, "S1", "03/05/2026", "A", "P", "", "Damaged", "", "B1"},
                     {"AD1", 2, "P3", "K3", "L3", 4, 0, "S1", "03/05/2026", "A", "P", "", "Expired", "", "B2"},
                     {"AD2", 1, "P2", "K2", "L2", 7, 0, "S2", "03/06/2026", "A", "H", "", "Expired", "", "B1"}});
        // The lines are seeded without a reference number and take it from the header with the
        // same S_ID, so both lines of AD1 get 0000000051. This has to stay behind the header and
        // line rows, as it only changes rows already there.
        seed.sql("POSSTK", "UPDATE STK_SLEDGER S SET S_REFNO = (SELECT M.S_REFNO FROM STK_MLEDGER M WHERE M.S_ID = S.S_ID)");
    });
    builder.settings([](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
        // Points into the temporary directory, at the folder the constructor fills with templates.
        settings.JournalFolder = dir.file("Journal");
        settings.CompanyName = QStringLiteral("Kivo Retail");
        // The store a filter falls back on when a test chooses none, as in the second run of the
        // adjustment journal.
        settings.DefaultStore = QStringLiteral("S1");
        // Makes the reports print the chosen ranges, which the adjustment test looks for under
        // "Filter Criteria:-".
        settings.ReportWithFilterCriteria = QStringLiteral("T");
    });
    // A supplier logs in under a supplier code, here V1, which also stands on some of the seeded
    // receivings and returns. Any other user is ANN from the users table; the display name is the
    // same for both.
    const QString code = user.supplier ? QStringLiteral("V1") : QStringLiteral("ANN");
    builder.user(code, QStringLiteral("Ann Lee"), QStringLiteral("STOCK"), [user](session::CurrentUser &u) {
        u.GroupIsSupplier = user.supplier ? QStringLiteral("T") : QStringLiteral("F");
    });
    // The link codes count only for a linked user; a supplier login holds no items here.
    builder.linkedTo(user.linkType, {QStringLiteral("B1")});
    return builder.rights();
}

// Runs a catalogue entry and returns the text of the PDF it printed. Two failures can be told
// apart: "no entry" when the entry could not be run, and an empty string when it ran but printed
// nothing. The callback receives the dialog, so each test makes its own choices in it.
QString LineEnv::catalogueToPdf(const QString &title, std::function<void(QDialog *)> choose, bool reportDialog)
{
    // The counter outlives the call, so successive runs write line1.pdf, line2.pdf and so on. A
    // run that prints nothing can then not pick up the file of the run before it.
    static int n = 0;
    const QString pdf = dir.file(QStringLiteral("line%1.pdf").arg(++n));
    if (!testing_support::catalogueToPdf(messages, title, pdf, choose, reportDialog))
        return QStringLiteral("no entry");
    if (!QFile::exists(pdf))
        return {};
    return testing_support::pdfText(pdf);
}

// Returns the first column of each row as text, in the order the query gives. A failed query
// yields an empty list just as one without rows does, so a test that expects nothing cannot tell
// the two apart.
QStringList LineEnv::stockValues(const QString &sql)
{
    QStringList values;
    QSqlQuery q(dbs.connection(QStringLiteral("POSSTK")));
    q.exec(sql);
    // A fresh query stands before its first row, so next() is needed even to reach that one.
    while (q.next())
        values << q.value(0).toString();
    return values;
}

}  // namespace line_test
