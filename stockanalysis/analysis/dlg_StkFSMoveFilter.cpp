// The fast and slow moving filter, its data module and report dialog.

#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"

#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "stockanalysis/reorder/ReorderStoreSql.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stockanalysis::analysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Offers a fast and slow moving stock report in two stages. Extraction reads the period, grouping,
// store and database choices, builds one grouped statement for wwQuerySales and carries those
// choices on in FsReportChoices. OK then reads the conditions in the report box through
// moveChoices(), once for the client filter and once for the report captions. The stages share the
// module's wwQuerySales dataset, so an extraction has to come before the report box is usable, and
// a new extraction clears the filter the last OK left behind.
const QString sysDb = QStringLiteral("CoStkFSMoveFilterSys");
const QString appDb = QStringLiteral("CoStkFSMoveFilterApp");
const QString stkDb = QStringLiteral("CoStkFSMoveFilterStk");

// Items added to an empty combo box make the first one current, so the first text in each list is
// also its default. The callers' positions matter as well, because moveChoices() and
// extractChoices() turn indexes into enum values or flags.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

// The date starts at today and can be edited whether or not its condition is ticked; the tick
// travels separately in FsMoveChoices.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = new ui::DateEdit(platform::today(), parent);
    d->setObjectName(QLatin1String(name));
    return d;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

AnalysisFilterDefinition moveDefinition(TdmStkFSMoveFilter &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkFSMoveFilterN");
    d.caption = QStringLiteral("Stock Fast & Slow Moving Filter criteria");
    // The last two entries stay empty because this dialog offers no item list. The others are
    // matched by position, and most are plain dataset pointers, so a swapped pair would still
    // compile.
    d.lists = {m.tblStore, m.tblRegion,     m.qryStore,    m.tblBrand, m.tblCategory,
               m.tblGroup, m.tblDepartment, m.tblSupplier, nullptr,    QString()};
    // extractChoices() casts the chosen position to SalesStkGroup, so this order has to follow
    // that enum: picking the third text gives index 2.
    d.groupings = {QStringLiteral("Brand"), QStringLiteral("Category"), QStringLiteral("Department"),
                   QStringLiteral("Group"), QStringLiteral("Default Supplier")};
    return d;
}

}  // namespace

TdmStkFSMoveFilter::TdmStkFSMoveFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkFSMoveFilter"));
    // The tuple is unpacked by position into pointers of one type. Group comes before department
    // here, so a change of order on either side would attach the wrong descriptions without a
    // compile error.
    std::tie(tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier) =
        m_module.analysisCodeLists("tbl", sysDb, appDb, QStringLiteral(", M_DefaultPrice"));
    qryStore = m_module.dataset("qryStore", sysDb);
    // No database is named yet, because extractChoices() picks one for each extraction from the
    // Read Stk Only box.
    wwQuerySales = m_module.dataset("wwQuerySales", QString());
    // Each entry adds a description field that takes the row's code, finds it in M_CODE of the
    // list and returns M_DESC. The statement can therefore deliver bare codes; a row with M_BRAND
    // "B1" shows the description held under "B1" in tblBrand.
    session::DataModule::addLookups(wwQuerySales, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                               {"CategoryDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                               {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"},
                                               {"DepartmentDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"},
                                               {"SupplierDesc", "M_DEFAULT_SUPPLIER", tblSupplier, "M_CODE", "M_DESC"}});
    m_module.connect("dbSys", sysDb, "POSSYS");
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK");
    // The lists are opened after the connections they read through are set up. qryStore and
    // wwQuerySales are not opened here.
    for (data::Dataset *list : {tblStore, tblRegion, tblBrand, tblCategory, tblGroup, tblDepartment, tblSupplier})
        list->open();
}

TdlgStkFSMoveFilterN::TdlgStkFSMoveFilterN(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkFSMoveFilter>(), createStkFSMoveReport, moveDefinition, QString(), parent)
{
    auto *b = new QGroupBox(QStringLiteral("Period"), choicesBox());
    b->setObjectName(QStringLiteral("GroupBoxPeriod"));
    auto *periodRow = new QHBoxLayout(b);
    periodChoice = combo(b, "wwDBComboBox1",
                          {QStringLiteral("Month to date"), QStringLiteral("Last month"), QStringLiteral("Last year")});
    periodRow->addWidget(periodChoice);
    cbStkOnly = checkBox(b, "cbStkOnly", QStringLiteral("Read Stk Only"));
    // Ticked from the start, so unless the user clears it the extraction runs on the stock
    // connection.
    cbStkOnly->setChecked(true);
    periodRow->addWidget(cbStkOnly);
    choicesBox()->layout()->addWidget(b);
    // No sort choice, no item range; the supplier range is not read.
    sortBy->parentWidget()->hide();
    // moveChoices() reads neither the supplier range nor the item range, so a value entered in
    // them would have no effect on the rows.
    ranges()->setRangeVisible(SupplierRange, false);
    ranges()->setRangeVisible(PluRange, false);
    cbPluOnly->hide();
    // A link-restricted user's grouping is the level of the restriction (set by the base).
    if (!linkRestricted() && groupBy->isEnabled()) {
        // Department is the starting group for users who are free to choose. The test leaves alone
        // a grouping that a restriction has already fixed.
        groupBy->setCurrentIndex(int(SalesStkGroup::Department));
    }
    // A virtual call made while the base is under construction cannot reach this class's
    // enableRanges(), so its rules have to be applied from this constructor.
    ComboBox1Change();  // the ranges of enableRanges()
    addReportChoices();
    // The filter is installed once the report box exists. It reports later changes of the button,
    // which is why the next line copies the present state by hand.
    BitBtn1->installEventFilter(this);
    m_reportBox->setEnabled(BitBtn1->isEnabled());
}

