// The latest supplier stock filter and its report dialog.

#include "stockanalysis/detail/dlg_SuppHistory.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/Restriction.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/detail/dm_StkDetail.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace stockanalysis::detail {

using namespace framework::filter;

namespace {

// rangeErrors takes a list of pairs and a list of values; this single pair goes with the single
// value of Panel1, and its last two texts word the error title and the range.
const RangePair SupplierPair{RangeKind::Code, QStringLiteral("S_Supplier"), QStringLiteral("S_Supplier"),
                             QStringLiteral("Supplier : Error !"), QStringLiteral("Supplier : ")};

// The report of the records OK opened, with the captions and criteria OK worded.
QDialog *createSuppHistoryReport(TdmSuppHistory &m, const ReportInputs &in)
{
    framework::analysis::AnalysisReportData data;
    // The records must already be open: BitBtn1Click opens them before it calls this function and
    // closes them after the dialog has gone.
    data.dataset = m.tblSuppHis;
    // StockUnitCost and StockOrderCost are lookups into the item list, while S_LPCOST is a column
    // of the records themselves.
    for (const char *cost : {"StockUnitCost", "StockOrderCost", "S_LPCOST"})
        data.pictures.insert(QLatin1String(cost), framework::Picture::Cos);
    data.pictures.insert(QStringLiteral("S_BALANCE"), framework::Picture::Qty);
    data.calcHandlers = {{QStringLiteral("ppVariable2Calc"), captionOf(in, &ReportCaptions::sort)}};
    data.criteria = [in] { return in.criteria; };
    const framework::analysis::AnalysisReportRow row{QStringLiteral("SuppHis"), QStringLiteral("Latest Supplier Stock"),
                                                     {}, framework::TemplateFolder::Analysis, {}, {}};
    return framework::analysis::createAnalysisReport(row, data);
}

}  // namespace

