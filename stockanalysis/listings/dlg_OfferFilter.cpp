// The on-offer listing filter and its report dialog.
#include "stockanalysis/listings/dlg_OfferFilter.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/ItemTexts.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stockanalysis::listings {

namespace {

// Builds the on-offer filter dialog and, on OK, runs the price query and shows its listing. The
// constructor opens the supporting lists and defines the extra fields of qryStockPrice, which
// stays without a statement until OK. BitBtn1Click then takes one OfferChoices from the controls,
// checks it, makes the SQL and criteria from it, fills m_inputs and reopens qryStockPrice. The
// report reads that same dataset, so the rows must be open before it is shown.
const QString appDb = QStringLiteral("CoOfferAppDB");
const QString sysDb = QStringLiteral("CoOfferSysDB");

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The SQL choices and the price level caption both read combos through this function, so the two
// cannot differ in how a value is taken.
QString comboText(const QWidget *combo) { return framework::filter::rangeControlValue(combo).toString(); }

// The listing's report over the price rows, with the captions and criteria OK worded.
QDialog *createOfferReport(data::Dataset *rows, const framework::filter::ReportInputs &in)
{
    using namespace framework::analysis;
    const AnalysisReportRow row{QStringLiteral("Stock"), QStringLiteral("Stock On Offer"), QString(),
                                framework::TemplateFolder::Misc, {}, {}};
    AnalysisReportData data;
    data.dataset = rows;
    using framework::Picture;
    // The keys are field names of the price rows, including the two calculated fields added in the
    // dialog's constructor. Renaming a field there without changing it here would leave it without
    // its number format.
    for (const char *f : {"M_QTY", "M_OFQTY"})
        data.pictures.insert(QLatin1String(f), Picture::Qty);
    for (const char *f : {"M_PRICE", "M_DISCPRICE", "M_DISCAMT", "Offer Profit"})
        data.pictures.insert(QLatin1String(f), Picture::Amt);
    data.pictures.insert(QStringLiteral("M_DISCPERC"), Picture::Rat);
    data.pictures.insert(QStringLiteral("QtyOfQtyCost"), Picture::Cos);
    // The first two handlers give captions fixed at OK. The third reads M_MIX_MATCH from the row
    // that is current when the report asks for it, and the open test keeps it from looking up a
    // field on a closed dataset.
    data.calcHandlers = {
        {QStringLiteral("ppVSortCalc"), captionOf(in, &framework::filter::ReportCaptions::sort)},
        {QStringLiteral("ppVariable1Calc"), captionOf(in, &framework::filter::ReportCaptions::priceLevel)},
        {QStringLiteral("ppVariable2Calc"),
         [rows] { return rows->isOpen() ? framework::mixMatchText(rows->fieldByName(QStringLiteral("M_MIX_MATCH")).asString()) : QString(); }}};
    // The lambda holds its own copy of the inputs, so the criteria text does not depend on the
    // caller's object.
    data.criteria = [in] { return in.criteria; };
    framework::ReportDialogConfig config = analysisReportConfig(row, data);
    config.caption = QStringLiteral("Listing");
    auto *dialog = new framework::TdlgReport(std::move(config));
    dialog->setObjectName(QStringLiteral("dlgOfferDoc"));
    return dialog;
}

}  // namespace

