// The journal filter base: controls from the definition, OK through the shared filter parts.

#include "journals/dlg_JournalFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/Restriction.h"
#include "journals/OutstandingModes.h"
#include "journals/dm_StockJournal.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace journals {

namespace {

// Runs a journal filter dialog from its definition: the constructor makes the data module, builds
// the controls and sets their defaults. OK gathers the controls into JournalChoices, checks them,
// builds and opens the header SQL, and runs the report dialog on the open module. Ranges, sorts
// and extra controls are matched to the definition by list position, so controls must be made in
// the definition's order. The module is released when the dialog is done, so one instance serves
// one showing.
const QStringList statusItems = {QStringLiteral("Inbox"), QStringLiteral("Hold"), QStringLiteral("Post"),
                                 QStringLiteral("Trash")};
namespace fl = framework::filter;

// Fills the grid row by row: with two columns, item 3 lands in row 1, column 1. No button is
// checked here, so the caller sets the default. A non-empty list needs at least one column.
QGroupBox *makeRadioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                          int columns)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i)
        layout->addWidget(new QRadioButton(items.at(i), box), i / columns, i % columns);
    return box;
}

}  // namespace

// Makes an extra control whose value is the position of the checked button. The list must not be
// empty, because the first button is checked without a test for null.
ExtraControl radioChoice(const QString &key, const QString &objectName, const QString &title,
                         const QStringList &items)
{
    ExtraControl c;
    c.key = key;
    // The texts are captured by value because the function runs later, when the dialog builds its
    // controls, after the arguments here are gone.
    c.create = [objectName, title, items](QWidget *parent, TdmStockJournal &) -> QWidget * {
        QGroupBox *box = makeRadioGroup(parent, objectName, title, items, int(items.size()));
        box->findChild<QRadioButton *>()->setChecked(true);
        return box;
    };
    c.value = [](const QWidget *box) -> QVariant {
        const QList<QRadioButton *> buttons = box->findChildren<QRadioButton *>();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons.at(i)->isChecked())
                return i;
        return 0;
    };
    return c;
}

// The exact text T turns this on; an empty or lower-case value counts as off. The setting is read
// at each call.
bool serialNumberTypeAvailable()
{
    return session::appSettings().SerialNumberTracking == u"T";
}

// The order matters. The tables are chosen first because the detail queries take headers() as
// their master, the queries and lists must exist before the controls that show them, and
// FormCreate sets values on controls already built.
TdlgJournalFilter::TdlgJournalFilter(JournalDefinition journal, QWidget *parent)
    : QDialog(parent), m_journal(std::move(journal))
{
    setObjectName(m_journal.formName);
    setWindowTitle(m_journal.caption);
    m_module = std::make_unique<TdmStockJournal>();  // C1
    m_module->chooseJournalTables(m_journal.headerTable, m_journal.lineTable);
    for (const JournalDefinition::DetailQuery &q : m_journal.detailQueries)
        m_module->detailQuery(q.name, q.sql, m_module->headers());
    buildControls();
    FormCreate();
}

TdlgJournalFilter::~TdlgJournalFilter() = default;

