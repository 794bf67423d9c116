// The ERP portal, supplier return note and internal billing journals and the
// billing accuracy report end to end: from the catalogue through the filter
// and the report dialog to a previewed PDF printed from the shipped default
// templates; the tables each filter reads; the locks of restricted users.

#include "CatalogueToPdf.h"
#include "JournalFixture.h"

#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalCatalogue.h"
#include "journals/billing/dlg_InternalBillingAccuracyFilter.h"
#include "journals/billing/dlg_InternalBillingFilter.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/erp/dlg_ErpPortalFilters.h"
#include "journals/supplierreturn/dlg_SupplierReturnFilter.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using framework::filter::StoreOption;
using journal_fixture::inOrder;
using testing_support::pdfText;

namespace {

// Header rows are matched to this list by position, and %1 takes the table name, so AP_SRC,
// STK_ADJ, AP_SRF and STK_MLEDGER must all have these 18 columns. In BL1, for example, the empty
// text after 'P' is S_SUPPLIER and the 'S2' after it is S_STORE_TO. A value left out of a row
// would push the later ones under the wrong column.
const char *headerColumns = "INSERT INTO %1 (S_ID, S_STORE_FROM, S_DOCUMENT, S_SUB_DOCUMENT, S_REFNO, S_DATE, "
                            "S_STATUS, S_SUPPLIER, S_STORE_TO, S_INVOICENO, S_USER, S_SALESPERSON, S_REMARK, "
                            "S_DISCOUNT, S_TOTAL, S_NETTOTAL, S_COSTTOTAL, S_COSTNETTTL) VALUES ";
const char *lineColumns = "INSERT INTO %1 (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, S_DATE, S_DOCUMENT, S_STATUS, "
                          "S_REFNO, S_STORE, S_STORE_TO, S_QTY, S_SENTQTY, S_PRICE, S_TOTAL, S_COST, S_COSTTOTAL, "
                          "S_AVGCOST, S_REASON) VALUES ";

// Portal receivings (one posted, one held), a portal adjustment, supplier
// return notes of two stores, and billings from S1 to S2: one invoiced of
// 10 delivered and 8 invoiced at 2.50, one without invoice number whose
// lines carry two dates, one invoiced without lines.
class ApDocumentsEnv : public testing_support::AppEnvironment {
public:
    // The base class is built first from the finished builder, so the temporary directory exists
    // by the time the body writes templates into it. The defaults give a login without locks;
    // RestrictedUsersFindTheirRangesLocked passes the other values.
    explicit ApDocumentsEnv(int linkType = 0, bool supplierGroup = false)
        : AppEnvironment(environment(linkType, supplierGroup))
    {
        // The shipped layouts are copied, not used in place, so a test can overwrite its own copy
        // without touching the source tree. They go to the Journal folder, which is also what
        // JournalFolder is set to below; the two have to stay the same.
        const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
        for (const QString &name : source.entryList({QStringLiteral("*.rtm")}, QDir::Files)) {
            QFile file(source.filePath(name));
            file.open(QIODevice::ReadOnly);
            dir.write(QStringLiteral("Journal/") + name, file.readAll());
        }
    }

private:
    // This must be static, because it runs while the base class is still being initialised and no
    // member of the object may be used yet.
    static Builder environment(int linkType, bool supplierGroup)
    {
        Builder builder;
        builder.file("Register.ini", "[REPORT]\r\n");
        // The flag is captured by value because the lambda is handed over to the builder and must
        // not refer to a parameter of a function that may have returned.
        builder.seed([supplierGroup](testing_support::Seed &seed) {
            // The supplier flag of the group is stored here and set again on the session user
            // below. Both come from the same argument, so the database and the login cannot
            // disagree.
            seed.sql("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES "
                                              "('STOCK', 'Stock', '%1')").arg(supplierGroup ? "T" : "F"));
            seed.rights("STOCK", {"RECJOU", "ADJJOU", "RETJOU", "INVJOU"});
            // Descriptions share no text with the codes, so finding "Hill" in a PDF shows that the
            // store code S2 was resolved to its name.
            seed.stores({"M_CODE", "M_DESC"}, {{"S1", "Harbour"}, {"S2", "Hill"}});
            seed.users({{"ANN", "Ann Lee", "STOCK"}});
            seed.codes("MAS_SUPPLIER", {{"V1", "Vale Supplies"}});
            seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC"}, {{"L1", "P1", "Green Tea"}, {"L2", "P2", "Rice Bag"}});
            // Dates are written month first: '03/05/2026' is 5 March, which the journals print as
            // 05/03/2026 and the accuracy report as 05-Mar-2026. The status decides what a journal
            // may show: PR2 is held ('H') and serves as the document that must stay out.
            const struct {
                const char *table, *row;
            } headers[] = {
                {"AP_SRC", "('PR1', 'S1', 'R', '', '0000000051', '03/05/2026', 'P', 'V1', '', '', 'ANN', 'ANN', '', 0, 0, 0, 200, 200)"},
                {"AP_SRC", "('PR2', 'S1', 'R', '', '0000000052', '03/06/2026', 'H', 'V1', '', '', 'ANN', 'ANN', '', 0, 0, 0, 9, 9)"},
                {"STK_ADJ", "('PA1', 'S1', 'A', 'AQ', '0000000061', '03/05/2026', 'P', '', '', '', 'ANN', '', 'Count fix', 0, 0, 0, 0, 0)"},
                {"AP_SRF", "('PN1', 'S1', 'N', '', '0000000071', '03/05/2026', 'P', 'V1', '', '', 'ANN', 'ANN', '', 0, 0, 0, 40, 40)"},
                {"AP_SRF", "('PN2', 'S2', 'N', '', '0000000072', '03/05/2026', 'P', 'V1', '', '', 'ANN', 'ANN', '', 0, 0, 0, 7, 7)"},
                {"STK_MLEDGER", "('BL1', 'S1', 'B', '', '0000000081', '03/05/2026', 'P', '', 'S2', 'INV1', 'ANN', 'ANN', '', 0, 25, 25, 20, 20)"},
                {"STK_MLEDGER", "('BL2', 'S1', 'B', '', '0000000082', '03/05/2026', 'P', '', 'S2', '', 'ANN', 'ANN', '', 0, 4, 4, 4, 4)"},
                {"STK_MLEDGER", "('BL3', 'S1', 'B', '', '0000000083', '03/06/2026', 'P', '', 'S2', 'INV3', 'ANN', 'ANN', '', 0, 0, 0, 0, 0)"},
            };
            // The table name is filled in before the row is appended, so a percent sign inside a
            // row's text could not be taken for a placeholder.
            for (const auto &h : headers)
                seed.sql("POSSTK", QString::fromLatin1(headerColumns).arg(QLatin1String(h.table)) + QLatin1String(h.row));
            // PR2, PN2 and BL3 get no lines here. The adjustment line has a cost of 21 and an
            // average cost of 19.5, so the detail report's 21.00 and 19.50 can be told apart.
            const struct {
                const char *table, *row;
            } lines[] = {
                {"AP_SRC_DETAIL", "('PR1', 1, 'P1', 'L1', '03/05/2026', 'R', 'P', '0000000051', 'S1', '', 10, 0, 0, 0, 20, 200, 0, '')"},
                {"STK_ADJ_DETAIL", "('PA1', 1, 'P2', 'L2', '03/05/2026', 'A', 'P', '0000000061', 'S1', '', -2, 0, 0, 0, 21, 0, 19.5, 'DAMAGED')"},
                {"AP_SRF_DETAIL", "('PN1', 1, 'P2', 'L2', '03/05/2026', 'N', 'P', '0000000071', 'S1', '', 2, 0, 0, 0, 20, 40, 0, '')"},
                {"STK_SLEDGER", "('BL1', 1, 'P1', 'L1', '03/05/2026', 'B', 'P', '0000000081', 'S1', 'S2', 8, 10, 3.125, 25, 2.5, 20, 0, '')"},
                {"STK_SLEDGER", "('BL2', 1, 'P1', 'L1', '03/05/2026', 'B', 'P', '0000000082', 'S1', 'S2', 4, 4, 1, 4, 1, 4, 0, '')"},
                {"STK_SLEDGER", "('BL2', 2, 'P2', 'L2', '03/06/2026', 'B', 'P', '0000000082', 'S1', 'S2', 0, 2, 5, 0, 5, 0, 0, '')"},
            };
            for (const auto &l : lines)
                seed.sql("POSSTK", QString::fromLatin1(lineColumns).arg(QLatin1String(l.table)) + QLatin1String(l.row));
            // The shared line columns have no invoice number, so it is set afterwards, and for BL1
            // alone. The accuracy report is expected to print INV1 beside that document, while the
            // lines of BL2 stay without a number.
            seed.sql("POSSTK", "UPDATE STK_SLEDGER SET S_INVOICENO = 'INV1' WHERE S_ID = 'BL1'");
        });
        builder.settings([](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
            settings.JournalFolder = dir.file("Journal");
            settings.CompanyName = QStringLiteral("Kivo Retail");
            // S1 is the store a filter starts on. Cases that do not choose all stores rely on it:
            // they expect documents of S1 and, for the supplier returns, no 0000000072 from S2.
            settings.DefaultStore = QStringLiteral("S1");
            settings.ReportWithFilterCriteria = QStringLiteral("T");
        });
        // The link type and the supplier flag belong to the session user and are what the lock
        // test varies. Code, name and group repeat the seeded user ANN, so looking up the login's
        // code finds a matching row.
        builder.user(QStringLiteral("ANN"), QStringLiteral("Ann Lee"), QStringLiteral("STOCK"),
                     [linkType, supplierGroup](session::CurrentUser &user) {
                         user.UserLinkType = linkType;
                         user.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
                     });
        return builder.rights();
    }
};