TdmSuppHistory::TdmSuppHistory() : TdmStkDetail(QStringLiteral("dmSuppHistory"), QStringLiteral("CoSuppHisFilter"))
{
    // The items are read through appDb and the records through stkDb, so item data reaches the
    // report by lookup. A new lookup on tblStock also needs its column in this select.
    tblStock = module().dataset("tblStock", appDb,
                                {"Select M_Plucode, M_LinkCode, M_Barcode, M_Alu, M_PluLinkID, M_Desc, M_ODesc,",
                                 "M_Color, M_Size, M_Type, M_OrderCost, M_UnitCost From Mas_Stock"});
    // Every line of the report looks its item up: read while the user chooses.
    tblStock->openAhead();
    // Created without SQL: each OK sets the statement, and sometimes another database, before
    // opening it.
    tblSuppHis = module().dataset("tblSuppHis", stkDb);
    session::DataModule::addLookups(tblSuppHis,
                                    {{"StockDesc", "S_PLULINKID", tblStock, "M_PLULINKID", "M_DESC"},
                                     {"StockAttr", "S_PLULINKID", tblStock, "M_PLULINKID", "M_COLOR"},
                                     {"StockSize", "S_PLULINKID", tblStock, "M_PLULINKID", "M_SIZE"},
                                     {"StockUnitCost", "S_PLULINKID", tblStock, "M_PLULINKID", "M_UNITCOST"},
                                     {"StockOrderCost", "S_PLULINKID", tblStock, "M_PLULINKID", "M_ORDERCOST"},
                                     {"StockBarcode", "S_PLULINKID", tblStock, "M_PLULINKID", "M_BARCODE"},
                                     {"StockAlu", "S_PLULINKID", tblStock, "M_PLULINKID", "M_ALU"},
                                     {"StockODesc", "S_PLULINKID", tblStock, "M_PLULINKID", "M_ODESC"},
                                     {"SuppDesc", "S_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
}

// Not on the Extract host: one supplier range and no Extract step; it shares the range defaults and locks.
TdlgSuppHistory::TdlgSuppHistory(QWidget *parent) : QDialog(parent), m_module(std::make_unique<TdmSuppHistory>())
{
    setObjectName(QStringLiteral("dlgSuppHistory"));
    setWindowTitle(QStringLiteral("Latest Supplier Stock Filter"));
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    rgSort = new QGroupBox(QStringLiteral("Stock Sort By"), this);
    rgSort->setObjectName(QStringLiteral("rgSort"));
    auto *sorts = new QVBoxLayout(rgSort);
    // The buttons follow the order of suppHistorySorts(), and sortIndex() returns a button's
    // position. BitBtn1Click uses that position to fetch the caption, so the two orders must stay
    // the same.
    for (const QString &s : suppHistorySorts()) {
        auto *b = new QRadioButton(s, rgSort);
        sorts->addWidget(b);
        sortButtons << b;
    }
    // Radio buttons under one parent exclude each other, so checking the first gives the form
    // exactly one chosen sort from the start. first() needs at least one entry in
    // suppHistorySorts().
    sortButtons.first()->setChecked(true);
    layout->addWidget(rgSort);
    cbFilter = new QCheckBox(QStringLiteral("Filter"), this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    layout->addWidget(cbFilter);
    Panel1 = new RangePanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // m_module is made in the initialiser list, so the supplier list already exists when the two
    // combos are given it.
    Panel1->addRange(QStringLiteral("Supplier"), RangeKind::Code, QStringLiteral("wwDBLookupCombo11"),
                     QStringLiteral("wwDBLookupCombo12"), m_module->tblSupplier);
    Panel1->hide();
    layout->addWidget(Panel1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // clicked is not emitted when code calls setChecked, so a change made by code must call
    // cbFilterClick itself; that is why applyRangeLocks below is handed it as a callback.
    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    m_defaults.setPanel(Panel1);
    // Position 0 is the panel's only range. A further range would need its own addList with its
    // own position.
    m_defaults.addList(0, [this] { return m_module->tblSupplier; });
    // A supplier login: its list and both ends hold its own code, fixed.
    const QList<RangeLock> locks = restrictionLocks(RestrictedRanges{-1, 0});
    if (!locks.isEmpty())
        session::openRestrictedMasterList(*m_module->tblSupplier);
    // Applied after the supplier list has been reopened for the restricted user, so that the fixed
    // ends meet a list that is already cut down.
    applyRangeLocks(*Panel1, cbFilter, locks, [this] { cbFilterClick(); }, true);
}

// Defined here because the header only declares TdmSuppHistory, and unique_ptr needs the complete
// type to delete it.
TdlgSuppHistory::~TdlgSuppHistory() = default;

int TdlgSuppHistory::sortIndex() const
{
    for (int i = 0; i < sortButtons.size(); ++i)
        if (sortButtons.at(i)->isChecked())
            return i;
    return 0;
}

void TdlgSuppHistory::cbFilterClick()
{
    Panel1->setVisible(cbFilter->isChecked());
    // The range defaults are asked for only when the box is ticked, so a user who never filters
    // does not cause them to load.
    if (cbFilter->isChecked())
        m_defaults.loadOnce();
}

SuppHistoryChoices TdlgSuppHistory::choices() const
{
    SuppHistoryChoices c;
    c.sort = sortIndex();
    c.filter = cbFilter->isChecked();
    // Both ends are read even while the filter is off; c.filter tells whether they count. value(0)
    // gives an empty range if the panel returns none.
    const RangeValue v = Panel1->values().value(0);
    c.from = v.from.toString();
    c.to = v.to.toString();
    // Just one of the two restrictions is carried: a supplier login passes its code and leaves
    // linkTerm empty, and any other user passes the link condition, which may be empty.
    if (const session::UserRestriction &user = session::userRestriction(); user.supplierLogin())
        c.supplierLogin = user.userCode;
    else
        c.linkTerm = user.LinkMasCondition;
    return c;
}

void TdlgSuppHistory::BitBtn1Click()
{
    // The controls are read once, so that the statement, the criteria text and the sort caption
    // all describe the same choices.
    const SuppHistoryChoices c = choices();
    // Cleared before the range check: after a range error, inputs() is empty and does not show the
    // previous report's values.
    m_inputs = {};
    QString criteria;
    // A supplier login skips the check, as its range is fixed to its own code. Ends A01 and B20
    // are worded "Supplier : A01 To B20"; a login S07 is worded "Supplier : S07".
    if (c.filter && c.supplierLogin.isEmpty()) {
        const QString errors = rangeErrors({SupplierPair}, {Panel1->values().value(0)});
        if (!errors.isEmpty()) {
            platform::Messages::error(rangeErrorMessage(errors));
            return;
        }
        criteria = QStringLiteral("Filter Criteria :-\r\nSupplier : ") + c.from + QStringLiteral(" To ") + c.to;
    } else if (c.filter) {
        criteria = QStringLiteral("Filter Criteria :-\r\nSupplier : ") + c.supplierLogin;
    }
    // The criteria only affect the wording: with any setting other than "T" the rows are still
    // filtered, but the report gets no criteria text.
    if (session::appSettings().ReportWithFilterCriteria == u"T")
        m_inputs.criteria = criteria;
    m_inputs.captions.sort = suppHistorySorts().value(c.sort);
    data::Dataset *records = m_module->tblSuppHis;
    // The dataset is reused by every OK, so it is closed before its database name and SQL are
    // changed.
    records->close();
    // A linked user's read joins the item master of the application database.
    records->setDatabaseName(c.linkTerm.isEmpty() ? m_module->stkDb : QString());
    records->setSql(suppHistorySql(c));
    records->open();
    // Closes the records on every way out, also when building or showing the report throws. It is
    // declared before the report and therefore destroyed after it, so the dialog never outlives
    // its open records.
    struct Close {
        data::Dataset *records;
        ~Close() { records->close(); }
    } closeAfter{records};
    std::unique_ptr<QDialog> report(createSuppHistoryReport(*m_module, m_inputs));
    platform::Modal::exec(report.get());
}

}  // namespace stockanalysis::detail
