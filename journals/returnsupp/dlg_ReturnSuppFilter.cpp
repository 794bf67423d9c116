// The return-by-supplier filter over the Extract-then-filter base, and its
// report dialog.

#include "journals/returnsupp/dlg_ReturnSuppFilter.h"

#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/LineJournals.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace journals {

using namespace framework::filter;

// Provides the data, the filter dialog and the report dialog for stock returned per supplier. The
// module opens the item lists and gives the grouped query lookup fields for descriptions. The
// filter describes its store box and ranges to the family base, adds its own status, date,
// reference and sort controls, and turns their state into the query text and captions on Extract.
// A tick on "Sku Code" decides which of the two ranges narrows the extracted rows. The report then
// reads the same query dataset, so the module has to outlive the report dialog.
ReturnSuppModule::ReturnSuppModule()
{
    const QString app = dbApp->databaseName();
    tblStockR = data::makeDataset(this, "tblStockR", app,
                                  {"Select M_PluCode, M_DESC, M_ODESC, M_BARCODE, M_COLOR, M_SIZE From Mas_Stock"});
    tblItems = data::makeDataset(this, "tblStock", app,
                                 {"Select M_PluLinkID, M_DESC, M_ODESC, M_BARCODE, M_COLOR, M_SIZE From Mas_Stock"});
    // The return lines are opened on the stock database, while the item lists above use the
    // application database. No SQL is given yet, because the text depends on the choices made at
    // Extract.
    qryReturnSupp = data::makeDataset(this, "qryReturnSupp", dbStk->databaseName());
    // Read when first needed: a lookup window, the report.
    for (data::Dataset *list : {tblStockR, tblItems}) {
        // The flag is set before open() so that the call itself need not read Mas_Stock.
        list->setOpenOnDemand(true);
        list->open();
    }
    qryReturnSupp->addLookupField(QStringLiteral("SupplierDesc"), QStringLiteral("S_SUPPLIER"), tblSupplier,
                                  QStringLiteral("M_CODE"), QStringLiteral("M_DESC"));
    const struct {
        const char *name, *column;
    } items[] = {{"Desc", "M_DESC"}, {"OtherDesc", "M_ODESC"}, {"Color", "M_COLOR"}, {"Size", "M_SIZE"},
                 {"BarCode", "M_BARCODE"}};
    // Items are matched by link id, not by code, which is why the grouped query also selects and
    // groups by S_PluLinkID.
    for (const auto &item : items)
        qryReturnSupp->addLookupField(QLatin1String(item.name), QStringLiteral("S_PLULINKID"), tblItems,
                                      QStringLiteral("M_PLULINKID"), QLatin1String(item.column));
}

ReturnSuppModule::~ReturnSuppModule()
{
    // The datasets go before the module's connections.
    delete qryReturnSupp;
    // Goes after the query, whose lookup fields refer to this list.
    delete tblItems;
    delete tblStockR;
}

namespace {

ExtractFilterDefinition returnSuppDefinition(ReturnSuppModule &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgReturnSuppFilter");
    d.caption = QStringLiteral("Stock Return by Supplier Filter");
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    d.storeBox = {QStringLiteral("GroupBox3"),
                  {{StoreOption::Store, QStringLiteral("RadioButton1"), QStringLiteral("Select by Store"),
                    QStringLiteral("wwDBLookupComboStore")},
                   {StoreOption::All, QStringLiteral("RadioButton2"), QStringLiteral("Select All Store")},
                   {StoreOption::Range, QStringLiteral("RadioButton3"), QStringLiteral("Store Range From"),
                    QStringLiteral("wwDBLookupCombo1"), QStringLiteral("wwDBLookupCombo2")}}};
    // The order must match the Range enum: supplier is 0 and item is 1, and the dialog addresses
    // the ranges by these positions.
    d.ranges = {{QStringLiteral("Supplier"), QStringLiteral("wwDBLookupCombo3"), QStringLiteral("wwDBLookupCombo4"),
                 {RangeKind::Code, QStringLiteral("S_SUPPLIER"), QStringLiteral("S_SUPPLIER"),
                  QStringLiteral("Supplier : Error !"), QStringLiteral("Supplier : ")},
                 m.tblSupplier},
                {QStringLiteral("Sku Code"), QStringLiteral("LookupComboDg1"), QStringLiteral("LookupComboDg2"),
                 {RangeKind::Code, QStringLiteral("S_PLUCODE"), QStringLiteral("S_PLUCODE"),
                  QStringLiteral("Sku Code : Error !"), QStringLiteral("Sku Code : ")},
                 m.tblStockR}};
    // Tells the base which range belongs to a restricted supplier; cbSkuFilterClick asks for the
    // resulting locks before it re-enables that range.
    d.restricted.supplierRange = TdlgReturnSuppFilter::SupplierRange;
    return d;
}

// The choices are not needed here, since the captions arrive in the report inputs and the rows are
// in the module's query.
QDialog *returnSuppReport(ReturnSuppModule &m, const ReturnSuppChoices &, const ReportInputs &in)
{
    return new TdlgReturnSuppDoc(m, in);
}

}  // namespace