// Catalogue entry -> filter (`choose`, then OK) -> report dialog (Preview)
// -> preview window (print to file) -> PDF. Returns the PDF's text.
QString previewToPdf(ApDocumentsEnv &env, const QString &title, std::function<void(QDialog &)> choose)
{
    // The counter lives as long as the process, so each call gets its own file name. In a test
    // that previews several times from one environment, a failed print cannot pass by reading the
    // PDF of the round before.
    static int n = 0;
    const QString pdf = env.dir.file(QStringLiteral("apdoc%1.pdf").arg(++n));
    // The callback gets the filter dialog. It makes the choices first and then presses OK, because
    // the query is built from what the controls hold at that click.
    const bool opened = testing_support::catalogueToPdf(env.messages, title, pdf, [choose](QDialog *dialog) {
        choose(*dialog);
        // The journal filters name their OK button cxButton1, the accuracy filter names it
        // BitBtn1. Trying both by object name lets one helper serve both kinds of dialog.
        if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("cxButton1")))
            ok->click();
        else if (auto *accuracyOk = dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")))
            accuracyOk->click();
    });
    // EXPECT is needed here, as the ASSERT macros of GoogleTest return without a value and so do
    // not compile in a function that returns a QString.
    EXPECT_TRUE(opened) << title.toStdString();
    return pdfText(pdf);
}