QString TdlgStkFSMoveFilterN::storeCaption(const StoreChoice &store, const QString &) const
{
    // A single store prints as its bare code, while a region "R1" prints as "(Store Group)R1" with
    // no space between. The return after the switch serves all stores.
    switch (store.scope) {
    case StoreScope::Store: return store.code;
    case StoreScope::Region: return QStringLiteral("(Store Group)") + store.code;
    case StoreScope::All: break;
    }
    return QStringLiteral("All Store");
}

void TdlgStkFSMoveFilterN::enableRanges()
{
    // The four code ranges are first opened or closed together, then the restricted level is
    // opened again, so the order of the two steps matters. A user restricted to brand ends with
    // the brand range alone open among the four; a restricted user whose level is negative ends
    // with all four closed.
    const bool restrictedUser = restricted();
    for (int i : {BrandRange, CategoryRange, GroupRange, DepartmentRange})
        ranges()->setRangeEnabled(i, !restrictedUser);
    if (const int level = levels().user().level; level >= 0)
        ranges()->setRangeEnabled(levels().map().levels[size_t(level)], true);
}

FilterTexts TdlgStkFSMoveFilterN::filterTexts() const
{
    // The amount is checked before moveChoices() is used, because that method converts the text
    // whatever it holds. On an error the user sees the message and the handler is left, so no
    // client filter is built from a bad number.
    const QString error = fsCompareAmountError(edtCompareAmt->text());
    if (!error.isEmpty()) {
        platform::Messages::error(error);
        platform::abortSilently();
    }
    FilterTexts t;
    t.clientFilter = fsMoveClientFilter(moveChoices());
    return t;
}

// The conditions are read here and not at extraction, so the captions describe the controls as
// they stood at OK even if they were changed after the rows were read.
void TdlgStkFSMoveFilterN::completeChoices(FsReportChoices &choices) const { choices.conditions = moveChoices(); }

// The statement follows the error text after a carriage return, so the message shows which SQL
// failed.
QString TdlgStkFSMoveFilterN::openErrorText(const QString &error, const QString &sql) const { return error + u'\r' + sql; }