// Creates the widgets in the order in which they are shown and connects the handlers. Values that
// depend on settings or on today's date are left to FormCreate.
void TdlgJournalFilter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    auto *typeLabel = new QLabel(QStringLiteral("Report Type"), this);
    top->addWidget(typeLabel, 0, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Unavailable types are left out, so a combo index need not equal the position in reportTypes.
    // With the second of three types missing, the third has index 1. For this reason showReport
    // matches by text.
    for (const ReportTypeDefinition &t : m_journal.reportTypes)
        if (!t.available || t.available())
            ComboBox1->addItem(t.text);
    top->addWidget(ComboBox1, 0, 1);
    typeLabel->setVisible(m_journal.reportTypeChoice);
    ComboBox1->setVisible(m_journal.reportTypeChoice);
    Label16 = new QLabel(QStringLiteral("Outstanding Document"), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (const OutstandingMode &mode : outstandingModes())
        ComboBox2->addItem(mode.item);
    // No outstanding variant is selected until ShowFilter decides that the mode has one.
    ComboBox2->setCurrentIndex(-1);
    Label16->hide();
    ComboBox2->hide();
    top->addWidget(Label16, 1, 0);
    top->addWidget(ComboBox2, 1, 1);

    auto *filterBox = new QGroupBox(QStringLiteral("Filter"), this);
    auto *filterLayout = new QVBoxLayout(filterBox);
    cbFilter = new QCheckBox(QStringLiteral("Filter"), filterBox);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    filterLayout->addWidget(cbFilter);
    m_ranges = new fl::RangePanel(filterBox);
    Panel1 = m_ranges;
    // Range i of the panel is range i of the definition; the defaults, the locks and the checks
    // rely on that. A range without a lookup gets no dataset.
    for (const RangeDefinition &r : m_journal.ranges)
        m_ranges->addRange(r.label, r.kind, r.fromControl, r.toControl, r.lookup ? r.lookup(*m_module) : nullptr);
    Panel1->hide();
    filterLayout->addWidget(Panel1);
    layout->addWidget(filterBox);

    QStringList sortItems;
    for (const SortDefinition &s : m_journal.sorts)
        sortItems << s.item;
    rgSort = makeRadioGroup(this, QStringLiteral("rgSort"), QStringLiteral("Sort By"), sortItems, 2);
    // Tested because a journal may define no sorts, in which case the group has no button.
    if (auto *first = rgSort->findChild<QRadioButton *>())
        first->setChecked(true);
    layout->addWidget(rgSort);

    if (!m_journal.extraControls.isEmpty()) {
        auto *extras = new QVBoxLayout;
        for (const ExtraControl &extra : m_journal.extraControls) {
            // Added in step with extraControls, since choices() and showExtrasOfReportType() pair
            // the two lists by index.
            m_extras << extra.create(this, *m_module);
            extras->addWidget(m_extras.last());
        }
        layout->addLayout(extras);
        // Connected after the report types were added. Filling the combo changes its index, and
        // the handler would then have run before the extra widgets existed.
        connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { showExtrasOfReportType(); });
    }

    m_storeBox = new fl::StoreBox(this, m_module->tblStore, m_module->tblRegion, m_journal.storeBox);
    layout->addWidget(m_storeBox);

    rgStatus = makeRadioGroup(this, QStringLiteral("rgStatus"), QStringLiteral("Status"), statusItems, 4);
    // Position 2 is Post. The button stays checked when the group is hidden, so a journal without
    // a status choice still reports 2 as its status.
    rgStatus->findChildren<QRadioButton *>().at(2)->setChecked(true);
    rgStatus->setVisible(m_journal.statusChoice);
    layout->addWidget(rgStatus);

    auto *buttons = new QHBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("OK"), this);
    cxButton2 = new QPushButton(QStringLiteral("Close"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    // Without this, Enter pressed in an input field would press one of these buttons, as a QDialog
    // does with auto-default buttons.
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    layout->addLayout(buttons);

    // The clicked signal comes from the user and not from setChecked. Code that sets the box has
    // to call cbFilterClick itself, which is why FormCreate hands it to the range locks.
    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

// Sets the starting values once the controls exist, and keeps the base statement that every OK
// starts from.
void TdlgJournalFilter::FormCreate()
{
    // C2: the default store and its region.
    m_storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    // C3: the date ranges from the first of the month to today, or to the
    // range's days ahead (valid days, ship days).
    const QDate today = platform::today();
    // On 17 March the range runs from 1 March to 17 March. With 30 days ahead it ends on 16 April.
    const QDate firstOfMonth(today.year(), today.month(), 1);
    for (int i = 0; i < m_journal.ranges.size(); ++i) {
        const RangeDefinition &r = m_journal.ranges.at(i);
        if (r.kind != RangeKind::Date)
            continue;
        // The cast relies on the panel making QDateEdit controls for ranges of kind Date, the kind
        // tested just above.
        static_cast<QDateEdit *>(m_ranges->from(i))->setDate(firstOfMonth);
        static_cast<QDateEdit *>(m_ranges->to(i))->setDate(r.toDaysAhead ? today.addDays(r.toDaysAhead()) : today);
    }
    // C4, C5, C6.
    const QStringList design = m_journal.headerColumns.isEmpty()
                                   ? m_module->headers()->sql()
                                   : QStringList{QStringLiteral("Select "), m_journal.headerColumns,
                                                 QStringLiteral("From ") + (m_journal.headerTable.isEmpty()
                                                                                ? QStringLiteral("Stk_MLedger")
                                                                                : m_journal.headerTable)};
    // Taken once, before an OK replaces the header SQL, so conditions of an earlier OK do not pile
    // up in the next. The closing line break keeps the text added later apart from the table name.
    m_baseSql = design.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // The index may already be 0 from filling the list, and then no change signal is sent. The
    // extra controls are therefore updated by a direct call.
    ComboBox1->setCurrentIndex(0);
    showExtrasOfReportType();
    m_defaults.setPanel(m_ranges);
    for (int i = 0; i < m_journal.ranges.size(); ++i) {
        const RangeDefinition &r = m_journal.ranges.at(i);
        // The list is handed over as a function with its own copy of the lookup, so the loop
        // variable need not outlive this pass. A range without the last-code flag is not
        // registered and gets no code defaults.
        if (r.toDefaultsToLastCode && r.lookup)
            m_defaults.addList(i, [this, lookup = r.lookup] { return lookup(*m_module); }, r.fromDefaultsToFirstCode);
    }
    // A restricted user's ranges fixed to the user's code, "Filter" locked on.
    fl::applyRangeLocks(*m_ranges, cbFilter, fl::restrictionLocks(m_journal.restrictedRanges()), [this] { cbFilterClick(); },
                        true);
}

// An extra control without a shownFor test keeps its visibility. The test receives the combo
// index, which counts the listed types and not those left out.
void TdlgJournalFilter::showExtrasOfReportType()
{
    for (int i = 0; i < m_journal.extraControls.size(); ++i)
        if (m_journal.extraControls.at(i).shownFor)
            m_extras.at(i)->setVisible(m_journal.extraControls.at(i).shownFor(ComboBox1->currentIndex()));
}

QWidget *TdlgJournalFilter::rangeFrom(int i) const { return m_ranges->from(i); }
QWidget *TdlgJournalFilter::rangeTo(int i) const { return m_ranges->to(i); }

// Stores the mode before showing, since choices() passes it on at OK. The outstanding controls
// appear when the mode is OUT and the journal supports it. The result is that of the modal dialog.
int TdlgJournalFilter::ShowFilter(const QString &mode)
{
    m_mode = mode;
    if (m_journal.modeInCaption)
        setWindowTitle(m_journal.caption + QStringLiteral(" - ") + mode);
    const OutstandingMode *outstanding = mode == u"OUT" ? findOutstandingMode(mode) : nullptr;
    if (outstanding && m_journal.hasOutstanding) {
        setWindowTitle(outstanding->captionPrefix + m_journal.caption);
        Label16->show();
        ComboBox2->show();
        ComboBox2->setCurrentIndex(0);
    } else {
        ComboBox2->setCurrentIndex(-1);
    }
    return platform::Modal::exec(this);
}

// Shows or hides the ranges. Hiding does not clear them: choices() still reads their values, and
// its filter flag tells whether they count.
void TdlgJournalFilter::cbFilterClick()
{
    if (cbFilter->isChecked()) {
        Panel1->show();
        // Painted at once, so the panel is visible while the default codes are being read.
        Panel1->repaint();
        m_defaults.loadOnce();
    } else {
        Panel1->hide();
    }
}

// Returns -1 when no button is checked, as in an empty group. A caller must test the range before
// using the result as an index.
int TdlgJournalFilter::checkedIndex(QGroupBox *group) const
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked())
            return i;
    return -1;
}

