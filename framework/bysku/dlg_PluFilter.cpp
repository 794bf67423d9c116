// The filter of the reports by SKU: choices, the extraction into the work
// table and the code ranges of OK.

#include "framework/bysku/dlg_PluFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "framework/LookCboDlg2.h"
#include "framework/bysku/dm_PluFilter.h"
#include "framework/filter/FilterControls.h"
#include "framework/bysku/PluReport.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace framework::bysku {

using namespace framework::filter;

namespace {

// Runs the filter dialog of the by-SKU reports, from building its controls to handing over a
// filled work table. The constructor lays out the choices, starts reading the item master and sets
// the starting ranges. An extraction turns the controls into one set of choices, runs the summing
// query, copies its rows and loads the result in Group By order. The copy processes events while
// it runs, so a guard disables the controls that could start something else, and the stop flag is
// the one way to end it early. Closing the dialog during a copy goes through that same flag.
QGroupBox *box(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QGroupBox(caption, parent);
    b->setObjectName(QLatin1String(name));
    new QHBoxLayout(b);
    parent->layout()->addWidget(b);
    return b;
}

// The parent must already have a layout, as the boxes made by box() do; the new control is
// appended to it, so the order of the calls is the order on screen.
template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    parent->layout()->addWidget(w);
    return w;
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = named<QRadioButton>(parent, name);
    r->setText(text);
    return r;
}

// The label also makes the error title and the caption prefix: "Brand" gives "Brand : Error !" and
// "Brand : ". The column must be a field of the work table, because the range works on the
// extracted rows and not on the ledger.
ExtractRange codeRange(const char *label, const char *from, const char *to, const char *column, data::Dataset *list)
{
    const QString name = QLatin1String(label);
    return {name, QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), name + QStringLiteral(" : Error !"),
             name + QStringLiteral(" : ")},
            list};
}

ExtractFilterDefinition pluDefinition(TdmPluFilter &m)
{
    ExtractFilterDefinition d;
    d.formName = m.journal.formName;
    d.caption = m.journal.caption;
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // The dialog addresses these entries by its range constants, such as SkuRange and BrandRange,
    // so the order here and the constants must agree.
    d.ranges = {codeRange("Sku Code", "LookupComboDg1", "LookupComboDg2", "PLUCODE", m.qqryStock),
                codeRange("Brand", "wwDBLookupCombo3", "wwDBLookupCombo4", "BRANDCODE", m.tblBrand),
                codeRange("Category", "wwDBLookupCombo5", "wwDBLookupCombo6", "CATEGORYCODE", m.tblCategory),
                codeRange("Group", "wwDBLookupCombo7", "wwDBLookupCombo8", "GROUPCODE", m.tblGroup),
                codeRange("Department", "wwDBLookupCombo9", "wwDBLookupCombo10", "DEPARTMENTCODE", m.tblDepartment),
                codeRange("Default Supplier", "wwDBLookupCombo11", "wwDBLookupCombo12", "SUPPLIERCODE", m.tblSupplier)};
    return d;
}

// Keeps the dialog's controls still while a copy runs, and gives them back.
class CopyGuard {
public:
    // Remembers each control's state before disabling it, so that one which was already disabled
    // does not come back enabled.
    explicit CopyGuard(TdlgPluFilter &f, bool &copying) : m_copying(copying)
    {
        m_copying = true;
        for (QWidget *w : {static_cast<QWidget *>(f.BitBtn1), static_cast<QWidget *>(f.BitBtn2),
                           static_cast<QWidget *>(f.BitBtn3), static_cast<QWidget *>(f.BitBtn4), f.choicesBox()}) {
            m_states.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
        m_stop = f.btnStop;
        m_stop->setEnabled(true);
    }
    // Runs on every way out of the copy, including an exception, so the dialog cannot be left
    // disabled or marked as copying.
    ~CopyGuard()
    {
        for (const auto &[w, enabled] : m_states)
            w->setEnabled(enabled);
        m_stop->setEnabled(false);
        m_copying = false;
    }

private:
    // Refers to the dialog's own flag, which done() reads while the guard lives.
    bool &m_copying;
    QList<std::pair<QWidget *, bool>> m_states;
    QPushButton *m_stop = nullptr;
};

}  // namespace