// The report choices and the conditions, usable once extracted (like OK).
void TdlgStkFSMoveFilterN::addReportChoices()
{
    m_reportBox = new QGroupBox(QStringLiteral("Report"), this);
    m_reportBox->setObjectName(QStringLiteral("GroupBoxReport"));
    auto *grid = new QGridLayout(m_reportBox);
    // Index 1 means slow moving to moveChoices(); index 0 means fast, which is why the operator
    // label below starts as ">=".
    wwDBComboBox6 = combo(m_reportBox, "wwDBComboBox6",
                          {QStringLiteral("Stock Fast Moving Report"), QStringLiteral("Stock Slow Moving Report")});
    // The quantity or amount choice is a flag: moveChoices() sets byAmount when index 1 is
    // current, which is the text made with true.
    wwDBComboBox7 = combo(m_reportBox, "wwDBComboBox7", {fsMoveByText(false), fsMoveByText(true)});
    // The position is cast to FsMeasure, so the texts have to stand in the order of that enum.
    wwDBComboBox8 = combo(m_reportBox, "wwDBComboBox8",
                          {fsMeasureText(FsMeasure::TotalSales), fsMeasureText(FsMeasure::DeliveryOut),
                           fsMeasureText(FsMeasure::DirectSales), fsMeasureText(FsMeasure::PackageSales)});
    lblOperator = new QLabel(QStringLiteral(">="), m_reportBox);
    lblOperator->setObjectName(QStringLiteral("lblOperator"));
    edtCompareAmt = new QLineEdit(QStringLiteral("0.00"), m_reportBox);
    edtCompareAmt->setObjectName(QStringLiteral("edtCompareAmt"));
    grid->addWidget(new QLabel(QStringLiteral("Report"), m_reportBox), 0, 0);
    grid->addWidget(wwDBComboBox6, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Move by"), m_reportBox), 1, 0);
    grid->addWidget(wwDBComboBox7, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Campare Status"), m_reportBox), 2, 0);
    grid->addWidget(wwDBComboBox8, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Compare amt"), m_reportBox), 3, 0);
    grid->addWidget(lblOperator, 3, 1);
    grid->addWidget(edtCompareAmt, 3, 2, 1, 2);

    cbStkBal = checkBox(m_reportBox, "cbStkBal", QStringLiteral("Stk Bal"));
    // The position is cast to FsBalance, with seven entries for indexes 0 to 6. The choice counts
    // only while cbStkBal is ticked; otherwise moveChoices() reports all balances.
    cboStkBal = combo(m_reportBox, "cboStkBal",
                      {QStringLiteral("Show All Balance"), QStringLiteral("Show (+) Balance"),
                       QStringLiteral("Show (0) Balance"), QStringLiteral("Show (-) Balance"),
                       QStringLiteral("Show (0) & (-) Balance"), QStringLiteral("Show (0) & (+) Balance"),
                       QStringLiteral("Show (+) & (-) Balance")});
    cbLsDate = checkBox(m_reportBox, "cbLsDate", QStringLiteral("Ls Date"));
    dtLsFrom = dateEdit(m_reportBox, "dtLsFrom");
    dtLsTo = dateEdit(m_reportBox, "dtLsTo");
    cbLpDate = checkBox(m_reportBox, "cbLpDate", QStringLiteral("Lp Date"));
    dtLpDate = dateEdit(m_reportBox, "dtLpDate");
    cbLsDateTo = checkBox(m_reportBox, "cbLsDateTo", QStringLiteral("Ls Date<="));
    dtLsDateTo = dateEdit(m_reportBox, "dtLsDateTo");
    grid->addWidget(cbStkBal, 4, 0);
    grid->addWidget(cboStkBal, 4, 1, 1, 3);
    grid->addWidget(cbLsDate, 5, 0);
    grid->addWidget(dtLsFrom, 5, 1, 1, 2);
    grid->addWidget(dtLsTo, 5, 3);
    grid->addWidget(cbLpDate, 6, 0);
    grid->addWidget(dtLpDate, 6, 1, 1, 2);
    grid->addWidget(cbLsDateTo, 7, 0);
    grid->addWidget(dtLsDateTo, 7, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Or Is Null"), m_reportBox), 7, 3);
    // Above the buttons row.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Inserting at count minus one puts the box in front of the last item. With four items it
    // takes index 3 and the buttons row moves to index 4, so this relies on the buttons being last
    // and on the dialog's layout being a vertical box.
    outer->insertWidget(outer->count() - 1, m_reportBox);

    // The combo box was filled before this connection, so the label's first text comes from its
    // constructor and not from this handler. moveChoices() reads nearly all the controls of the
    // box, which have to exist before the signal can arrive.
    connect(wwDBComboBox6, &QComboBox::currentIndexChanged, this, [this] {
        platform::runHandler(
            [this] { lblOperator->setText(moveChoices().slow ? QStringLiteral("<=") : QStringLiteral(">=")); });
    });
    // The two last-sale conditions exclude each other.
    connect(cbLsDate, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbLsDateTo->setChecked(false);
    });
    connect(cbLsDateTo, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbLsDate->setChecked(false);
    });
}

bool TdlgStkFSMoveFilterN::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends this event after the state has changed, so isEnabled() already gives the new value.
    // The pointer test covers events that arrive before the report box is built, and the event is
    // still passed on to the base.
    if (watched == BitBtn1 && event->type() == QEvent::EnabledChange && m_reportBox)
        m_reportBox->setEnabled(BitBtn1->isEnabled());
    return TdlgAnalysisFilter::eventFilter(watched, event);
}

FsMoveChoices TdlgStkFSMoveFilterN::moveChoices() const
{
    FsMoveChoices c;
    c.slow = wwDBComboBox6->currentIndex() == 1;
    c.byAmount = wwDBComboBox7->currentIndex() == 1;
    // A combo box without a selection has index -1, which the bound turns into 0, the first
    // measure.
    c.measure = FsMeasure(qBound(0, wwDBComboBox8->currentIndex(), 3));
    // The amount is kept both as a number and as typed. The conversion does not report bad text;
    // filterTexts() does that before the conditions are used.
    c.compareAmount = fsCompareAmount(edtCompareAmt->text());
    c.compareText = edtCompareAmt->text();
    // The dates are copied even when their boxes are clear, so a reader of these choices has to
    // look at the flag before using a date.
    c.lsRange = cbLsDate->isChecked();
    c.lsFrom = dtLsFrom->date();
    c.lsTo = dtLsTo->date();
    c.lsUpTo = cbLsDateTo->isChecked();
    c.lsUpToDate = dtLsDateTo->date();
    c.lpUpTo = cbLpDate->isChecked();
    c.lpUpToDate = dtLpDate->date();
    c.filter = cbFilter->isChecked();
    const QList<RangeValue> v = ranges()->values();
    // value(i) gives a default entry for an index the list does not have, so a missing range
    // becomes a pair of empty texts and not an access outside the list.
    auto range = [&v](int i) { return framework::analysis::CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    c.ranges.brand = range(BrandRange);
    c.ranges.category = range(CategoryRange);
    c.ranges.group = range(GroupRange);
    c.ranges.department = range(DepartmentRange);
    c.balance = cbStkBal->isChecked() ? FsBalance(qBound(0, cboStkBal->currentIndex(), 6)) : FsBalance::All;
    return c;
}

ExtractionOf<FsReportChoices> TdlgStkFSMoveFilterN::extractChoices(const ExtractChoices &choices)
{
    TdmStkFSMoveFilter &m = module();
    // The dataset is closed and the filter of the last OK removed before the new statement is set.
    // Otherwise a condition such as slow moving from the previous report would still hide rows of
    // the fresh extraction.
    m.wwQuerySales->close();
    m.wwQuerySales->setFiltered(false);
    m.wwQuerySales->setFilter(QString());
    FsReportChoices c;
    c.period = SalesStkPeriod(qBound(0, periodChoice->currentIndex(), 2));
    // The bounds keep both casts inside the offered choices: 0 to 2 for the period and 0 to 4 for
    // the group, with -1 becoming 0.
    c.group = SalesStkGroup(qBound(0, groupingIndex(), 4));
    c.readStkOnly = cbStkOnly->isChecked();
    c.store = choices.store;
    // The connection name inside this quoted table name has to equal appDb; renaming one without
    // the other would leave the restriction pointing at an unknown connection.
    c.restriction =
        itemRestrictionTerm(QStringLiteral("App."), QStringLiteral("\":CoStkFSMoveFilterApp:MAS_STOCK_SUPP\""));
    // The same flag chooses the database here and goes into fsMoveSql() below, so the statement
    // and the connection it runs on always agree.
    m.wwQuerySales->setDatabaseName(c.readStkOnly ? stkDb : QString());
    // Grouped by twelve item columns and two dates, nearly every movement row
    // its own group: the server would sort a million rows by those texts.
    m.wwQuerySales->setGroupJoinsInMemory(true);
    // The conditions in the returned choices still hold their defaults; completeChoices() fills
    // them in at OK.
    return {{m.wwQuerySales, fsMoveSql(c.period, c.group, c.readStkOnly, c.store, c.restriction),
             {.period = periodChoice->currentText()}},
            c};
}

// --- report dialog -----------------------------------------------------------

QDialog *createStkFSMoveReport(TdmStkFSMoveFilter &module, const FsReportChoices &choices, const ReportInputs &inputs)
{
    // The group comes from the extracted choices and not from the combo box, so the document title
    // and template match the rows even if the user has since picked another grouping.
    const SalesStkGroup group = choices.group;
    const QString document = fsMoveDocument(group);
    const AnalysisReportRow row{QStringLiteral("StkFSMoveR"), document, fsMoveTemplate(group),
                                framework::TemplateFolder::Analysis, QStringLiteral("StkFSMoveD"), QString()};
    AnalysisReportData data;
    data.dataset = module.wwQuerySales;
    // The captions are fixed: the report asks each once per pass.
    const auto fixed = [](const char *name, const QString &text) {
        return framework::TextBinding{QLatin1String(name), [text] { return text; }, true};
    };
    data.calcHandlers = {fixed("ppVStoreFromCalc", inputs.stores.caption),
                         fixed("ppVPeriodCalc", inputs.captions.period),
                         fixed("ppVariable2Calc", QStringLiteral("SKU")),
                         fixed("ppVariable1Calc", fsSelectValueCaption(choices.conditions)),
                         fixed("ppVariable8Calc", fsMeasureText(choices.conditions.measure)),
                         fixed("ppVariable10Calc", QString())};
    data.criteria = [] { return QString(); };
    // The title is the document's, whichever layout prints.
    data.customise = [document](report::Report &r) {
        // The kind is tested before the cast, so the cast is valid for whatever passes. A layout
        // without a label of this name keeps its own title.
        for (report::Component *c : r.layout().allComponents())
            if (c->name == u"ppLabel4" && c->kind() == report::ComponentKind::Label)
                static_cast<report::Label *>(c)->caption = document;
    };
    QDialog *dlg = createAnalysisReport(row, data);
    dlg->setObjectName(QStringLiteral("dlgStkFSMoveR"));
    return dlg;
}

}  // namespace stockanalysis::analysis