// A journal filter at all stores (or its one store) with report type `type`.
std::function<void(QDialog &)> journalChoice(int type, bool allStores = true)
{
    // A lambda returning void may use ASSERT, but a failure leaves only the lambda: the caller
    // goes on and still presses OK. In the cases below, type 0 is the report without item details
    // and type 1 the one with them.
    return [type, allStores](QDialog &dialog) {
        auto *filter = qobject_cast<journals::TdlgJournalFilter *>(&dialog);
        ASSERT_NE(filter, nullptr);
        // Billing must pass false, since its filter has no all-stores choice, as
        // EachFilterReadsItsOwnTables checks. Without this step the filter stays on its starting
        // store.
        if (allStores)
            journal_fixture::allStores(*filter);
        filter->ComboBox1->setCurrentIndex(type);
    };
}

}  // namespace

// One environment and one set of documents serve all cases, so a case differs from the others by
// its title, report type and store choice alone. Each is judged by the dialogs opened, the text
// printed in order, the text that must be missing and the absence of messages.
TEST(ApDocuments, EveryEntryPreviewsItsDocumentsFromTheDefaultTemplates)
{
    ApDocumentsEnv env;
    // The entries have to be registered before a preview, because previewToPdf reaches a filter
    // through its catalogue title.
    journals::RegisterCatalogueEntries();
    struct Case {
        const char *title;
        int type;
        bool allStores;
        QStringList dialogs;
        QStringList pieces;
        QStringList absent;
    };
    // An amount repeated after a TOTAL caption is the report total: the supplier returns of both
    // stores give 40.00 + 7.00 = 47.00, and the detail run for S1 alone gives 40.00. The absent
    // numbers each stand for one rule: 0000000052 is held, 0000000072 belongs to S2 and 0000000082
    // has no invoice number.
    const Case cases[] = {
        {"Stock Receive Journal/ERP Portal", 0, true, {"dlgReceiveFilterERP", "dlgReceiveErpRpt"},
         {"Stock Receiving Journal Without PLU Details (ERP Portal)", "0000000051", "05/03/2026", "Vale Supplies",
          "200.00", "TOTAL :", "200.00"},
         {"0000000052"}},
        {"Stock Receive Journal/ERP Portal", 1, true, {"dlgReceiveFilterERP", "dlgReceiveErpDRpt"},
         {"0000000051", "Vale Supplies", "P1", "Green Tea", "10.000", "20.00", "200.00", "GRAND TOTAL :", "200.00"},
         {"0000000052"}},
        {"Stock Adjustment Journal/ERP Portal", 0, true, {"dlgAdjustFilterERP", "dlgAdjustErpRpt"},
         {"Stock Adjustment Journal Without PLU Details (ERP Portal)", "0000000061", "05/03/2026", "AQ", "Count fix"},
         {}},
        {"Stock Adjustment Journal/ERP Portal", 1, true, {"dlgAdjustFilterERP", "dlgAdjustErpDRpt"},
         {"0000000061", "Ann Lee", "Count fix", "P2", "Rice Bag", "DAMAGED", "-2.000", "19.50", "21.00", "EOF"},
         {}},
        {"Supplier Return Journal", 0, true, {"dlgSupplierReturnFilter", "dlgSupplierReturnRpt"},
         {"Supplier Return Note Journal Without Sku Details", "0000000071", "Vale Supplies", "40.00", "0000000072",
          "7.00", "TOTAL :", "47.00"},
         {}},
        {"Supplier Return Journal", 1, false, {"dlgSupplierReturnFilter", "dlgSupplierReturnDRpt"},
         {"0000000071", "RETURN BY :", "Ann Lee", "P2", "Rice Bag", "2.000", "20.00", "40.00", "GRAND TOTAL :", "40.00"},
         {"0000000072"}},
        {"Internal Billing/Invoicing Journal", 0, false, {"dlgInternalBillingFilter", "dlgInternalBillingRpt"},
         {"Internal Billing Journal Without SKU Details", "0000000081", "Hill", "25.00", "0000000083", "TOTAL :",
          "25.00"},
         {"0000000082"}},
        {"Internal Billing/Invoicing Journal", 1, false, {"dlgInternalBillingFilter", "dlgInternalBillingDRpt"},
         {"0000000081", "BILL TO :", "Hill", "P1", "Green Tea", "8.000", "25.00", "GRAND TOTAL :", "25.00"},
         {"0000000082"}},
    };
    for (const Case &c : cases) {
        // Dialog names and message texts pile up in the environment, so they are cleared each
        // round; otherwise the first two names would stay those of the first case.
        env.messages.clear();
        const QString text = previewToPdf(env, c.title, journalChoice(c.type, c.allStores));
        const std::string what = std::string(c.title) + " type " + std::to_string(c.type) + ": ";
        // Only the filter and the report dialog are compared. Dialogs recorded after these two do
        // not affect the check.
        EXPECT_EQ(env.messages.modalNames().mid(0, 2), c.dialogs) << what;
        EXPECT_TRUE(inOrder(text, c.pieces)) << what << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << what << absent.toStdString();
        // A run can print the right text and still have raised a message on the way, so silence is
        // checked separately.
        EXPECT_TRUE(env.messages.texts().isEmpty()) << what << env.messages.texts().join(" | ").toStdString();
    }
}

