// The adjustment-by-reason filter, its line query and its report dialog.

#include "journals/adjustreason/dlg_AdjustFilter2.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/LineJournals.h"
#include "journals/dm_StockJournal.h"
#include "platform/core/Messages.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace journals {

using namespace framework::filter;

// Collects the choices of the by-reason adjustment filter, runs the line query made from them and
// shows the result in a report dialog. The constructor sets up the data module and datasets before
// the controls, which draw on them. OK reads the controls, settles the stores, has
// adjustReasonTexts write the statement and captions, reopens qrySalesR with it and passes that
// dataset to a modal TdlgAdjustDRpt2. The report only refers to qrySalesR, so the dataset must
// stay as it is until the dialog closes.
TdlgAdjustFilter2::TdlgAdjustFilter2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAdjustFilter2"));
    setWindowTitle(QStringLiteral("Stock Adjustment Filter by Reason"));
    // Must come first: the datasets below take their database names from its connections.
    m_module = std::make_unique<TdmStockJournal>();
    const QString app = m_module->dbApp->databaseName();
    qryReason = data::makeDataset(this, "qryReason", app,
                                  {"Select M_Desc From Mas_Reason", "Where M_Code='ADJUST'", "Order by M_Desc"});
    qryStock = data::makeDataset(this, "qryStock", app,
                                 {"Select M_PluCode, M_PluLinkId, M_Desc, M_Odesc, M_Color, M_Size, M_barcode",
                                  "From Mas_Stock", "Where M_CS_Row>=0 and M_CS_COL>=0 "});
    // Created without a statement; OK supplies it. The lines bring only S_PLULINKID for the item,
    // and the lookup fields use it to fetch codes, texts and barcode from qryStock, so the line
    // query must keep selecting that column.
    qrySalesR = data::makeDataset(this, "qrySalesR", m_module->dbStk->databaseName());
    for (const char *field : {"M_PLUCODE", "M_DESC", "M_ODESC", "M_COLOR", "M_SIZE", "M_BARCODE"})
        qrySalesR->addLookupField(QLatin1String(field), QStringLiteral("S_PLULINKID"), qryStock,
                                  QStringLiteral("M_PLULINKID"), QLatin1String(field));
    qryReason->open();
    qryStock->open();
    buildControls();
    storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    // Called by hand because clicked fires only on a user's click; the box starts unchecked, so
    // the range controls start disabled.
    cbFilterClick();
}

// The datasets are children of the dialog, and Qt would delete them only after the member m_module
// is gone, hence the explicit deletes. A deleted child leaves its parent's list, so nothing is
// deleted twice. qrySalesR goes first because its lookup fields refer to qryStock.
TdlgAdjustFilter2::~TdlgAdjustFilter2()
{
    // The datasets go before the module's connections.
    delete qrySalesR;
    delete qryStock;
    delete qryReason;
}

void TdlgAdjustFilter2::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *ranges = new QGroupBox(QStringLiteral("Filter Criteria"), this);
    auto *grid = new QGridLayout(ranges);
    cbFilter = new QCheckBox(QStringLiteral("Filter Criteria"), ranges);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    grid->addWidget(cbFilter, 0, 0, 1, 4);
    auto row = [&](int r, const QString &caption, QWidget *from, QWidget *to) {
        grid->addWidget(new QLabel(caption, ranges), r, 0);
        grid->addWidget(from, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("To"), ranges), r, 2);
        grid->addWidget(to, r, 3);
    };
    // The casts are unchecked, so each range kind must match its control type: Date with
    // QDateEdit, RefNo with QLineEdit. The flag is false for the lower end of a range and true for
    // the upper.
    wwDBDateTimePicker1 = static_cast<QDateEdit *>(rangeControl(ranges, RangeKind::Date, "wwDBDateTimePicker1", false, nullptr));
    wwDBDateTimePicker2 = static_cast<QDateEdit *>(rangeControl(ranges, RangeKind::Date, "wwDBDateTimePicker2", true, nullptr));
    Edit1 = static_cast<QLineEdit *>(rangeControl(ranges, RangeKind::RefNo, "Edit1", false, nullptr));
    Edit2 = static_cast<QLineEdit *>(rangeControl(ranges, RangeKind::RefNo, "Edit2", true, nullptr));
    Edit1->setText(QStringLiteral("0000000001"));
    padReferenceOnExit(Edit1);
    padReferenceOnExit(Edit2);
    // Both combos share qryReason and look up M_DESC, so the reason range compares descriptions,
    // not codes.
    auto reason = [&](const char *name) {
        auto *combo = new framework::TLookupComboDg(ranges);
        combo->setObjectName(QLatin1String(name));
        combo->setLookupTable(qryReason);
        combo->setLookupField(QStringLiteral("M_DESC"));
        combo->setSelected({QStringLiteral("M_DESC\t40\tDescription")});
        return combo;
    };
    wwDBLookupCombo1 = reason("wwDBLookupCombo1");
    wwDBLookupCombo2 = reason("wwDBLookupCombo2");
    row(1, QStringLiteral("Document Date"), wwDBDateTimePicker1, wwDBDateTimePicker2);
    row(2, QStringLiteral("Reference No."), Edit1, Edit2);
    row(3, QStringLiteral("Reason"), wwDBLookupCombo1, wwDBLookupCombo2);
    layout->addWidget(ranges);

    storeBox = new StoreBox(this, m_module->tblStore, m_module->tblRegion);
    layout->addWidget(storeBox);
    // The position of a button is the index that adjustReasonTexts uses for its conditions and
    // captions. Reordering or inserting a button in one of these three groups means changing the
    // tables there as well.
    rgSort = radioGroup(this, "rgSort", QStringLiteral("Sort by"),
                        {"Store", "Document Date", "Reference No."}, 0);
    rgStatus = radioGroup(this, "rgStatus", QStringLiteral("Status"), {"Inbox", "Hold", "Post", "Trash"}, 0, 4);
    rgSubDocument = radioGroup(this, "rgSubDocument", QStringLiteral("Sub-Document"), {"All", "Quantity", "Avg Cost"}, 0);
    for (QWidget *w : {static_cast<QWidget *>(rgSort), static_cast<QWidget *>(rgStatus),
                       static_cast<QWidget *>(rgSubDocument)})
        layout->addWidget(w);

    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    // Keeps Enter in an input field from pressing a button through QDialog's auto-default rule.
    // The row above has to be built first, as it supplies both buttons.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Only enables or disables: the fields keep their values and choices() still reads them, while the