TdlgPluFilter::TdlgPluFilter(PluJournal journal, QWidget *parent)
    : FamilyFilter(std::make_unique<TdmPluFilter>(std::move(journal)), createPluReport, pluDefinition, parent)
{
    // Creates the date, status, grouping and extra controls that the calls further down fill and
    // switch, so it has to come first.
    addChoices(choicesBox());
    // The base's store box offers "Store" with the default store already.

    // "Sku Code" sits with the ranges: it stays usable after Extract.
    skuOnly = new QCheckBox(QStringLiteral("Sku Code"), ranges());
    skuOnly->setObjectName(QStringLiteral("CheckBox3"));
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(skuOnly, SkuRange, 4);
    // The cast relies on the SKU range's ends being TLookupComboDg controls. They look up
    // M_PLUCODE, the same field showLastSku takes its code from.
    for (QWidget *end : {ranges()->from(SkuRange), ranges()->to(SkuRange)}) {
        auto *combo = static_cast<framework::TLookupComboDg *>(end);
        combo->setLookupField(QStringLiteral("M_PLUCODE"));
        combo->setSelected({QStringLiteral("M_PLUCODE\t16\tSku Code"), QStringLiteral("M_DESC\t30\tDescription")});
    }

    auto *progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Copied"), this));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    progress->addWidget(Edit1);
    progress->addWidget(new QLabel(QStringLiteral("Of"), this));
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    progress->addWidget(Edit2);
    btnStop = new QPushButton(QStringLiteral("Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    btnStop->setAutoDefault(false);
    btnStop->setEnabled(false);
    progress->addWidget(btnStop);
    for (QLineEdit *e : {Edit1, Edit2})
        e->setReadOnly(true);
    // Inserted before the last item of the dialog's layout, which therefore stays at the bottom.
    static_cast<QVBoxLayout *>(layout())->insertLayout(layout()->count() - 1, progress);

    // The order matters: applySupplierLogin locks the extra tick, and CheckBox1Click then leaves a
    // locked tick alone. Calling the two click handlers once brings the enabled states in line
    // with the starting ticks.
    openLists();
    applySupplierLogin();
    CheckBox1Click();
    CheckBox3Click();
    // The table lives in a folder of the current user, so two users who run the same journal do
    // not share a file.
    m_table = std::make_unique<data::WorkTable>(pluWorkFolder(session::appSettings().AppDir, session::currentUser().UserCode),
                                                module().journal.tableFile, pluSummaryLayout());

    // Wraps a member function so that a click calls it through platform::runHandler.
    auto run = [this](auto f) { return [this, f] { platform::runHandler([this, f] { (this->*f)(); }); }; };
    // The tick is missing for a journal without an extra range.
    if (extraTick)
        connect(extraTick, &QCheckBox::clicked, this, run(&TdlgPluFilter::CheckBox1Click));
    connect(skuOnly, &QCheckBox::clicked, this, run(&TdlgPluFilter::CheckBox3Click));
    // Only sets a flag. The click arrives while the copy processes events, and the next progress
    // call then returns false.
    connect(btnStop, &QPushButton::clicked, this, [this] { m_stop = true; });
}

TdlgPluFilter::~TdlgPluFilter() = default;

void TdlgPluFilter::addChoices(QWidget *choices)
{
    const PluJournal &journal = module().journal;
    QGroupBox *dates = box(choices, "gbDateRange", QStringLiteral("Date Range"));
    auto *from = named<QDateEdit>(dates, "wwDBDateTimePicker1");
    dates->layout()->addWidget(new QLabel(QStringLiteral("To"), dates));
    auto *to = named<QDateEdit>(dates, "wwDBDateTimePicker2");
    dateFrom = from;
    dateTo = to;
    const QDate today = platform::today();
    for (QDateEdit *d : {from, to}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    // On 17 March the range starts as 1 March to 17 March.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);

    grouping = named<QComboBox>(box(choices, "gbGroupBy", QStringLiteral("Group By")), "wwDBComboBox1");
    // The position in this list is the groupBy number, so the items must stay in the order of
    // groupByItems().
    grouping->addItems(groupByItems());

    QGroupBox *status = box(choices, "gbStatus", QStringLiteral("Doc. Status"));
    rbInbox = radio(status, "rbInbox", QStringLiteral("Inbox"));
    rbHold = radio(status, "rbHold", QStringLiteral("Hold"));
    rbPost = radio(status, "rbPost", QStringLiteral("Post"));
    rbPost->setChecked(true);
    rbTrash = radio(status, "rbTrash", QStringLiteral("Trash"));

    if (journal.extra != ExtraRange::None) {
        const ExtraRangeSpec range = extraRangeSpec(journal.extra);
        QGroupBox *extra = box(choices, "gbExtraRange", range.box);
        auto *tick = named<QCheckBox>(extra, "CheckBox1");
        tick->setText(range.tick);
        tick->setChecked(range.ticked);
        extraTick = tick;
        data::Dataset *list = module().extraList;
        const QString &stem = range.stem;
        list->first();
        const QString first = list->isEmpty() ? QString() : list->fieldByName(QStringLiteral("M_CODE")).asString();
        // Builds the two ends under the names stem + "1" and stem + "2". Both start on the list's
        // first code, or empty when the list has no rows, so a ticked range covers that single
        // code until the user changes it.
        for (int end : {1, 2}) {
            if (end == 2)
                extra->layout()->addWidget(new QLabel(QStringLiteral("To"), extra));
            auto *combo = framework::filter::codeLookupCombo(extra, stem + QString::number(end), list);
            combo->setSelected({QStringLiteral("M_CODE\t4\tCode"), QStringLiteral("M_DESC\t20\tDescription"),
                                QStringLiteral("M_SHORTDESC\t20\tShort Description")});
            combo->setText(first);
            extra->layout()->addWidget(combo);
            (end == 1 ? extraFrom : extraTo) = combo;
        }
    }
    // The combo exists only for journals with price levels; extractChoices tests the same flag
    // before touching it.
    if (journal.priceLevel) {
        cbPriceLevel = named<QComboBox>(box(choices, "gbPriceLevel", QStringLiteral("Price Level")), "cbPriceLevel");
        cbPriceLevel->addItems(module().priceLevels);
    }
}

// The item master read while the user chooses (the SKU range's last code
// shows when it is in, and an extraction waits for it) and the ranges'
// starting ends.
void TdlgPluFilter::openLists()
{
    const TdmPluFilter &d = module();
    // Connected before the read is started, so that the opened signal cannot be missed.
    connect(d.wwQueryPluCode, &data::Dataset::opened, this, [this] { showLastSku(); });
    d.wwQueryPluCode->openAhead();
    const struct {
        data::Dataset *list;
        PluRange range;
    } lists[] = {{d.tblBrand, BrandRange},           {d.tblCategory, CategoryRange},
                 {d.tblGroup, GroupRange},           {d.tblDepartment, DepartmentRange},
                 {d.tblSupplier, DefaultSupplierRange}};
    // The upper ends start on the code of each list's last record; an empty list leaves its end as
    // it is.
    for (const auto &l : lists) {
        l.list->last();
        if (!l.list->isEmpty())
            setRangeControlText(ranges()->to(l.range), l.list->fieldByName(QStringLiteral("M_CODE")).asString());
    }
}

void TdlgPluFilter::showLastSku()
{
    // Moves the item list's current record. That does not disturb PluItems, which reads by record
    // position.
    data::Dataset &items = *module().wwQueryPluCode;
    items.last();
    if (!items.isEmpty())
        setRangeControlText(ranges()->to(SkuRange), items.fieldByName(QStringLiteral("M_PLUCODE")).asString());
}

const PluItems &TdlgPluFilter::items()
{
    // A flag of its own, because an empty item master gives an empty index that would otherwise be
    // rebuilt on each call. Later extractions reuse the index.
    if (!m_itemsIndexed) {
        m_items = PluItems(*module().wwQueryPluCode);  // waits for the item master's read
        m_itemsIndexed = true;
    }
    return m_items;
}

// A supplier login's supplier range is its own code, ticked and locked.
void TdlgPluFilter::applySupplierLogin()
{
    const session::CurrentUser &user = session::currentUser();
    // Past this test the journal has a supplier range, so the tick and both combos exist.
    if (module().journal.extra != ExtraRange::Supplier || !user.isSupplierLogin())
        return;
    extraTick->setChecked(true);
    extraTick->setEnabled(false);
    for (framework::TLookupComboDg *c : {extraFrom, extraTo}) {
        c->setText(user.UserCode);
        c->setEnabled(false);
    }
}

void TdlgPluFilter::CheckBox1Click()
{
    // A disabled tick marks the lock of a supplier login, and the ends must then stay disabled
    // although the tick is set.
    if (!extraTick || !extraTick->isEnabled())
        return;
    extraFrom->setEnabled(extraTick->isChecked());
    extraTo->setEnabled(extraTick->isChecked());
}

void TdlgPluFilter::CheckBox3Click()
{
    const bool sku = skuOnly->isChecked();
    if (sku)
        module().wwQueryPluCode->recordCount();  // the range's last code is in once the item master is
    // The SKU range and the five code ranges exclude each other, matching what activeRanges()
    // returns.
    ranges()->setRangeEnabled(SkuRange, sku);
    for (int r : {BrandRange, CategoryRange, GroupRange, DepartmentRange, DefaultSupplierRange})
        ranges()->setRangeEnabled(r, !sku);
}

// "Sku Code" ticked: the SKU range alone; else the five code ranges.
QList<int> TdlgPluFilter::activeRanges() const
{
    return skuOnly->isChecked() ? QList<int>{SkuRange}
                                : QList<int>{BrandRange, CategoryRange, GroupRange, DepartmentRange, DefaultSupplierRange};
}

PluChoices TdlgPluFilter::choices() const
{
    PluChoices c;
    c.from = dateFrom->date();
    c.to = dateTo->date();
    // Post is the fallback when none of the other three is checked.
    c.status = rbInbox->isChecked() ? u'I' : rbHold->isChecked() ? u'H' : rbTrash->isChecked() ? u'T' : u'P';
    c.store = storeBox()->choice();
    // Without an extra range the ends stay empty and extraRange stays false, so pluCondition adds
    // no term.
    if (extraTick) {
        c.extraRange = extraTick->isChecked();
        c.extraFrom = extraFrom->text();
        c.extraTo = extraTo->text();
    }
    // Set for every journal, though pluCondition uses it only where the extra range is the
    // supplier. extractChoices also looks at it when it decides how the detail lines are read.
    if (session::currentUser().isSupplierLogin())
        c.supplierLogin = session::currentUser().UserCode;
    // A combo without a selection reports -1, which becomes 0, the Brand grouping.
    c.groupBy = qBound(0, grouping->currentIndex(), 4);
    return c;
}

// Clears the old result, sets the detail SQL, opens the sums, copies them and loads the work table
// in group order. Both statements are built from the one set of choices c, so the listed lines and
// the sums cannot drift apart if a control changes meanwhile.
ExtractionOf<PluChoices> TdlgPluFilter::extractChoices(const ExtractChoices &extract)
{
    TdmPluFilter &m = module();
    const PluJournal &journal = m.journal;
    // Whatever happens below, no rows of an earlier extraction stay behind.
    m_table->clear();
    // Loading the emptied table also removes the old rows from the dataset that the report reads.
    m_table->load(*m.wwTablePdoxtbl);
    m.wwTableSLedger->close();
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));

    PluChoices c = choices();
    // The store choice handed in replaces the one read from the store box.
    c.store = extract.store;
    // Emptied for each run, so that prices of a level chosen earlier cannot value this one. If no
    // level is selected the table stays empty and every row keeps the ledger's total.
    m.prices.clear();
    if (journal.priceLevel && cbPriceLevel->currentIndex() >= 0) {
        m.wwQueryPluPrice->close();
        // The sort decides which price counts, since readPluPrices keeps the first row of a link
        // id: the one with the lowest M_QTY, then the lowest M_OFQTY.
        m.wwQueryPluPrice->setSql(QStringLiteral("Select M_PLULINKID, M_PRICE From MAS_STOCK_PRICE Where M_LEVEL = ") +
                                  data::quotedStr(cbPriceLevel->currentText()) +
                                  QStringLiteral(" Order By M_PLULINKID, M_QTY, M_OFQTY"));
        m.wwQueryPluPrice->open();
        m.prices = readPluPrices(*m.wwQueryPluPrice);
    }
    // The lines' conditions are the summary's: without a restriction on the
    // items, one statement reads the lines of every listed item instead of
    // one per list of keys.
    m.wwTableSLedger->setSql(pluLinesSql(journal, c));
    // With a restriction the ledger condition can match lines of items that the work table leaves
    // out, so the lines are then not declared to cover exactly the listed rows.
    m.wwTableSLedger->setDetailCoversMaster(!m.restrictedItems && c.supplierLogin.isEmpty());
    const QString sql = pluAggregateSql(journal, c);
    session::showSqlMessage(sql);
    m.wwQueryTmp->close();
    m.wwQueryTmp->setSql(sql);
    m.wwQueryTmp->open();
    // That statement runs while the items are indexed and the sums copied:
    // not beside the sums' read, which scans the same table, nor beside the
    // item master's, which the copy waits for.
    m.wwQueryPluCode->recordCount();
    m.wwTableSLedger->readDetailsAhead();
    // Counts the rows of the summing query, before any unknown items are left out.
    Edit2->setText(QString::number(m.wwQueryTmp->recordCount()));

    bool finished = false;
    {
        // The inner block ends the guard before the message below appears, so the controls are
        // usable again by then.
        CopyGuard guard(*this, m_copying);
        // Reset here because a stop of an earlier copy leaves the flag set.
        m_stop = false;
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        // A null price table keeps the ledger's totals, while a table that is present replaces
        // them for the items it holds.
        finished = copyPluSummary(*m_table, *m.wwQueryTmp, items(), journal.priceLevel ? &m.prices : nullptr,
                                  [this, &sinceEvents](int copied) {
                                      // Repaint and take clicks a few times a second, not per row.
                                      if (sinceEvents.elapsed() >= 50) {
                                          Edit1->setText(QString::number(copied));
                                          QCoreApplication::processEvents();
                                          sinceEvents.restart();
                                      }
                                      // False cancels the copy, and copyPluSummary then returns
                                      // false as well.
                                      return !m_stop;
                                  },
                                  m.restrictedItems);
    }
    m.wwQueryTmp->close();
    // The dataset was loaded empty at the start and is not loaded again on this path, so an empty
    // result goes with an empty table.
    if (!finished) {
        Edit1->setText(QStringLiteral("0"));
        platform::Messages::information(QStringLiteral("Extraction stopped: the work table is empty."));
        return {};
    }
    // The progress display is refreshed at most every 50 ms, so a short copy may never have
    // changed it; now it shows the total.
    Edit1->setText(Edit2->text());
    // The index puts rows of one group next to each other for the report: groupBy 1 loads by
    // ByCATEGORYCODE.
    m_table->load(*m.wwTablePdoxtbl, groupIndex(c.groupBy));
    // A single store shows its code; a scope other than all stores or one store shows the caption
    // from the inputs.
    const QString store = c.store.scope == StoreScope::All     ? QStringLiteral("All Store")
                          : c.store.scope == StoreScope::Store ? c.store.code
                                                               : inputs().stores.caption;
    // Tests the buttons in the same order as choices(), so the caption names the status that the
    // SQL used.
    const QRadioButton *status = rbInbox->isChecked() ? rbInbox : rbHold->isChecked() ? rbHold
                                                               : rbTrash->isChecked() ? rbTrash : rbPost;
    // The choices are returned with the captions, so later steps can use the values of this
    // extraction and need not read the controls again.
    return {{m.wwTablePdoxtbl, QString(),
             {.date = QStringLiteral("Date Range: ") + platform::shortDateText(c.from) + QStringLiteral(" to ") +
                      platform::shortDateText(c.to),
              .status = QStringLiteral("Status: ") + status->text(),
              .store = QStringLiteral("Store: ") + store}},
            c};
}

void TdlgPluFilter::done(int result)
{
    // The close can arrive from the events processed inside the copy, while extractChoices is
    // still on the stack. Only the stop is requested then; the dialog stays open and has to be
    // closed again.
    if (m_copying) {  // "Stop" ends a running copy first
        m_stop = true;
        return;
    }
    FamilyFilter::done(result);
}

void showPluFilter(const PluJournal &journal)
{
    // The filter lives for the length of the modal run and is destroyed on return, together with
    // its work table object.
    auto filter = std::make_unique<TdlgPluFilter>(journal);
    platform::Modal::exec(filter.get());
}

}  // namespace framework::bysku