JournalChoices TdlgJournalFilter::choices() const
{
    JournalChoices c;
    c.filter = cbFilter->isChecked();
    c.ranges = m_ranges->values();
    c.sort = checkedIndex(rgSort);
    c.status = checkedIndex(rgStatus);
    const fl::StoreChoice store = m_storeBox->choice();
    c.scope = store.scope;
    c.storeCode = store.code;
    // The outstanding variant of the mode (step 1 of OK).
    c.reportMode = outstandingMode(ComboBox2->currentIndex(), m_mode);
    for (int i = 0; i < m_journal.extraControls.size(); ++i) {
        const ExtraControl &extra = m_journal.extraControls.at(i);
        // The value function gets the widget its own create made, which is what makes the casts
        // inside such functions valid.
        c.extras.insert(extra.key, extra.value(m_extras.at(i)));
    }
    return c;
}

// Runs the steps of OK in a fixed order: checks first, then report inputs, then SQL and data, and
// the report last. The dialog stays open afterwards, so the user can change the choices and press
// OK again.
void TdlgJournalFilter::BitBtn1Click()
{
    JournalChoices c = choices();
    // The journal's own hook runs before the ranges are checked, so what it prepares is in place
    // for that check.
    if (m_journal.beforeCheck)
        m_journal.beforeCheck(*m_module, c);
    // 2. Every failing range in one message; nothing runs.
    const QString errors = rangeErrors(m_journal, c);
    if (!errors.isEmpty()) {
        platform::Messages::error(rangeErrorMessage(errors));
        // Leaves the handler here, before the report inputs or the header SQL have been touched.
        platform::abortSilently();
    }
    // 4, 5, 7: captions and the region's stores.
    m_inputs.captions.sort = c.sort >= 0 && c.sort < m_journal.sorts.size()
                                                         ? m_journal.sorts.at(c.sort).caption
                                                         : QString();
    // The region's stores start empty and are filled in below when a region was chosen, so stores
    // of an earlier OK do not remain.
    m_inputs.stores.choice = {c.scope, c.storeCode, {}};
    m_inputs.stores.caption = m_storeBox->caption(m_inputs.stores.choice);
    if (c.scope == StoreScope::Region) {
        // Read after the range check has passed, so a wrong range costs no query. The stores go
        // both into the choices, for the SQL, and into the inputs, for the report.
        c.regionStores = fl::readRegionStores(*m_module->qryStore, c.storeCode);
        m_inputs.stores.choice.regionStores = c.regionStores;
        const QString noStore = fl::storeChoiceError(m_inputs.stores.choice);
        if (!noStore.isEmpty()) {
            platform::Messages::information(noStore);
            platform::abortSilently();
        }
    }
    // 9, 10: criteria.
    m_inputs.criteria =
        session::appSettings().ReportWithFilterCriteria == u"T" ? filterCriteria(m_journal, c) : QString();
    // 11, 12: the header SQL.
    const QString sql = journalSql(m_baseSql, m_journal, c);
    data::Dataset &header = *m_module->headers();
    // Must come before the header opens: it detaches the sums dataset, which would otherwise
    // follow the new headers with its own statement.
    if (m_journal.sumsFromLines)
        m_module->takeSumsFromLines();
    // The old result is closed before its statement is replaced, and the new text is set before
    // opening.
    header.close();
    header.clearSql();
    header.setSql(sql);
    header.open();
    // Opened after the headers, because these queries take their S_ID from them.
    for (const JournalDefinition::DetailQuery &q : m_journal.detailQueries)
        m_module->detailQuery(q.name)->open();
    if (m_journal.afterOpen)
        m_journal.afterOpen(*m_module, c);
    // Adds up the lines once the headers are open and the journal's hook has run, and before the
    // report reads the sums.
    if (m_journal.sumsFromLines)
        m_module->sumLines();
    showReport(c);
}