// filter flag decides whether they count.
void TdlgAdjustFilter2::cbFilterClick()
{
    const bool on = cbFilter->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(wwDBDateTimePicker1), static_cast<QWidget *>(wwDBDateTimePicker2),
                       static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Edit2),
                       static_cast<QWidget *>(wwDBLookupCombo1), static_cast<QWidget *>(wwDBLookupCombo2)})
        w->setEnabled(on);
}

AdjustReasonChoices TdlgAdjustFilter2::choices() const
{
    AdjustReasonChoices c;
    c.filter = cbFilter->isChecked();
    c.dateFrom = wwDBDateTimePicker1->date();
    c.dateTo = wwDBDateTimePicker2->date();
    c.refFrom = Edit1->text();
    c.refTo = Edit2->text();
    c.reasonFrom = wwDBLookupCombo1->text();
    c.reasonTo = wwDBLookupCombo2->text();
    c.store = storeBox->choice();
    c.sort = checkedIndex(rgSort);
    c.status = checkedIndex(rgStatus);
    c.subDocument = checkedIndex(rgSubDocument);
    // The prefix matches the alias of Stk_SLedger in the line query.
    c.restriction = lineRestrictionTerm(QStringLiteral("S."));
    return c;
}

void TdlgAdjustFilter2::BitBtn1Click()
{
    AdjustReasonChoices c = choices();
    // Replaces the store choice that choices() read from the box, so the statement has to be built
    // after this line.
    c.store = chosenStores(*storeBox, m_module->qryStore);
    // The description is read from the row that locate has moved to. If the region is not found,
    // it stays empty and the caption is made without it.
    if (c.store.scope == StoreScope::Region && m_module->tblRegion->locate(QStringLiteral("M_CODE"), c.store.code))
        c.storeDescription = m_module->tblRegion->fieldByName(QStringLiteral("M_DESC")).asString();
    const AdjustReasonTexts texts = adjustReasonTexts(c);
    session::showSqlMessage(texts.sql);
    // The former result is closed before the statement changes, so a second OK starts afresh.
    qrySalesR->close();
    qrySalesR->setSql(texts.sql);
    try {
        qrySalesR->open();
    } catch (const data::DatabaseError &e) {
        // A failed query is reported and the filter stays open with its choices, so the user can
        // correct them and press OK again. Other exception types pass through to the caller.
        platform::Messages::plain(QString::fromStdString(e.what()));
        return;
    }
    // Lives on the stack and runs modally, so it is gone before this filter can reopen qrySalesR.
    TdlgAdjustDRpt2 report(*qrySalesR, texts.inputs);
    platform::Modal::exec(&report);
}

namespace {

framework::ReportDialogConfig adjustReportConfig(data::Dataset &lines, const ReportInputs &inputs)
{
    framework::ReportDialogConfig c;
    c.caption = QStringLiteral("Reporting");
    c.docName = QStringLiteral("Stock Adjustment Journal by Reason");
    c.templateBaseName = QStringLiteral("Stock Adjustment Journal by Reason2");
    c.templateFolder = framework::TemplateFolder::Journal;
    c.reports.push_back({QStringLiteral("ppRAdjustSL"),
                         {{QStringLiteral("ppDBAdjustML"), &lines}},
                         {},
                         QStringLiteral("ppRAdjustSLPreviewFormCreate")});
    // The handlers are found by name, so the keys must match those the layout uses. The store
    // caption and the criteria are copied into their lambdas and do not depend on the inputs
    // object afterwards; the lines above are held by pointer.
    c.calcHandlers = {{QStringLiteral("ppStoreMemoCalc"), [store = inputs.stores.caption] { return store; }},
                      {QStringLiteral("ppSortMemoCalc"), captionOf(inputs, &ReportCaptions::sort)},
                      {QStringLiteral("ppStatusMemoCalc"), captionOf(inputs, &ReportCaptions::status)},
                      {QStringLiteral("ppDocMemoCalc"), captionOf(inputs, &ReportCaptions::subDocument)}};
    c.filterCriteria = [criteria = inputs.criteria] { return criteria; };
    return c;
}

}  // namespace

TdlgAdjustDRpt2::TdlgAdjustDRpt2(data::Dataset &lines, const ReportInputs &inputs)
    : TdlgReport(adjustReportConfig(lines, inputs))
{
    setObjectName(QStringLiteral("dlgAdjustDRpt2"));
}

}  // namespace journals