TEST(ApDocuments, AccuracyReportComparesDeliveredAndInvoicedPerDocumentAndDate)
{
    ApDocumentsEnv env;
    journals::RegisterCatalogueEntries();
    // The count is carried out of the callback by reference, because the filter's dataset is
    // reached only while the dialog is at hand.
    int rows = 0;
    const QString text = previewToPdf(env, "Internal Billing Accuracy Report", [&rows](QDialog &dialog) {
        auto *filter = qobject_cast<journals::TdlgInternalBillingAccuracyFilter *>(&dialog);
        ASSERT_NE(filter, nullptr);
        // This is read before anything is changed, so it checks the starting value: S2 is the last
        // of the two seeded stores.
        EXPECT_EQ(filter->findChild<QLineEdit *>("wwDBLookupCombo8")->text(), "S2") << "up to the last store";
        // Both ends are set explicitly, so the result does not depend on today's date. March
        // covers all seeded billings.
        filter->findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(QDate(2026, 3, 1));
        filter->findChild<QDateEdit *>("wwDBDateTimePicker2")->setDate(QDate(2026, 3, 31));
        // Qt calls slots in the order they were connected, so this one runs after those the dialog
        // connected for itself, and it counts the rows that OK has produced.
        QObject::connect(filter->BitBtn1, &QPushButton::clicked, [filter, &rows] {
            rows = filter->tblBillingSum->recordCount();
        });
    });
    EXPECT_EQ(env.messages.modalNames().mid(0, 2),
              QStringList({"dlgInternalBillingAccuracyFilter", "dlgInternalBillingAccuracyDoc"}));
    EXPECT_EQ(rows, 3) << "BL1 once, BL2 once per date; BL3 has no lines";
    // Delivered is sent quantity times cost, invoiced is quantity times cost, and the third figure
    // is their ratio. BL1: 10 x 2.50 = 25.00 against 8 x 2.50 = 20.00, or 80.00 percent. BL2 on 5
    // March: 4.00 against 4.00, or 100.00. BL2 on 6 March: 2 x 5.00 = 10.00 against nothing, or
    // 0.00. Splitting by line date is why 0000000082 is listed twice.
    EXPECT_TRUE(inOrder(text, {"Internal Billing Accuracy Report", "DATE :", "01/03/2026 - 31/03/2026", "STORE TO :",
                               " - S2", "05-Mar-2026", "0000000081", "INV1", "S1", "S2", "25.00", "20.00", "80.00",
                               "0000000082", "4.00", "4.00", "100.00", "06-Mar-2026", "0000000082", "10.00", "0.00",
                               "0.00"}))
        << text.toStdString();
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

// The filter's controls are changed after OK, and the report must still show the earlier choice.
// The later values would print an April range up to S1, where the fixture has no billing at all,
// so a report that reads the controls again fails on the dates, the store and the document number.
TEST(ApDocuments, AccuracyReportPrintsWhatOkChose)
{
    ApDocumentsEnv env;
    journals::RegisterCatalogueEntries();
    auto dates = [](QDialog &filter, QDate from, QDate to) {
        filter.findChild<QDateEdit *>("wwDBDateTimePicker1")->setDate(from);
        filter.findChild<QDateEdit *>("wwDBDateTimePicker2")->setDate(to);
    };
    const QString text = journal_fixture::previewAfterChange(
        env, "Internal Billing Accuracy Report",
        [dates](QDialog &filter) {
            dates(filter, QDate(2026, 3, 1), QDate(2026, 3, 31));
            // The callback presses OK itself, so that the second one changes the controls after
            // the choice has been taken.
            filter.findChild<QPushButton *>("BitBtn1")->click();
        },
        [dates](QDialog &filter) {
            dates(filter, QDate(2026, 4, 1), QDate(2026, 4, 30));
            filter.findChild<QLineEdit *>("wwDBLookupCombo8")->setText("S1");
        });
    EXPECT_TRUE(inOrder(text, {"01/03/2026 - 31/03/2026", " - S2", "0000000081"})) << text.toStdString();
}

TEST(ApDocuments, EachFilterReadsItsOwnTables)
{
    ApDocumentsEnv env;
    // The definitions are held as function pointers and called inside the loop, when the
    // environment already exists.
    const struct {
        journals::JournalDefinition (*definition)();
        const char *baseSql;
        const char *headerObject;
    } cases[] = {
        {journals::receiveJournalErp, "Select \r\n*\r\nFrom AP_SRC\r\n", "tblAP_SRC"},
        {journals::adjustJournalErp, "Select \r\n*\r\nFrom STK_ADJ\r\n", "tblSTK_ADJ"},
        {journals::supplierReturnJournal, "Select \r\n*\r\nFrom AP_SRF\r\n", "tblSupplierReturn"},
        {journals::internalBillingJournal,
         "Select \r\nStk_MLedger.*, (Select Count(S_PluCode) from Stk_Sledger where Stk_Sledger.s_id=Stk_Mledger.s_id "
         ") S_ItemCount\r\nFrom Stk_MLedger\r\n",
         "tblMLedger"},
    };
    for (const auto &c : cases) {
        journals::TdlgJournalFilter f(c.definition());
        // The statement is compared as exact text, including line breaks and the space before the
        // closing bracket, so even a change of layout in the SQL shows up here.
        EXPECT_EQ(f.baseSql().toStdString(), c.baseSql);
        EXPECT_EQ(f.module().headers()->objectName(), c.headerObject);
        // The lines must have the header dataset as their master; that link is what ties them to
        // the current document.
        EXPECT_EQ(f.module().lines()->masterSource(), f.module().headers()) << c.headerObject;
    }
    journals::TdlgJournalFilter billing(journals::internalBillingJournal());
    // The billing journal is always of one store: no all-stores or region choice.
    EXPECT_EQ(billing.storeBox().radio(StoreOption::All), nullptr);
    EXPECT_EQ(billing.storeBox().radio(StoreOption::Region), nullptr);
    EXPECT_EQ(billing.storeBox().combo(StoreOption::Region), nullptr);
    // This one is an ASSERT because the next line dereferences the radio button.
    ASSERT_NE(billing.storeBox().radio(StoreOption::Store), nullptr);
    EXPECT_TRUE(billing.storeBox().radio(StoreOption::Store)->isChecked());
    billing.ComboBox1->setCurrentIndex(-1);  // OK runs the query only
    billing.cxButton1->click();
    data::Dataset &headers = *billing.module().headers();
    // The two are BL1 and BL3. BL2 is of the same store but has an empty invoice number.
    ASSERT_EQ(headers.recordCount(), 2) << "invoiced documents of the store only";
    // BL3 is the useful record to stand on: it has no lines, so the counting subquery must give 0
    // and the document must still be listed.
    headers.last();
    EXPECT_EQ(headers.fieldByName("S_ID").asString(), "BL3");
    EXPECT_EQ(headers.fieldByName("S_ITEMCOUNT").asInteger(), 0);
    // The header row holds only the code S2; the name comes from the store table.
    EXPECT_EQ(headers.fieldByName("StoreToDesc").asString(), "Hill");
}

TEST(ApDocuments, RestrictedUsersFindTheirRangesLocked)
{
    {
        // The inner block ends this environment and its filter before the next one is built, so
        // two environments never exist side by side.
        ApDocumentsEnv env(/*linkType*/ 1);
        journals::TdlgJournalFilter adjust(journals::adjustJournalErp());
        EXPECT_FALSE(adjust.cbFilter->isEnabled());
        for (const char *name : {"wwDBLookupCombo1", "wwDBLookupCombo2"}) {
            // Both ends hold the login's own code, which narrows the range to that one user. Being
            // disabled, neither the boxes nor the filter tick can widen it.
            EXPECT_EQ(adjust.findChild<QLineEdit *>(name)->text(), "ANN") << name;
            EXPECT_FALSE(adjust.findChild<QLineEdit *>(name)->isEnabled()) << name;
        }
    }
    ApDocumentsEnv env(0, /*supplierGroup*/ true);
    // For a supplier group the login's code is used as the supplier code. ANN is not a seeded
    // supplier, yet the boxes still show it, so the value comes from the login and not from the
    // supplier table.
    for (auto definition : {journals::receiveJournalErp, journals::supplierReturnJournal}) {
        journals::TdlgJournalFilter f(definition());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        for (const char *name : {"wwDBLookupCombo7", "wwDBLookupCombo8"}) {
            EXPECT_EQ(f.findChild<QLineEdit *>(name)->text(), "ANN") << f.objectName().toStdString();
            EXPECT_FALSE(f.findChild<QLineEdit *>(name)->isEnabled()) << name;
        }
    }
}

TEST(ApDocuments, BillingReportsPrintEachDocumentsDefaultPriceSums)
{
    ApDocumentsEnv env;
    // Only BL1 gets a default price. Its sum is 8 x 3 = 24.00, an amount that appears nowhere else
    // in the fixture: the document's own totals are 25 and 20, and the sent quantity would give
    // 30.00.
    env.dbs.exec("POSSTK", "UPDATE STK_SLEDGER SET S_DEFAULT_PRICE = 3 WHERE S_ID = 'BL1'");
    // Layouts that print the sums pipeline where the shipped ones print the terms.
    for (const char *name : {"Internal Billing Journal Without SKU Details", "Internal Billing Journal With SKU Details"}) {
        QFile shipped(testing_support::sourceDir() + QStringLiteral("/templates/journal/%1.rtm").arg(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray text = shipped.readAll();
        // The search text includes indentation and line ends, and the file is read as bytes so
        // that they stay unchanged. Without the check that follows, a reworded layout would make
        // the replacement do nothing and the test would fail later on a missing 24.00.
        const QByteArray terms = "      fontSize = 8\n      field = S_TERMS\n";
        ASSERT_TRUE(text.contains(terms)) << name;
        text.replace(terms, "      fontSize = 8\n      format = \"#,0.00;-#,0.00\"\n      pipeline = ppDBBillingMLSum\n"
                            "      field = S_DEFAULT_PRICETOTAL\n");
        // This overwrites the copy the environment's constructor has made, so it must come after
        // the environment and before the first preview.
        env.dir.write(QStringLiteral("Journal/%1.rtm").arg(name), text);
    }
    journals::RegisterCatalogueEntries();
    for (int type : {0, 1}) {
        env.messages.clear();
        const QString text = previewToPdf(env, "Internal Billing/Invoicing Journal", [type](QDialog &dialog) {
            journalChoice(type, false)(dialog);
            auto &filter = static_cast<journals::TdlgJournalFilter &>(dialog);
            // The bill-to range spans every store until the user narrows it.
            filter.cbFilter->click();
            EXPECT_EQ(static_cast<QLineEdit *>(filter.rangeFrom(2))->text(), "S1");
            EXPECT_EQ(static_cast<QLineEdit *>(filter.rangeTo(2))->text(), "S2");
            // The second click undoes the first, so the preview runs without the ranges that were
            // opened just to be read.
            filter.cbFilter->click();
        });
        // BL1: 8 invoiced at a default price of 3.00.
        EXPECT_TRUE(inOrder(text, {"0000000081", "24.00", "0000000083"})) << type << text.toStdString();
        EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
    }
}
