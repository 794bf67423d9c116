// The internal billing accuracy filter and its report dialog.

#include "journals/billing/dlg_InternalBillingAccuracyFilter.h"

#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/ReportInputs.h"
#include "journals/LineJournals.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/core/DateFormat.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace journals {

namespace fl = framework::filter;

namespace {

// Lets the user choose dates, reference numbers and billed stores, sums the posted billing lines
// for them and shows the sums in a report dialog. The constructor declares the datasets with their
// lookup and calculated fields, then connects, then opens the store list that fills the store
// range. OK gathers the choices, reopens tblBillingSum with a new statement and runs the report
// over it; while rows are read, tblBillingSumCalcFields fills the two figures that the statement
// does not deliver. These two names link each dataset to its connection, so both sides must use
// the same one.
const QString storeDb = QStringLiteral("CoDbStore");
const QString billDb = QStringLiteral("CoDbBill");

// The report over the sums OK opened, with the billed stores (a range) and
// the "Period" caption of that OK.
framework::ReportDialogConfig accuracyReportConfig(data::Dataset &sums, const fl::ReportInputs &inputs)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Journal");
    c.docName = QStringLiteral("Internal Billing Accuracy Report");
    c.templateBaseName = c.docName;
    c.templateFolder = framework::TemplateFolder::Journal;
    framework::ReportComponentConfig billing;
    billing.name = QStringLiteral("ppRBillingML");
    billing.pipelines << framework::PipelineBinding{QStringLiteral("ppDBBillingML"), &sums};
    billing.previewHandler = QStringLiteral("ppRBillingMLPreviewFormCreate");
    c.reports = {billing};
    // The handlers answer with the captions of the OK that opened this report, so the printed
    // period and stores belong to the sums shown.
    c.calcHandlers = {{QStringLiteral("ppVPeriodCalc"), fl::captionOf(inputs, &fl::ReportCaptions::period)},
                      {QStringLiteral("ppVStoreToCalc"), [store = inputs.stores.caption] { return store; }}};
    return c;
}

}  // namespace

TdlgInternalBillingAccuracyFilter::TdlgInternalBillingAccuracyFilter(QWidget *parent)
    : QDialog(parent), m_module(this)
{
    setObjectName(QStringLiteral("dlgInternalBillingAccuracyFilter"));
    setWindowTitle(QStringLiteral("Internal Billing - Accuracy Rate Filter"));
    tblStore = m_module.dataset("tblStore", storeDb, {"SELECT M_CODE,M_DESC, M_ODESC FROM MAS_STORE", "ORDER BY M_CODE"});
    // Has no statement yet, since that depends on the choices; BitBtn1Click sets it before
    // opening.
    tblBillingSum = m_module.dataset("tblBillingSum", billDb);
    tblBillingSum->addLookupField(QStringLiteral("StoreToDesc"), QStringLiteral("S_STORE_TO"), tblStore,
                                  QStringLiteral("M_CODE"), QStringLiteral("M_DESC"));
    // These names are used again in tblBillingSumCalcFields, and both fields have to exist before
    // the dataset is opened.
    for (const char *name : {"Variant", "Accuracy"})
        tblBillingSum->addCalculatedField(QLatin1String(name), QMetaType::Double);
    tblBillingSum->setOnCalcFields([this](data::Dataset &d) { tblBillingSumCalcFields(d); });
    CoDbStore = m_module.connect("CoDbStore", storeDb, "POSSYS");
    CoDbBill = m_module.connect("CoDbBill", billDb, "POSSTK");
    // Needs the store connection made above. The list serves the store range and also the
    // StoreToDesc lookup, so it stays open as long as the dialog.
    tblStore->open();

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("INTERNAL BILLING - ACCURACY RATE FILTER"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(heading);
    Panel1 = new fl::RangePanel(this);
    // The order of these calls fixes the range numbers: 0 dates, 1 references, 2 stores. choices()
    // and the presets below rely on them.
    Panel1->addRange(QStringLiteral("Document Date"), fl::RangeKind::Date, QStringLiteral("wwDBDateTimePicker1"),
                     QStringLiteral("wwDBDateTimePicker2"), nullptr);
    Panel1->addRange(QStringLiteral("Reference No."), fl::RangeKind::RefNo, QStringLiteral("CEdit5"),
                     QStringLiteral("CEdit6"), nullptr);
    Panel1->addRange(QStringLiteral("Billing To Store"), fl::RangeKind::Code, QStringLiteral("wwDBLookupCombo7"),
                     QStringLiteral("wwDBLookupCombo8"), tblStore);
    layout->addWidget(Panel1);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });

    // Today only, every reference number, up to the last store.
    const QDate today = platform::today();
    // The unchecked cast holds because range 0 was added with the Date kind.
    static_cast<QDateEdit *>(Panel1->from(0))->setDate(today);
    static_cast<QDateEdit *>(Panel1->to(0))->setDate(today);
    // The list is ordered by M_CODE, so its last row holds the highest code. With no stores there
    // is no row to read and the upper end is left as it was.
    tblStore->last();
    if (!tblStore->isEmpty())
        fl::setRangeControlText(Panel1->to(2), tblStore->fieldByName(QStringLiteral("M_CODE")).asString());
}

