// The sales order, delivery, receiving and return journals end to end: from
// the catalogue through the filter and the report dialog to a previewed PDF
// printed from the shipped default templates; the serial numbers under their
// lines; the balance figures; the locks of restricted users.

#include "CatalogueToPdf.h"
#include "QuotationJournalFixture.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "journals/JournalCatalogue.h"
#include "journals/delivery/dlg_DeliveryFilter.h"
#include "journals/dlg_JournalFilter.h"
#include "journals/dm_StockJournal.h"
#include "journals/receive/dlg_ReceiveFilter.h"
#include "journals/return/dlg_ReturnFilter.h"
#include "journals/salesorder/dlg_SalesOrderFilter.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using quotation_test::inOrder;
using quotation_test::pdfText;

namespace {

// Two sales orders (one settled), a supply and a return delivery, a receipt
// with a free-of-charge line, a posted and a held return; serials on the
// supply's first line. The program's default journal templates.
class DocumentsEnv : public testing_support::AppEnvironment {
public:
    explicit DocumentsEnv(int linkType = 0, bool supplierGroup = false, bool serials = false)
        : AppEnvironment(environment(linkType, supplierGroup, serials))
    {
        const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
        for (const QString &name : source.entryList({QStringLiteral("*.rtm")}, QDir::Files)) {
            QFile file(source.filePath(name));
            file.open(QIODevice::ReadOnly);
            dir.write(QStringLiteral("Journal/") + name, file.readAll());
        }
    }

private:
    static Builder environment(int linkType, bool supplierGroup, bool serials)
    {
        Builder builder;
        builder.file("Register.ini", "[REPORT]\r\n");
        builder.seed([supplierGroup](db::ScratchDatabases &dbs) {
            dbs.exec("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES "
                                              "('SALES', 'Sales', '%1')").arg(supplierGroup ? "T" : "F"));
            for (const char *code : {"SALJOU", "OSSJOU", "DELJOU", "RECJOU", "RETJOU"})
                dbs.exec("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES "
                                                  "('SALES', '%1')").arg(QLatin1String(code)));
            dbs.exec("POSSYS", "INSERT INTO MAS_STORE (M_CODE, M_DESC) VALUES ('S1', 'Harbour')");
            dbs.exec("POSSYS", "INSERT INTO MAS_STORE (M_CODE, M_DESC) VALUES ('S2', 'Hill')");
            dbs.exec("POSAPP", "INSERT INTO MAS_USER (M_CODE, M_DESC, M_USERGROUP) VALUES ('ANN', 'Ann Lee', 'SALES')");
            dbs.exec("POSAPP", "INSERT INTO MAS_CUSTOMER (M_CODE, M_DESC) VALUES ('C1', 'Acme Trading')");
            dbs.exec("POSAPP", "INSERT INTO MAS_CUSTOMER (M_CODE, M_DESC) VALUES ('C2', 'Best Foods')");
            dbs.exec("POSAPP", "INSERT INTO MAS_SUPPLIER (M_CODE, M_DESC) VALUES ('V1', 'Vale Supplies')");
            dbs.exec("POSAPP", "INSERT INTO MAS_SUPPLIER (M_CODE, M_DESC) VALUES ('ANN', 'Ann Goods')");
            dbs.exec("POSAPP", "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('L1', 'P1', 'Green Tea')");
            dbs.exec("POSAPP", "INSERT INTO MAS_STOCK (M_PLULINKID, M_PLUCODE, M_DESC) VALUES ('L2', 'P2', 'Rice Bag')");
            const char *headers[] = {
                "('SO1', 'S1', 'S', '', '0000000011', '03/05/2026', 'P', 'N', 'C1', '', 'ANN', 0, 100, 100, 30, 0, 0)",
                "('SO2', 'S2', 'S', '', '0000000012', '03/06/2026', 'P', 'Y', 'C2', '', 'ANN', 0, 50, 50, 0, 0, 0)",
                "('DO1', 'S1', 'D', '', '0000000021', '03/05/2026', 'P', 'N', 'C1', '', 'ANN', 0, 80, 80, 0, 0, 0)",
                "('DO2', 'S1', 'D', 'DR', '0000000022', '03/06/2026', 'P', 'N', 'C2', '', 'ANN', 0, 20, 20, 0, 0, 0)",
                "('RC1', 'S1', 'R', '', '0000000031', '03/05/2026', 'P', 'N', '', 'V1', 'ANN', 0, 0, 0, 0, 200, 200)",
                "('RT1', 'S2', 'E', '', '0000000041', '03/05/2026', 'P', 'N', '', 'V1', 'ANN', 0, 0, 0, 0, 40, 40)",
                "('RT2', 'S2', 'E', '', '0000000042', '03/06/2026', 'H', 'N', '', 'V1', 'ANN', 0, 0, 0, 0, 9, 9)",
            };
            for (const char *h : headers)
                dbs.exec("POSSTK", QStringLiteral("INSERT INTO STK_MLEDGER (S_ID, S_STORE_FROM, S_DOCUMENT, "
                                                  "S_SUB_DOCUMENT, S_REFNO, S_DATE, S_STATUS, S_SETTLE, S_CUSTOMER, "
                                                  "S_SUPPLIER, S_SALESPERSON, S_DISCOUNT, S_TOTAL, S_NETTOTAL, "
                                                  "S_DEPOSIT, S_COSTTOTAL, S_COSTNETTTL) VALUES ") +
                                       QLatin1String(h));
            const char *lines[] = {
                "('SO1', 1, 'P1', 'L1', 4, 25, 100, 0, 0, 0)", "('SO2', 1, 'P2', 'L2', 2, 25, 50, 0, 0, 0)",
                "('DO1', 1, 'P1', 'L1', 3, 20, 60, 0, 0, 0)",  "('DO1', 2, 'P2', 'L2', 1, 20, 20, 0, 0, 0)",
                "('DO2', 1, 'P1', 'L1', 1, 20, 20, 0, 0, 0)",  "('RC1', 1, 'P1', 'L1', 10, 0, 0, 20, 200, 0)",
                "('RC1', 2, 'P2', 'L2', 1, 0, 0, 0, 0, 1)",    "('RT1', 1, 'P2', 'L2', 2, 0, 0, 20, 40, 0)",
            };
            for (const char *l : lines)
                dbs.exec("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER (S_ID, S_SEQNO, S_PLUCODE, S_PLULINKID, "
                                                  "S_QTY, S_PRICE, S_TOTAL, S_COST, S_COSTTOTAL, S_FOC) VALUES ") +
                                       QLatin1String(l));
            for (const char *sn : {"SNA1", "SNA2", "SNA3"})
                dbs.exec("POSSTK", QStringLiteral("INSERT INTO STK_SLEDGER_SN (S_ID, S_PLULINKID, S_SEQNO, S_SN) "
                                                  "VALUES ('DO1', 'L1', 1, '%1')").arg(QLatin1String(sn)));
        });
        builder.settings([serials](app::AppSettings &settings, const testing_support::TempAppDir &dir) {
            settings.JournalFolder = dir.file("Journal");
            settings.CompanyName = QStringLiteral("Kivo Retail");
            settings.DefaultStore = QStringLiteral("S1");
            settings.ReportWithFilterCriteria = QStringLiteral("T");
            settings.SerialNumberTracking = serials ? QStringLiteral("T") : QStringLiteral("F");
            settings.SnLength = QStringLiteral("6");
            settings.SnColumn = QStringLiteral("2");
            settings.CustShipDays = QStringLiteral("7");
        });
        builder.user(QStringLiteral("ANN"), QStringLiteral("Ann Lee"), QStringLiteral("SALES"),
                     [linkType, supplierGroup](app::CurrentUser &user) {
                         user.UserLinkType = linkType;
                         user.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
                     });
        return builder.rights();
    }
};

