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

ReturnSuppModule::ReturnSuppModule()
{
    const QString app = dbApp->databaseName();
    tblStockR = data::makeDataset(this, "tblStockR", app,
                                  {"Select M_PluCode, M_DESC, M_ODESC, M_BARCODE, M_COLOR, M_SIZE From Mas_Stock"});
    tblItems = data::makeDataset(this, "tblStock", app,
                                 {"Select M_PluLinkID, M_DESC, M_ODESC, M_BARCODE, M_COLOR, M_SIZE From Mas_Stock"});
    qryReturnSupp = data::makeDataset(this, "qryReturnSupp", dbStk->databaseName());
    // Read when first needed: a lookup window, the report.
    for (data::Dataset *list : {tblStockR, tblItems}) {
        list->setOpenOnDemand(true);
        list->open();
    }
    qryReturnSupp->addLookupField(QStringLiteral("SupplierDesc"), QStringLiteral("S_SUPPLIER"), tblSupplier,
                                  QStringLiteral("M_CODE"), QStringLiteral("M_DESC"));
    const struct {
        const char *name, *column;
    } items[] = {{"Desc", "M_DESC"}, {"OtherDesc", "M_ODESC"}, {"Color", "M_COLOR"}, {"Size", "M_SIZE"},
                 {"BarCode", "M_BARCODE"}};
    for (const auto &item : items)
        qryReturnSupp->addLookupField(QLatin1String(item.name), QStringLiteral("S_PLULINKID"), tblItems,
                                      QStringLiteral("M_PLULINKID"), QLatin1String(item.column));
}

ReturnSuppModule::~ReturnSuppModule()
{
    // The datasets go before the module's connections.
    delete qryReturnSupp;
    delete tblItems;
    delete tblStockR;
}

// The choice controls as the definition makes them.
struct ReturnSuppControls {
    QGroupBox *status = nullptr, *sortOrder = nullptr, *sortOption = nullptr;
    QDateEdit *dateFrom = nullptr, *dateTo = nullptr;
    QLineEdit *refFrom = nullptr, *refTo = nullptr;
};

namespace {

TdlgReturnSuppFilter &self(TdlgExtractFilter &f) { return static_cast<TdlgReturnSuppFilter &>(f); }

ReturnSuppControls addChoices(QWidget *box)
{
    ReturnSuppControls c;
    c.status = radioGroup(box, "rgStatus", QStringLiteral(" Status "), {"Inbox", "Hold", "Post", "Trash"}, 2, 4);
    box->layout()->addWidget(c.status);
    auto *ranges = new QGroupBox(box);
    auto *grid = new QGridLayout(ranges);
    auto row = [&](int r, const QString &group, QWidget *from, QWidget *to) {
        grid->addWidget(new QLabel(group, ranges), r, 0);
        grid->addWidget(new QLabel(QStringLiteral("From"), ranges), r, 1);
        grid->addWidget(from, r, 2);
        grid->addWidget(new QLabel(QStringLiteral("To"), ranges), r, 3);
        grid->addWidget(to, r, 4);
    };
    c.dateFrom = static_cast<QDateEdit *>(rangeControl(ranges, RangeKind::Date, "DateTimePicker1", false, nullptr));
    c.dateTo = static_cast<QDateEdit *>(rangeControl(ranges, RangeKind::Date, "DateTimePicker2", true, nullptr));
    row(0, QStringLiteral("Date Range"), c.dateFrom, c.dateTo);
    c.refFrom = static_cast<QLineEdit *>(rangeControl(ranges, RangeKind::RefNo, "Edit1", false, nullptr));
    c.refTo = static_cast<QLineEdit *>(rangeControl(ranges, RangeKind::RefNo, "Edit2", true, nullptr));
    padReferenceOnExit(c.refFrom);
    padReferenceOnExit(c.refTo);
    row(1, QStringLiteral("Reference No."), c.refFrom, c.refTo);
    box->layout()->addWidget(ranges);
    auto *sorts = new QWidget(box);
    auto *sortRow = new QHBoxLayout(sorts);
    sortRow->setContentsMargins(0, 0, 0, 0);
    c.sortOrder = radioGroup(sorts, "rgSortOrder", QStringLiteral("Sort Order By"), {"Quantity", "Total Cost"}, 0);
    c.sortOption = radioGroup(sorts, "rgSortOption", QStringLiteral("Sorting Option"), {"Descending", "Ascending"}, 0);
    sortRow->addWidget(c.sortOrder);
    sortRow->addWidget(c.sortOption);
    box->layout()->addWidget(sorts);
    return c;
}

ExtractFilterDefinition returnSuppDefinition(const std::shared_ptr<ReturnSuppControls> &controls)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgReturnSuppFilter");
    d.caption = QStringLiteral("Stock Return by Supplier Filter");
    d.createModule = [] { return std::make_unique<ReturnSuppModule>(); };
    d.lists = [](QObject &m) {
        auto &dm = static_cast<ReturnSuppModule &>(m);
        return ExtractLists{dm.tblStore, dm.tblRegion, dm.qryStore};
    };
    d.addChoices = [controls](TdlgExtractFilter &, QWidget *box) { *controls = addChoices(box); };
    d.storeBox = {QStringLiteral("GroupBox3"),
                  {{StoreOption::Store, QStringLiteral("RadioButton1"), QStringLiteral("Select by Store"),
                    QStringLiteral("wwDBLookupComboStore")},
                   {StoreOption::All, QStringLiteral("RadioButton2"), QStringLiteral("Select All Store")},
                   {StoreOption::Range, QStringLiteral("RadioButton3"), QStringLiteral("Store Range From"),
                    QStringLiteral("wwDBLookupCombo1"), QStringLiteral("wwDBLookupCombo2")}}};
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &c) { return self(f).extractReturns(c); };
    d.ranges = {{QStringLiteral("Supplier"), QStringLiteral("wwDBLookupCombo3"), QStringLiteral("wwDBLookupCombo4"),
                 {RangeKind::Code, QStringLiteral("S_SUPPLIER"), QStringLiteral("S_SUPPLIER"),
                  QStringLiteral("Supplier : Error !"), QStringLiteral("Supplier : ")},
                 [](QObject &m) { return static_cast<ReturnSuppModule &>(m).tblSupplier; }},
                {QStringLiteral("Sku Code"), QStringLiteral("LookupComboDg1"), QStringLiteral("LookupComboDg2"),
                 {RangeKind::Code, QStringLiteral("S_PLUCODE"), QStringLiteral("S_PLUCODE"),
                  QStringLiteral("Sku Code : Error !"), QStringLiteral("Sku Code : ")},
                 [](QObject &m) { return static_cast<ReturnSuppModule &>(m).tblStockR; }}};
    // "Sku Code" ticked: the item range replaces the supplier range.
    d.activeRanges = [](const TdlgExtractFilter &f) {
        const auto &filter = static_cast<const TdlgReturnSuppFilter &>(f);
        return filter.cbSkuFilter->isChecked() ? QList<int>{TdlgReturnSuppFilter::SkuRange}
                                               : QList<int>{TdlgReturnSuppFilter::SupplierRange};
    };
    d.restricted.supplierRange = TdlgReturnSuppFilter::SupplierRange;
    d.createReport = [](TdlgExtractFilter &f) -> QDialog * { return new TdlgReturnSuppDoc(self(f)); };
    return d;
}

}  // namespace