TdlgInternalBillingAccuracyFilter::~TdlgInternalBillingAccuracyFilter() = default;

BillingAccuracyChoices TdlgInternalBillingAccuracyFilter::choices() const
{
    const QList<fl::RangeValue> values = Panel1->values();
    BillingAccuracyChoices c;
    c.from = values.value(0).from.toDate();
    c.to = values.value(0).to.toDate();
    // Text that is not a number becomes 0, which the statement writes as ten zeros.
    c.refFrom = values.value(1).from.toLongLong();
    c.refTo = values.value(1).to.toLongLong();
    c.storeFrom = values.value(2).from.toString();
    c.storeTo = values.value(2).to.toString();
    // Taken without a prefix, as the statement reads a single table and uses no alias.
    c.restriction = lineRestrictionTerm();
    return c;
}

void TdlgInternalBillingAccuracyFilter::BitBtn1Click()
{
    const BillingAccuracyChoices c = choices();
    fl::ReportInputs inputs;
    // The store range travels as one store choice, with the lower code first and the upper code
    // last.
    inputs.stores = {{fl::StoreScope::Store, c.storeFrom, {}, true, c.storeTo}, billingStoreCaption(c)};
    inputs.captions.period = billingPeriodCaption(c);
    tblBillingSum->close();
    tblBillingSum->clearSql();
    tblBillingSum->setSql(billingAccuracySql(c));
    // An error here leaves the method before the report is built, so no dialog appears over a
    // failed query.
    tblBillingSum->open();
    // Refers to tblBillingSum itself, not a copy; running it modally keeps the dataset from being
    // reopened by another OK meanwhile.
    framework::TdlgReport report(accuracyReportConfig(*tblBillingSum, inputs));
    report.setObjectName(QStringLiteral("dlgInternalBillingAccuracyDoc"));
    platform::Modal::exec(&report);
}

void TdlgInternalBillingAccuracyFilter::BitBtn2Click()
{
    reject();
}

// Runs for each row through setOnCalcFields. Variant is a difference of quantities and Accuracy a
// ratio of amounts at cost: 10 delivered and 8 invoiced at a cost of 5 give a Variant of 2 and,
// from 50 and 40, an Accuracy of 80. A negative Variant means more was invoiced than delivered.
void TdlgInternalBillingAccuracyFilter::tblBillingSumCalcFields(data::Dataset &d)
{
    auto num = [&d](const char *field) { return d.fieldByName(QLatin1String(field)).asFloat(); };
    d.fieldByName(QStringLiteral("Variant")).setValue(num("S_DELIVERY_QTY") - num("S_INVOICE_QTY"));
    d.fieldByName(QStringLiteral("Accuracy")).setValue(billingAccuracy(num("S_DELIVERY_AMT"), num("S_INVOICE_AMT")));
}

}  // namespace journals