// Catalogue entry -> filter (all stores, `choose`, OK) -> report dialog
// (Preview) -> preview window (print to file) -> PDF. Returns the PDF's text.
QString previewToPdf(DocumentsEnv &env, const QString &title, std::function<void(journals::TdlgJournalFilter &)> choose)
{
    static int n = 0;
    const QString pdf = env.dir.file(QStringLiteral("journal%1.pdf").arg(++n));
    const bool opened = testing_support::catalogueToPdf(env.messages, title, pdf, [choose](QDialog *dialog) {
        auto *filter = qobject_cast<journals::TdlgJournalFilter *>(dialog);
        EXPECT_NE(filter, nullptr);
        if (filter) {
            filter->RadioButton1->setChecked(true);
            choose(*filter);
            filter->cxButton1->click();
        }
    });
    EXPECT_TRUE(opened) << title.toStdString();
    return pdfText(pdf);
}

void chooseType(journals::TdlgJournalFilter &f, int type)
{
    f.ComboBox1->setCurrentIndex(type);
}

}  // namespace

TEST(DocumentJournals, EveryCatalogueEntryPreviewsItsDocumentsAndTotalsFromTheDefaultTemplates)
{
    DocumentsEnv env;
    journals::RegisterCatalogueEntries();
    struct Case {
        const char *title;
        int type;
        int outstanding;
        QStringList dialogs;
        QStringList pieces;
        QStringList absent;
    };
    const Case cases[] = {
        {"Sales Order Journal", 0, -1, {"dlgSalesOrderFilter", "dlgSalesOrderRpt"},
         {"Sales Order Journal Without PLU Details", "0000000011", "05/03/2026", "Acme Trading", "100.00", "30.00",
          "70.00", "0000000012", "Best Foods", "50.00", "0.00", "50.00", "TOTAL :", "150.00", "30.00", "120.00"},
         {}},
        {"Sales Order Journal", 1, -1, {"dlgSalesOrderFilter", "dlgSalesOrderDRpt"},
         {"0000000011", "P1", "Green Tea", "4.000", "100.00", "GRAND TOTAL :", "100.00", "DEPOSIT :", "30.00",
          "BALANCE :", "70.00", "0000000012", "Rice Bag", "2.000", "BALANCE :", "50.00", "DEPOSIT :", "30.00",
          "BALANCE :", "120.00"},
         {}},
        {"Outstanding Sales Order Journal", 0, 0, {"dlgSalesOrderFilter", "dlgSalesOrderRpt"},
         {"Outstanding Sales Order Journal", "0000000011", "100.00", "30.00", "70.00", "TOTAL :", "100.00", "30.00",
          "70.00"},
         {"0000000012"}},
        {"Outstanding Sales Order Journal", 1, 0, {"dlgSalesOrderFilter", "dlgSalesOrderDRpt"},
         {"0000000011", "Green Tea", "4.000", "BALANCE :", "70.00", "BALANCE :", "70.00"}, {"0000000012"}},
        {"Delivery Order Journal", 0, -1, {"dlgDeliveryFilter", "dlgDeliveryRpt"},
         {"Delivery Order Journal Without PLU Details", "0000000021", "Acme Trading", "80.00", "0000000022", "Best Foods",
          "DR", "20.00", "TOTAL :", "100.00"},
         {}},
        {"Delivery Order Journal", 1, -1, {"dlgDeliveryFilter", "dlgDeliveryDRpt"},
         {"0000000021", "P1", "Green Tea", "3.000", "60.00", "P2", "Rice Bag", "20.00", "GRAND TOTAL :", "80.00",
          "0000000022", "GRAND TOTAL :", "100.00"},
         {}},
        {"Stock Receive Journal", 0, -1, {"dlgReceiveFilter", "dlgReceiveRpt"},
         {"Stock Receiving Journal Without PLU Details", "0000000031", "Vale Supplies", "200.00", "TOTAL :", "200.00"},
         {}},
        {"Stock Receive Journal", 1, -1, {"dlgReceiveFilter", "dlgReceiveDRpt"},
         {"0000000031", "Vale Supplies", "P1", "Green Tea", "10.000", "20.00", "200.00", "P2", "Rice Bag",
          "GRAND TOTAL :", "200.00"},
         {}},
        {"Stock Return Journal", 0, -1, {"dlgReturnFilter", "dlgReturnRpt"},
         {"Return Outwards Journal Without PLU Details", "0000000041", "Vale Supplies", "40.00", "TOTAL :", "40.00"},
         {"0000000042"}},
        {"Stock Return Journal", 1, -1, {"dlgReturnFilter", "dlgReturnDRpt"},
         {"0000000041", "RETURN BY :", "P2", "Rice Bag", "2.000", "40.00", "SUB TOTAL DEPRECIATE :", "GRAND TOTAL :",
          "40.00"},
         {"0000000042"}},
    };
    for (const Case &c : cases) {
        env.messages.clear();
        const QString text = previewToPdf(env, c.title, [&c](journals::TdlgJournalFilter &f) {
            chooseType(f, c.type);
            if (c.outstanding >= 0)
                f.ComboBox2->setCurrentIndex(c.outstanding);
        });
        const std::string what = std::string(c.title) + " type " + std::to_string(c.type) + ": ";
        EXPECT_EQ(env.messages.modalNames().mid(0, 2), c.dialogs) << what;
        EXPECT_TRUE(inOrder(text, c.pieces)) << what << text.toStdString();
        for (const QString &absent : c.absent)
            EXPECT_FALSE(text.contains(absent)) << what << absent.toStdString();
        EXPECT_TRUE(env.messages.texts().isEmpty()) << what << env.messages.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(journals::dmStockJournal(), nullptr) << "the data module ends with its filter";
}

TEST(DocumentJournals, SerialNumbersPrintUnderTheirLinesReadOncePerDocument)
{
    DocumentsEnv env(0, false, /*serials*/ true);
    journals::RegisterCatalogueEntries();
    const QString text = previewToPdf(env, "Delivery Order Journal", [](journals::TdlgJournalFilter &f) {
        EXPECT_EQ(f.ComboBox1->count(), 3);
        EXPECT_EQ(f.ComboBox1->itemText(2), "3. Delivery Order Journal With Serial Number");
        chooseType(f, 2);
    });
    EXPECT_EQ(env.messages.modalNames().value(1), "dlgDeliverySRpt");
    // SN_LENGTH 6, SN_COLUMN 2: two serials to a memo line.
    EXPECT_TRUE(inOrder(text, {"Delivery Order Journal With Serial Number", "0000000021", "P1", "Green Tea", "3.000",
                               "60.00", "SNA1 SNA2", "SNA3", "P2", "Rice Bag", "0000000022", "P1", "GRAND TOTAL :"}))
        << text.toStdString();
    EXPECT_EQ(text.count("SNA"), 3) << "the serials print under their own line only";
    EXPECT_TRUE(env.messages.texts().isEmpty()) << env.messages.texts().join(" | ").toStdString();
}

TEST(DocumentJournals, FocLinesOnlyNarrowTheLinesNotTheDocuments)
{
    DocumentsEnv env;
    journals::RegisterCatalogueEntries();
    const QString text = previewToPdf(env, "Stock Receive Journal", [](journals::TdlgJournalFilter &f) {
        f.findChild<QCheckBox *>("cbFOC")->setChecked(true);
        chooseType(f, 1);
    });
    EXPECT_TRUE(inOrder(text, {"0000000031", "P2", "Rice Bag", "GRAND TOTAL :", "200.00"})) << text.toStdString();
    EXPECT_FALSE(text.contains("Green Tea")) << "the line without a free-of-charge quantity is left out";
}

TEST(DocumentJournals, RestrictedUsersFindTheirRangesLocked)
{
    {
        DocumentsEnv env(/*linkType*/ 2);
        journals::TdlgJournalFilter f(journals::salesOrderJournal());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        EXPECT_EQ(f.findChild<QLineEdit *>("wwDBLookupCombo3")->text(), "ANN");
        EXPECT_FALSE(f.findChild<QLineEdit *>("wwDBLookupCombo4")->isEnabled());
    }
    DocumentsEnv env(0, /*supplierGroup*/ true);
    for (auto definition : {journals::receiveJournal, journals::returnJournal}) {
        journals::TdlgJournalFilter f(definition());
        EXPECT_TRUE(f.cbFilter->isChecked());
        EXPECT_FALSE(f.cbFilter->isEnabled());
        for (const char *name : {"wwDBLookupCombo7", "wwDBLookupCombo8"}) {
            EXPECT_EQ(f.findChild<QLineEdit *>(name)->text(), "ANN") << f.objectName().toStdString();
            EXPECT_FALSE(f.findChild<QLineEdit *>(name)->isEnabled()) << name;
        }
    }
    journals::TdlgJournalFilter delivery(journals::deliveryJournal());
    EXPECT_TRUE(delivery.cbFilter->isEnabled()) << "the delivery journal has no supplier range";
}

TEST(DocumentJournals, SalesOrderFilterOpensWithTheShipDaysAndItsBalancesAreCurrency)
{
    DocumentsEnv env;  // CUST_SHIP_DAYS 7
    journals::TdlgJournalFilter f(journals::salesOrderJournal());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker5")->date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(f.findChild<QDateEdit *>("wwDBDateTimePicker6")->date(), today.addDays(7));
    f.RadioButton1->setChecked(true);
    f.ComboBox1->setCurrentIndex(-1);  // no report type: OK runs the query only
    f.cxButton1->click();
    data::Dataset &headers = *f.dm().tblMLedger;
    ASSERT_EQ(headers.recordCount(), 2);
    headers.first();
    EXPECT_DOUBLE_EQ(journals::documentBalance(headers).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(journals::grandBalance(headers).toDouble(), 120.0);
}

TEST(DocumentJournals, ReportDialogNamesAndSavedLayoutPrefixes)
{
    DocumentsEnv env;
    auto filter = std::make_unique<journals::TdlgJournalFilter>(journals::salesOrderJournal());
    filter->ReportMode = "NORM";
    {
        journals::TdlgJournalReport rpt(journals::salesOrderReport(), *filter, "dlgSalesOrderRpt");
        EXPECT_EQ(rpt.DocName(), "Sales Order Journal Without Sku Details");
        EXPECT_TRUE(rpt.DefaultTemplate().endsWith("/Sales Order Journal Without PLU Details.rtm"));
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith("/Sales ORder Journal Without PLU Details "))
            << rpt.LayoutPrefix().toStdString();
    }
    filter->ReportMode = "OUT_PARTIAL";
    {
        journals::TdlgJournalReport rpt(journals::salesOrderReport(), *filter, "dlgSalesOrderRpt");
        EXPECT_EQ(rpt.windowTitle(), "Partial Outstanding Journal");
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith("/Partial OS Sales Order Journal Without PLU Details "));
    }
    filter.reset();  // one journal data module at a time
    journals::TdlgJournalFilter delivery(journals::deliveryJournal());
    const journals::JournalReportDefinition serials = journals::documentJournalReport(
        "Delivery Order Journal", "Delivery", journals::ItemDetails::Serials, journals::Figures::Price);
    journals::TdlgJournalReport srpt(serials, delivery, "dlgDeliverySRpt");
    EXPECT_EQ(srpt.windowTitle(), "Journal");
    EXPECT_EQ(srpt.DocName(), "Delivery Order Journal With Serial Number");
    EXPECT_TRUE(srpt.DefaultTemplate().endsWith("/Delivery Order Journal With Serial Number.rtm"));
    EXPECT_TRUE(srpt.LayoutPrefix().endsWith("/Delivery Order Journal With Serial Number "));
}
