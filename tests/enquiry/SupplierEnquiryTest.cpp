// The supplier purchase and return history enquiries: the supplier a user
// sees, the gross figure, the query and filter texts, and both windows over
// a fixture of two suppliers' documents in one month.

#include "AppEnvironment.h"
#include "CloseWindow.h"

#include "session/CurrentUser.h"
#include "enquiry/supplier/SupplierTexts.h"
#include "enquiry/supplier/frm_SuppPurcEnq.h"
#include "enquiry/supplier/frm_SuppReturnEnq.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

using namespace enquiry;
using testing_support::AppEnvironment;
using testing_support::closeWindow;

namespace {

// Days of November 2026; the windows are set to that month.
QDate novemberDay(int n) { return QDate(2026, 11, 1).addDays(n); }
// Gives a date literal ready for the INSERT texts, quotes included. `n` counts from 0, so day(0)
// is 1 November and day(-40) is 22 September, well outside the windows' range.
QString day(int n) { return data::sqlDate(novemberDay(n)); }

// Sets the range from 1 to 30 November but asks for no rebuild; the tests call ChangeDate or
// ChangeStore afterwards.
template <typename Window>
void showNovember(Window *w)
{
    w->DateTimePicker1->setDate(novemberDay(0));
    w->DateTimePicker2->setDate(novemberDay(29));
}

// With `supplierLogin` the user code is SUP2, also the code of a seeded supplier, and
// GroupIsSupplier is T; the windows are expected to hold that user to SUP2. Otherwise the user is
// ANN, a manager, who sees both suppliers.
AppEnvironment::Builder fixture(bool supplierLogin = false)
{
    AppEnvironment::Builder b;
    b.seed([](testing_support::Seed &seed) {
        seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
        seed.rows("POSAPP", "MAS_SUPPLIER", {"M_CODE", "M_DESC", "M_TERMS"}, {{"SUP1", "Leaf Co", 30}});
        seed.codes("MAS_SUPPLIER", {{"SUP2", "Rice Ltd"}});
        // Reorder level 20, normal order 6, maximum 40.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_COLOR", "M_BRAND", "M_CATEGORY", "M_GROUP",
                    "M_DEPARTMENT", "M_ORDQTY", "M_NORMLEVEL", "M_MAXLEVEL"},
                   {{"L1", "P1", "Green Tea", "Red", "B1", "C1", "G1", "D1", 20, 6, 40}});
        // Gives the four class tables one row each, with the code made from the table's first
        // letter: MAS_BRAND gets B1 and 'brand one'. These codes must match those of item P1 for
        // its descriptions to be found.
        for (const char *table : {"BRAND", "CATEGORY", "GROUP", "DEPARTMENT"})
            seed.sql("POSAPP", QStringLiteral("INSERT INTO MAS_%1 (M_CODE, M_DESC) VALUES ('%2', '%3 one')")
                                   .arg(QLatin1String(table), QChar(table[0]) + QStringLiteral("1"),
                                        QString::fromLatin1(table).toLower()));
        // The 12 in stock lies below the reorder level of 20, and from 12 up to 40 there is room
        // for four full lots of 6, the suggested 24.
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST"}, {{"S1", "L1", 12, 1.5}});
        // Id, store, document, ref, supplier, date, four taxable amounts, net total.
        const QString headers[] = {
            "('R1', 'S1', 'R', '0000000001', 'SUP1', " + day(0) + ", 100, 20, 0, 0, 126)",
            "('E1', 'S1', 'E', '0000000002', 'SUP1', " + day(1) + ", 0, 0, 0, 0, 40)",
            "('P1', 'S1', 'P', '0000000003', 'SUP1', " + day(2) + ", 5, -5, 0, 0, 55)",
            "('D1', 'S1', 'D', '0000000004', 'SUP1', " + day(2) + ", 0, 0, 0, 0, 9)",
            "('R2', 'S1', 'R', '0000000005', 'SUP1', " + day(-40) + ", 0, 0, 0, 0, 9)",
            "('E2', 'S2', 'E', '0000000006', 'SUP2', " + day(3) + ", 0, 0, 0, 0, 20)"};
        // Each header has a part to play: R1 has taxable amounts that add up to 120, E1 has none,
        // P1 has 5 and -5 that cancel out, D1 is of a kind the purchase window leaves out, R2 lies
        // before the month, and E2 belongs to the other supplier and store.
        for (const QString &h : headers)
            seed.sql("POSSTK", "INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_DOCUMENT, S_REFNO, S_SUPPLIER, S_DATE, "
                               "S_GST_AMT_S_I, S_GST_AMT_E_I, S_GST_AMT_Z_I, S_GST_AMT_O_I, S_COSTNETTTL) VALUES " + h);
        // Lines: the receiving, two returns of the tea (one each store, the
        // second's line naming the other supplier), none for the order.
        const QString lines[] = {"('R1', 1, 'L1', 'P1', 'S1', 'R', " + day(0) + ", 10, 'SUP1')",
                                 "('E1', 1, 'L1', 'P1', 'S1', 'E', " + day(1) + ", 2, 'SUP1')",
                                 "('E2', 1, 'L1', 'P1', 'S2', 'E', " + day(3) + ", 1, 'SUP2')"};
        for (const QString &l : lines)
            seed.sql("POSSTK", "INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLULINKID, S_PLUCODE, S_STORE, S_DOCUMENT, "
                               "S_DATE, S_QTY, S_SUPPLIER) VALUES " + l);
        seed.sql("POSSTK", "INSERT INTO STK_STOCK_SUPP (S_PLULINKID, S_SUPPLIER, S_STORE, S_PLUCODE, S_LPDATE, S_LPCOST, "
                           "S_QTY, S_REFNO) VALUES ('L1', 'SUP1', 'S1', 'P1', " + day(0) + ", 1.25, 10, '0000000001')");
    });
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &) { s.DefaultStore = "S1"; });
    // The lambda copies the flag, because the builder may call it after this function has
    // returned.
    b.user(supplierLogin ? "SUP2" : "ANN", "User", supplierLogin ? "SUPP" : "MGR", [supplierLogin](session::CurrentUser &u) {
        u.GroupIsSupplier = supplierLogin ? "T" : "F";
    });
    return b;
}