void TdlgJournalFilter::showReport(const JournalChoices &choices)
{
    // 13. By the first character of the report type.
    const QString type = ComboBox1->currentText();
    for (const ReportTypeDefinition &t : m_journal.reportTypes) {
        // Compares one character, so texts starting 1. and 10. would count as the same type and
        // the earlier one would win. A type without a create function is passed over.
        if (type.isEmpty() || t.text.isEmpty() || t.text.at(0) != type.at(0) || !t.create)
            continue;
        // The report dialog has no other owner here and is deleted on return, while the module it
        // reads is still alive.
        std::unique_ptr<QDialog> report(t.create(*m_module, choices, m_inputs));
        platform::Modal::exec(report.get());
        return;
    }
}

// Ends through done(), which releases the module.
void TdlgJournalFilter::BitBtn2Click()
{
    reject();
}

// Accepting and rejecting a QDialog both pass through here, so the module is released whichever
// way the dialog ends.
void TdlgJournalFilter::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TdlgJournalFilter::FormClose()
{
    // Lets a second call pass without effect. After the first one the module is gone, and module()
    // and choices-based steps of OK must not be used.
    if (m_closed)
        return;
    m_closed = true;
    // The data module ends with the filter that created it.
    m_module.reset();
}

}  // namespace journals