TdlgReturnSuppFilter::TdlgReturnSuppFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<ReturnSuppModule>(), returnSuppReport, returnSuppDefinition, parent)
{
    addChoices(choicesBox());
    cbSkuFilter = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbSkuFilter->setObjectName(QStringLiteral("cbSkuFilter"));
    // Puts the tick box in the item range's own row of the panel. The cast is unchecked and relies
    // on the panel using a grid layout.
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbSkuFilter, SkuRange, 4);
    for (QWidget *end : {ranges()->from(SkuRange), ranges()->to(SkuRange)}) {
        // Also unchecked: the item range's two ends must be lookup combos of this class, so
        // changing the range's control kind means changing this loop.
        auto *combo = static_cast<framework::TLookupComboDg *>(end);
        combo->setLookupField(QStringLiteral("M_PLUCODE"));
        combo->setCaption(QStringLiteral("Trimming Search Record"));
        combo->SetDefaultMatch(QStringLiteral("P"));
        // Each entry holds column, width and title separated by tabs. The columns must be among
        // those tblStockR selects.
        combo->setSelected({QStringLiteral("M_PLUCODE\t15\tSku Code"), QStringLiteral("M_DESC\t30\tDescription"),
                            QStringLiteral("M_ODESC\t30\tOther Desc"), QStringLiteral("M_BARCODE\t15\tBarCode"),
                            QStringLiteral("M_COLOR\t10\tColor"), QStringLiteral("M_SIZE\t10\tSize")});
    }
    connect(cbSkuFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbSkuFilterClick(); }); });
    // The clicked signal comes from the user and not from setChecked, so the starting state is
    // applied by hand: unticked, the item range is off and, unless locked, the supplier range is
    // on.
    cbSkuFilterClick();
}

void TdlgReturnSuppFilter::cbSkuFilterClick()
{
    const bool sku = cbSkuFilter->isChecked();
    // The item range follows the tick for restricted users too; just the supplier range below is
    // left alone when locks exist.
    ranges()->setRangeEnabled(SkuRange, sku);
    // A supplier login's own supplier range stays locked.
    if (restrictionLocks(definition().restricted).isEmpty())
        ranges()->setRangeEnabled(SupplierRange, !sku);
}

void TdlgReturnSuppFilter::addChoices(QWidget *box)
{
    // The position of a label is the value returnSuppTexts receives, so Hold is 1 and becomes 'H'.
    // Reordering the labels would change the query.
    status = radioGroup(box, "rgStatus", QStringLiteral(" Status "), {"Inbox", "Hold", "Post", "Trash"}, 2, 4);
    box->layout()->addWidget(status);
    auto *dateAndRef = new QGroupBox(box);
    auto *grid = new QGridLayout(dateAndRef);
    // Lays out one From/To pair across five columns, so the date and reference rows line up.
    auto row = [&](int r, const QString &group, QWidget *from, QWidget *to) {
        grid->addWidget(new QLabel(group, dateAndRef), r, 0);
        grid->addWidget(new QLabel(QStringLiteral("From"), dateAndRef), r, 1);
        grid->addWidget(from, r, 2);
        grid->addWidget(new QLabel(QStringLiteral("To"), dateAndRef), r, 3);
        grid->addWidget(to, r, 4);
    };
    // The casts here and below depend on the range kind: Date must yield a date edit and RefNo a
    // line edit.
    dateFrom = static_cast<QDateEdit *>(rangeControl(dateAndRef, RangeKind::Date, "DateTimePicker1", false, nullptr));
    dateTo = static_cast<QDateEdit *>(rangeControl(dateAndRef, RangeKind::Date, "DateTimePicker2", true, nullptr));
    row(0, QStringLiteral("Date Range"), dateFrom, dateTo);
    refFrom = static_cast<QLineEdit *>(rangeControl(dateAndRef, RangeKind::RefNo, "Edit1", false, nullptr));
    refTo = static_cast<QLineEdit *>(rangeControl(dateAndRef, RangeKind::RefNo, "Edit2", true, nullptr));
    padReferenceOnExit(refFrom);
    padReferenceOnExit(refTo);
    row(1, QStringLiteral("Reference No."), refFrom, refTo);
    box->layout()->addWidget(dateAndRef);
    auto *sorts = new QWidget(box);
    auto *sortRow = new QHBoxLayout(sorts);
    sortRow->setContentsMargins(0, 0, 0, 0);
    // As with the status, positions carry meaning: index 1 sorts by cost here, and index 1 of the
    // next group sorts ascending.
    sortOrder = radioGroup(sorts, "rgSortOrder", QStringLiteral("Sort Order By"), {"Quantity", "Total Cost"}, 0);
    sortOption = radioGroup(sorts, "rgSortOption", QStringLiteral("Sorting Option"), {"Descending", "Ascending"}, 0);
    sortRow->addWidget(sortOrder);
    sortRow->addWidget(sortOption);
    box->layout()->addWidget(sorts);
}