// Reads each record by its number without stepping through the dataset, since moving the current
// record would change the detail lines that follow it. Trimming keeps padding blanks out of the
// comparison.
QStringList column(data::Dataset *d, const char *field)
{
    QStringList out;
    for (int row = 0; row < d->recordCount(); ++row)
        out << d->valueAtRecord(row, int(d->fieldNames().indexOf(QLatin1String(field)))).toString().trimmed();
    return out;
}

}  // namespace

TEST(SupplierTexts, RestrictionGrossAndTexts)
{
    using namespace enquiry::supplier;
    session::CurrentUser supplierUser;
    supplierUser.UserCode = "SU'P";
    supplierUser.GroupIsSupplier = "T";
    // The quote in the code is doubled, or it would end the SQL text early. A user without the
    // supplier mark gets an empty filter, which restricts nothing.
    EXPECT_EQ(supplierFilter(supplierUser), "M_Code = 'SU''P'");
    EXPECT_EQ(supplierFilter(session::CurrentUser{}), "");

    const struct {
        double s, e, z, o, net, gross;
    } gross[] = {{100, 20, 0, 0, 126, 120}, {0, 0, 0, 0, 40, 40}, {5, -5, 0, 0, 55, 55}, {0, 0, 0, 7.5, 9, 7.5}};
    // The gross figure is the sum of the four taxable amounts, and the net total only if that sum
    // is 0: 100 + 20 gives 120 and not 126, while 5 - 5 falls back to 55. The values are exact in
    // binary, so plain equality holds.
    for (const auto &g : gross)
        EXPECT_EQ(grossTotal(g.s, g.e, g.z, g.o, g.net), g.gross);

    const QDate from(2026, 12, 1), to(2026, 12, 14);
    // Only the end of the text is compared. Both bounds are inclusive and written month first, and
    // D documents are not among the three kinds.
    EXPECT_TRUE(purchaseDocumentSql(from, to).endsWith(
        "(S_Document = 'R' or S_Document = 'E' or S_Document = 'P')\r\nand (S_Date >= '12/01/2026') and "
        "(S_Date <= '12/14/2026') Order By S_Supplier,S_Date,S_Document,S_RefNo"));
    EXPECT_TRUE(latestPurchaseSql(from, to).endsWith(
        "Where (S_Supplier=:M_Code)\r\nand (S_LPDate >= '12/01/2026') and (S_LPDate <= '12/14/2026') "
        "Order By S_Supplier,S_LPDate,S_PluLinkID"));
    // Takes no dates, as the lines hang on the S_ID of a header that the range has already picked.
    EXPECT_TRUE(purchaseLineSql().endsWith("Where (S_ID=:S_ID)\r\nOrder By S_ID,S_SeqNo"));
    // Picks by item and date alone; store, supplier and the kind of document come from
    // returnLineFilter below.
    EXPECT_TRUE(returnLineSql(from, to).endsWith(
        "Where (S_PluLinkID=:M_PluLinkID) and (S_Date >= '12/01/2026') and (S_Date <= '12/14/2026') "
        "Order By S_PluLinkID, S_Store, S_Date, S_Document"));

    const struct {
        bool byStore;
        const char *store;
        bool bySupplier;
        const char *supplier;
        const char *filter;
    } filters[] = {{false, "S1", false, "X", "S_DOCUMENT='E'"},
                   {true, "S1", false, "X", "S_DOCUMENT='E' AND S_Store='S1'"},
                   {true, "", true, "O'K", "S_DOCUMENT='E' AND S_Store='' AND S_Supplier='O''K'"}};
    // A value counts only if its flag is set, so the supplier X does not show up. A set flag with
    // an empty store still adds its condition and matches lines with a blank store, not the lines
    // of all stores.
    for (const auto &f : filters)
        EXPECT_EQ(returnLineFilter(f.byStore, f.store, f.bySupplier, f.supplier), f.filter);
}