TdlgOfferFilter::TdlgOfferFilter(QWidget *parent) : QDialog(parent), m_module(this)
{
    setObjectName(QStringLiteral("dlgOfferFilter"));
    setWindowTitle(QStringLiteral("Stock On Offer Filter"));
    // These connection names are what the datasets below refer to, and presetChoices uses appDb
    // again for its own query, so they have to be set up first.
    m_module.connect("dbStock", appDb, "POSAPP");
    m_module.connect("Database1", sysDb, "POSSYS");
    qryStock = m_module.dataset("qryStock", appDb,
                                {QStringLiteral("Select M_PluLinkID, M_Desc, M_Color, M_Size, M_UnitCost From Mas_Stock"),
                                 QStringLiteral("Order By M_PluLinkID")});
    qryPriceLevel = m_module.codeList("qryPriceLevel", appDb, QStringLiteral("M_Code, M_Desc, M_ODesc"), "Mas_PriceLevel");
    qryStore = m_module.codeList("qryStore", sysDb, QStringLiteral("M_Code, M_Desc, M_ODesc, M_Region, M_DefaultPrice"),
                                 "Mas_Store");
    qqryStock = m_module.itemCodeList(appDb);
    qryStockPrice = m_module.dataset("qryStockPrice", appDb);
    // All four lookups go through M_PLULINKID into qryStock, so the statement from offerSql has to
    // return that column. UnitCost is also an input of calcFields.
    session::DataModule::addLookups(qryStockPrice, {{"StockDesc", "M_PLULINKID", qryStock, "M_PLULINKID", "M_DESC"},
                                                {"Size", "M_PLULINKID", qryStock, "M_PLULINKID", "M_SIZE"},
                                                {"Color", "M_PLULINKID", qryStock, "M_PLULINKID", "M_COLOR"},
                                                {"UnitCost", "M_PLULINKID", qryStock, "M_PLULINKID", "M_UNITCOST"}});
    qryStockPrice->addCalculatedField(QStringLiteral("QtyOfQtyCost"), QMetaType::Double);
    qryStockPrice->addCalculatedField(QStringLiteral("Offer Profit"), QMetaType::Double);
    // Runs for a row of qryStockPrice and fills both calculated fields, which must already have
    // been added under the names calcFields uses.
    qryStockPrice->setOnCalcFields([this](data::Dataset &row) { calcFields(row); });
    // qryStockPrice is left out because it has no SQL yet; BitBtn1Click sets its statement and
    // opens it.
    for (data::Dataset *d : {qryStock, qryPriceLevel, qryStore, qqryStock})
        d->open();

    auto *form = new QFormLayout;
    cbPriceLevel = checkBox(this, "cbPriceLevel", QStringLiteral("Price Level"));
    cbPriceLevel->setChecked(true);
    cboPriceLevel = framework::filter::codeLookupCombo(this, QStringLiteral("cboPriceLevel"), qryPriceLevel);
    form->addRow(cbPriceLevel, cboPriceLevel);
    cbDateRange = checkBox(this, "cbDateRange", QStringLiteral("Date Range Activated"));
    cbTimeRange = checkBox(this, "cbTimeRange", QStringLiteral("Time Range Activated"));
    // Qt shows a doubled ampersand as one; a single one would turn the next character into a
    // shortcut.
    cbMixMatch = checkBox(this, "cbMixMatch", QStringLiteral("Mix && Match Stock"));
    form->addRow(cbDateRange);
    form->addRow(cbTimeRange);
    form->addRow(cbMixMatch);
    LookupComboDg1 = framework::filter::codeLookupCombo(this, QStringLiteral("LookupComboDg1"), qqryStock);
    LookupComboDg2 = framework::filter::codeLookupCombo(this, QStringLiteral("LookupComboDg2"), qqryStock);
    auto *items = new QHBoxLayout;
    items->addWidget(LookupComboDg1);
    items->addWidget(new QLabel(QStringLiteral("To"), this));
    items->addWidget(LookupComboDg2);
    form->addRow(QStringLiteral("Sku Code"), items);
    cbSort = new QComboBox(this);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    // The index of an entry is cast to OfferSort, so the order here must follow that enum's
    // values.
    cbSort->addItems({QStringLiteral("Sku Code"), QStringLiteral("Price Level"), QStringLiteral("Offer Date"),
                      QStringLiteral("Offer Time")});
    form->addRow(QStringLiteral("Stock Sort By"), cbSort);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // BitBtn1 and BitBtn2 are null until this call supplies them, so the click connections have to
    // come after it.
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    // Needs the combos built and qryStore open, as it reads the store row and writes into two
    // combos.
    presetChoices();
    // The activated signal comes from a user's choice and not from setting the index in code, so
    // only a user's pick changes the check boxes.
    connect(cbSort, &QComboBox::activated, this, [this] { platform::runHandler([this] { cbSortChange(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { reject(); }); });
}

TdlgOfferFilter::~TdlgOfferFilter() = default;

// The default store's price level (the first store's when it is not listed)
// and the highest item code as the range's end.
void TdlgOfferFilter::presetChoices()
{
    if (!qryStore->locate(QStringLiteral("M_CODE"), session::appSettings().DefaultStore))
        qryStore->first();
    // With no store at all, the price level combo keeps its initial state.
    if (!qryStore->isEmpty())
        framework::filter::setRangeControlText(cboPriceLevel,
                                               qryStore->fieldByName(QStringLiteral("M_DEFAULTPRICE")).asString());
    // A local dataset serves this single query and goes away with the function. Only the upper end
    // of the item range is preset; LookupComboDg1 is not touched.
    data::Dataset maxPlu;
    maxPlu.setDatabaseName(appDb);
    maxPlu.setSql(QStringLiteral("Select Max(M_PluCode) From Mas_Stock"));
    maxPlu.open();
    if (!maxPlu.isEmpty())
        framework::filter::setRangeControlText(LookupComboDg2, maxPlu.field(0).asString());
}

void TdlgOfferFilter::cbSortChange()
{
    // Sorting by price level drops the level filter, so the listing can span levels, while sorting
    // by offer date or time switches on the matching range. Picking another sort later does not
    // undo an earlier change.
    switch (OfferSort(cbSort->currentIndex())) {
    case OfferSort::PriceLevel: cbPriceLevel->setChecked(false); break;
    case OfferSort::OfferDate: cbDateRange->setChecked(true); break;
    case OfferSort::OfferTime: cbTimeRange->setChecked(true); break;
    case OfferSort::SkuCode: break;
    }
}

OfferChoices TdlgOfferFilter::choices() const
{
    // The values follow the member order of OfferChoices. The bound turns an index of -1, a combo
    // without selection, into 0 before the cast.
    return {cbPriceLevel->isChecked(), comboText(cboPriceLevel), cbDateRange->isChecked(), cbTimeRange->isChecked(),
            cbMixMatch->isChecked(),   comboText(LookupComboDg1), comboText(LookupComboDg2),
            OfferSort(qBound(0, cbSort->currentIndex(), 3))};
}

void TdlgOfferFilter::calcFields(data::Dataset &row) const
{
    // M_QTY and M_DISCPRICE must come from the statement, while UnitCost comes from the lookup
    // into qryStock. One call gives both figures, so they rest on the same inputs.
    const OfferFigures f = offerFigures(row.fieldByName(QStringLiteral("M_QTY")).asFloat(),
                                        row.fieldByName(QStringLiteral("UnitCost")).asFloat(),
                                        row.fieldByName(QStringLiteral("M_DISCPRICE")).asFloat());
    row.fieldByName(QStringLiteral("QtyOfQtyCost")).setValue(f.qtyOfQtyCost);
    row.fieldByName(QStringLiteral("Offer Profit")).setValue(f.offerProfit);
}

void TdlgOfferFilter::BitBtn1Click()
{
    // Taken once, so the check, the statement and the criteria all describe the same choices.
    const OfferChoices c = choices();
    const OfferCheck check = offerCheck(c);
    if (!check.text.isEmpty()) {
        // The error flag only selects the kind of message; either kind stops the listing.
        if (check.error)
            platform::Messages::error(check.text);
        else
            platform::Messages::information(check.text);
        // Leaves the handler, so no query runs and the filter stays open with the user's choices.
        platform::abortSilently();
    }
    const QString sql = offerSql(c, offerRestrictionTerm());
    session::showSqlMessage(sql);
    m_inputs = {};
    // Criteria are worded only when the setting is exactly "T"; otherwise the report gets an empty
    // text.
    m_inputs.criteria = session::appSettings().ReportWithFilterCriteria == u"T" ? offerCriteria(c) : QString();
    QString level = QStringLiteral("All Price Level");
    if (cbPriceLevel->isChecked()) {
        level = comboText(cboPriceLevel);
        // The caption joins code and description: code "A" described as "Retail" gives "A
        // (Retail)". Locating moves the current row of qryPriceLevel.
        const QString desc = qryPriceLevel->locate(QStringLiteral("M_CODE"), level)
                                 ? qryPriceLevel->fieldByName(QStringLiteral("M_DESC")).asString()
                                 : QString();
        level += QStringLiteral(" (") + desc + u')';
    }
    m_inputs.captions = {.sort = cbSort->currentText(), .priceLevel = level};
    // An earlier OK leaves the dataset open, so it is closed before its statement is replaced.
    qryStockPrice->close();
    qryStockPrice->setSql(sql);
    qryStockPrice->open();
    // The report has no parent, so the unique_ptr deletes it once the modal run ends. The price
    // rows stay open until the next OK.
    std::unique_ptr<QDialog> report(createOfferReport(qryStockPrice, m_inputs));
    platform::Modal::exec(report.get());
}

}  // namespace stockanalysis::listings