TdlgReturnSuppFilter::TdlgReturnSuppFilter(QWidget *parent)
    : TdlgReturnSuppFilter(std::make_shared<ReturnSuppControls>(), parent)
{
}

TdlgReturnSuppFilter::TdlgReturnSuppFilter(const std::shared_ptr<ReturnSuppControls> &controls, QWidget *parent)
    : TdlgExtractFilter(returnSuppDefinition(controls), parent), m_controls(controls)
{
    cbSkuFilter = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    cbSkuFilter->setObjectName(QStringLiteral("cbSkuFilter"));
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbSkuFilter, SkuRange, 4);
    for (QWidget *end : {ranges()->from(SkuRange), ranges()->to(SkuRange)}) {
        auto *combo = static_cast<framework::TLookupComboDg *>(end);
        combo->setLookupField(QStringLiteral("M_PLUCODE"));
        combo->setCaption(QStringLiteral("Trimming Search Record"));
        combo->SetDefaultMatch(QStringLiteral("P"));
        combo->setSelected({QStringLiteral("M_PLUCODE\t15\tSku Code"), QStringLiteral("M_DESC\t30\tDescription"),
                            QStringLiteral("M_ODESC\t30\tOther Desc"), QStringLiteral("M_BARCODE\t15\tBarCode"),
                            QStringLiteral("M_COLOR\t10\tColor"), QStringLiteral("M_SIZE\t10\tSize")});
    }
    connect(cbSkuFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbSkuFilterClick(); }); });
    cbSkuFilterClick();
}

void TdlgReturnSuppFilter::cbSkuFilterClick()
{
    const bool sku = cbSkuFilter->isChecked();
    ranges()->setRangeEnabled(SkuRange, sku);
    // A supplier login's own supplier range stays locked.
    if (restrictionLocks(definition().restricted).isEmpty())
        ranges()->setRangeEnabled(SupplierRange, !sku);
}

Extraction TdlgReturnSuppFilter::extractReturns(const ExtractChoices &extract)
{
    ReturnSuppChoices c = choices();
    c.store = extract.store;
    m_texts = returnSuppTexts(c);
    return Extraction{dm().qryReturnSupp, m_texts.sql};
}

ReturnSuppChoices TdlgReturnSuppFilter::choices() const
{
    ReturnSuppChoices c;
    const ReturnSuppControls &w = *m_controls;
    c.status = checkedIndex(w.status);
    c.dateFrom = w.dateFrom->date();
    c.dateTo = w.dateTo->date();
    c.refFrom = w.refFrom->text();
    c.refTo = w.refTo->text();
    c.sortOrder = checkedIndex(w.sortOrder);
    c.sortOption = checkedIndex(w.sortOption);
    c.store = storeBox()->choice();
    c.restriction = lineRestrictionTerm();
    return c;
}

namespace {

framework::ReportDialogConfig returnSuppReportConfig(TdlgReturnSuppFilter &filter)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Return by Supplier");
    c.templateBaseName = QStringLiteral("Stock Return by Supplier");
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports.push_back({QStringLiteral("ppReport1"), {{QStringLiteral("ppDBPipeline1"), filter.dm().qryReturnSupp}}, {}, {}});
    const TdlgReturnSuppFilter *f = &filter;
    c.captions = {{QStringLiteral("ppLabelStore"), [f] { return f->texts().storeCaption; }},
                  {QStringLiteral("ppLabelDate"), [f] { return f->texts().dateCaption; }},
                  {QStringLiteral("ppLabel3"), [] { return QString(); }},
                  {QStringLiteral("ppLabel4"), [f] { return f->texts().sortCaption; }}};
    return c;
}

}  // namespace

TdlgReturnSuppDoc::TdlgReturnSuppDoc(TdlgReturnSuppFilter &filter) : TdlgReport(returnSuppReportConfig(filter))
{
    setObjectName(QStringLiteral("dlgReturnSuppDoc"));
}

}  // namespace journals