// The supplier's receivings, returns and orders of the month (not its
// deliveries, not last month's), the gross figures, the lines of the
// current document and the latest purchase.
TEST(SupplierPurchaseHistoryEnquiry, DocumentsLinesAndLatestPurchasesOfTheSupplier)
{
    AppEnvironment env(fixture());
    QPointer<TfrmSuppPurcEnq> w = new TfrmSuppPurcEnq;
    w->show();
    showNovember(w.data());
    w->ChangeDate();
    TdmSuppPurcEnq *dm = w->dm();
    EXPECT_EQ(w->findChild<QLineEdit *>("M_DESC")->text(), "Leaf Co");
    EXPECT_EQ(column(dm->tblMLedger, "S_REFNO"), (QStringList{"0000000001", "0000000002", "0000000003"}))
        << "by date; not the delivery, not last month's receiving";
    EXPECT_EQ(column(dm->tblMLedger, "S_GROSS"), (QStringList{"120", "40", "55"}));
    EXPECT_EQ(column(dm->tblMLedger, "DocumentName"), (QStringList{"Receiving", "Return Outwards", "Purchase Order"}));
    EXPECT_EQ(column(dm->tblSLedger, "S_QTY"), QStringList{"10"});
    EXPECT_EQ(column(dm->tblSLedger, "StockDesc"), QStringList{"Green Tea"});
    // Moving the document list is enough to change the lines: the last document is order P1, for
    // which none were seeded.
    dm->tblMLedger->last();
    EXPECT_TRUE(dm->tblSLedger->isEmpty()) << "the order has no lines";
    EXPECT_EQ(column(dm->tblStkStkSupp, "S_LPCOST"), QStringList{"1.25"});

    // The checks below follow the current supplier. E2 lies at S2, which shows that the documents
    // are not limited to the default store.
    dm->tblSupplier->next();
    EXPECT_EQ(w->findChild<QLineEdit *>("M_DESC")->text(), "Rice Ltd");
    EXPECT_EQ(column(dm->tblMLedger, "S_REFNO"), QStringList{"0000000006"});
    EXPECT_TRUE(dm->tblStkStkSupp->isEmpty());

    w->DateTimePicker1->setDate(w->DateTimePicker2->date().addDays(1));
    w->ChangeDate();
    EXPECT_TRUE(dm->tblMLedger->isEmpty()) << "From after To lists nothing";
    closeWindow(w);
}

// The find box moves to the supplier typed, the Enter key as the button; a
// code no supplier has gives the message and leaves the window where it was.
TEST(SupplierPurchaseHistoryEnquiry, FindBoxMovesToTheTypedSupplier)
{
    AppEnvironment env(fixture());
    QPointer<TfrmSuppPurcEnq> w = new TfrmSuppPurcEnq;
    w->show();
    EXPECT_EQ(w->findChild<QLineEdit *>("M_CODE")->text(), "SUP1");
    w->wwDBEditFind->setText("SUP2");
    emit w->wwDBEditFind->returnPressed();
    EXPECT_TRUE(env.messages.texts().isEmpty());
    EXPECT_EQ(w->findChild<QLineEdit *>("M_CODE")->text(), "SUP2");
    EXPECT_EQ(w->findChild<QLineEdit *>("M_DESC")->text(), "Rice Ltd");
    EXPECT_EQ(w->wwDBEditFind->text(), "");
    w->wwDBEditFind->setText("SUP1 ");
    w->fcImageBtn9Click();
    EXPECT_EQ(w->findChild<QLineEdit *>("M_CODE")->text(), "SUP1") << "trailing blanks as the database compares";
    w->wwDBEditFind->setText("SUP9");
    w->fcImageBtn9Click();
    EXPECT_EQ(env.messages.texts(), QStringList{"Supplier Search Not Found !\rSUP9"});
    EXPECT_EQ(w->findChild<QLineEdit *>("M_CODE")->text(), "SUP1");
    // A failed search keeps the typed code in the box, unlike a successful one, which empties it.
    EXPECT_EQ(w->wwDBEditFind->text(), "SUP9");
    closeWindow(w);
}