ExtractionOf<ReturnSuppChoices> TdlgReturnSuppFilter::extractChoices(const ExtractChoices &extract)
{
    ReturnSuppChoices c = choices();
    // choices() leaves a region's stores unread, so the store choice passed in by the base
    // replaces it. This has to happen before the texts are built, or a region's condition would
    // lack its stores.
    c.store = extract.store;
    const ReturnSuppTexts t = returnSuppTexts(c);
    return {{module().qryReturnSupp, t.sql, {.date = t.dateCaption, .sort = t.sortCaption, .store = t.storeCaption}},
            c};
}

// "Sku Code" ticked: the item range replaces the supplier range.
QList<int> TdlgReturnSuppFilter::activeRanges() const
{
    // Returns a single position in both cases, so a value left in the disabled range does not
    // narrow the rows. With the tick set, the list is {1}.
    return cbSkuFilter->isChecked() ? QList<int>{SkuRange} : QList<int>{SupplierRange};
}

ReturnSuppChoices TdlgReturnSuppFilter::choices() const
{
    ReturnSuppChoices c;
    c.status = checkedIndex(status);
    c.dateFrom = dateFrom->date();
    c.dateTo = dateTo->date();
    c.refFrom = refFrom->text();
    c.refTo = refTo->text();
    c.sortOrder = checkedIndex(sortOrder);
    c.sortOption = checkedIndex(sortOption);
    c.store = storeBox()->choice();
    // Carries the restricted user's condition into the extraction itself, so it applies whichever
    // range is active afterwards.
    c.restriction = lineRestrictionTerm();
    return c;
}

namespace {

framework::ReportDialogConfig returnSuppReportConfig(ReturnSuppModule &m, const ReportInputs &in)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Return by Supplier");
    c.templateBaseName = QStringLiteral("Stock Return by Supplier");
    c.templateFolder = framework::TemplateFolder::Journal;
    // Binds the report's pipeline to the extracted rows directly; nothing is copied, so the report
    // shows what the dataset holds at that time.
    c.reports.push_back({QStringLiteral("ppReport1"), {{QStringLiteral("ppDBPipeline1"), m.qryReturnSupp}}, {}, {}});
    // The inputs are captured by value because these functions can be called after the
    // constructor's reference is gone. ppLabel3 is deliberately given an empty text.
    c.captions = {{QStringLiteral("ppLabelStore"), [in] { return in.captions.store; }},
                  {QStringLiteral("ppLabelDate"), [in] { return in.captions.date; }},
                  {QStringLiteral("ppLabel3"), [] { return QString(); }},
                  {QStringLiteral("ppLabel4"), [in] { return in.captions.sort; }}};
    return c;
}

}  // namespace

// The configuration is built before the base is constructed, so it may use just the two arguments
// and no member of this dialog.
TdlgReturnSuppDoc::TdlgReturnSuppDoc(ReturnSuppModule &module, const ReportInputs &inputs)
    : TdlgReport(returnSuppReportConfig(module, inputs))
{
    setObjectName(QStringLiteral("dlgReturnSuppDoc"));
}

}  // namespace journals