// A supplier login sees its own supplier; typing another one's code finds
// it in the master but does not move there.
TEST(SupplierPurchaseHistoryEnquiry, SupplierLoginSeesItsOwnSupplierOnly)
{
    AppEnvironment env(fixture(true));
    QPointer<TfrmSuppPurcEnq> w = new TfrmSuppPurcEnq;
    w->show();
    EXPECT_EQ(column(w->dm()->tblSupplier, "M_CODE"), QStringList{"SUP2"});
    // The lookup query carries the same restriction as the main table, so it cannot offer SUP1
    // either.
    w->dm()->qrySupplier->open();
    EXPECT_EQ(column(w->dm()->qrySupplier, "M_CODE"), QStringList{"SUP2"});
    w->wwDBEditFind->setText("SUP1");
    w->fcImageBtn9Click();
    // SUP1 exists in the master, so there is no message and the box is emptied as after a success,
    // yet the restricted table has no such record to move to.
    EXPECT_TRUE(env.messages.texts().isEmpty());
    EXPECT_EQ(w->wwDBEditFind->text(), "");
    EXPECT_EQ(w->findChild<QLineEdit *>("M_CODE")->text(), "SUP2");
    w->wwDBEditFind->setText("NOPE");
    w->fcImageBtn9Click();
    EXPECT_EQ(env.messages.texts(), QStringList{"Supplier Search Not Found !\rNOPE"});
    closeWindow(w);
}

// The tea's returns outwards of the month, narrowed by store and by the
// line's supplier; a supplier login is held to its own supplier.
TEST(SupplierReturnHistoryEnquiry, ReturnLinesNarrowedByStoreAndSupplier)
{
    for (const bool supplierLogin : {false, true}) {
        SCOPED_TRACE(supplierLogin ? "supplier login" : "manager");
        AppEnvironment::Builder builder = fixture(supplierLogin);
        if (supplierLogin) {
            // The condition admits P1, so the tea stays visible to the supplier. It has to be set
            // on the builder before the environment is made from it.
            session::UserRestriction r;
            r.SupplierItemCondition = "(M_PluCode='P1')";
            builder.restriction(r);
        }
        AppEnvironment env(builder);
        QPointer<TfrmSuppReturnEnq> w = new TfrmSuppReturnEnq;
        w->show();
        showNovember(w.data());
        w->ChangeStore();
        data::Dataset *lines = w->module().tblSLedger;
        const struct {
            const char *code, *desc, *shown;
        } classes[] = {{"edtM_BRAND", "edtBrandDesc", "brand one"},
                       {"edtM_CATEGORY", "edtCategoryDesc", "category one"},
                       {"edtM_GROUP", "edtGroupDesc", "group one"},
                       {"edtM_DEPARTMENT", "edtDepartmentDesc", "department one"}};
        for (const auto &c : classes) {
            ASSERT_TRUE(w->findChild<QLineEdit *>(c.code) && w->findChild<QLineEdit *>(c.desc)) << c.code;
            EXPECT_EQ(w->findChild<QLineEdit *>(c.code)->text(), QString(QChar(c.shown[0]).toUpper()) + "1");
            EXPECT_EQ(w->findChild<QLineEdit *>(c.desc)->text(), c.shown);
        }
        const auto *suggested = w->findChild<QLineEdit *>("edtSuggOrd");
        ASSERT_TRUE(suggested);
        EXPECT_EQ(suggested->text(), "24.000") << "12 at the default store: Int((40 - 12) / 6) x 6";
        if (!supplierLogin) {
            // The order is by store, then date: S1 before S2.
            EXPECT_EQ(column(lines, "RefNo"), (QStringList{"0000000002", "0000000006"}));
            EXPECT_EQ(column(lines, "SuppDesc"), (QStringList{"Leaf Co", "Rice Ltd"}));
            w->cbStore->setChecked(true);
            w->wwDBLookupCboStore->setCurrentIndex(w->wwDBLookupCboStore->findData("S2"));
            w->ChangeStore();
            EXPECT_EQ(column(lines, "RefNo"), QStringList{"0000000006"});
            // The store box is cleared first, because S2 and SUP1 together would match no line.
            // The rebuild for this choice is the ChangeStore after the branch.
            w->cbStore->setChecked(false);
            w->cbSupplier->setChecked(true);
            w->wwDBLookupCboSupplier->setCurrentIndex(w->wwDBLookupCboSupplier->findData("SUP1"));
        } else {
            EXPECT_FALSE(w->cbSupplier->isEnabled());
        }
        w->ChangeStore();
        // The supplier login gets E2 without ticking a box, from its restriction alone; the
        // manager gets E1 through the supplier box.
        EXPECT_EQ(column(lines, "RefNo"), QStringList{supplierLogin ? "0000000006" : "0000000002"});
        closeWindow(w);
    }
}
