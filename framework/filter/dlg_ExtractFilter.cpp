// The Extract / OK / Reset filter base over the shared filter parts.

#include "framework/filter/dlg_ExtractFilter.h"

#include "session/AppSettings.h"
#include "framework/filter/ExtractProgress.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/FilterTexts.h"
#include "framework/filter/LevelRanges.h"
#include "platform/core/DateFormat.h"
#include "platform/core/Messages.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/ReadProgress.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework::filter {

// Runs a filter dialog in two phases: Extract opens a dataset for the chosen stores, then OK
// narrows those rows in place and shows a report on them. setPhase moves between the phases and
// enables the controls to match. m_extracted points at the dataset the family handed over, and
// m_inputs gathers what the report reads, with stores and captions set by Extract and criteria and
// client filter by OK. A step that cannot go on shows its message and calls
// platform::abortSilently, which ends the handler there.
QString clientFilterText(const QString &fixedFilter, const QList<RangePair> &pairs,
                         const QList<RangeValue> &values, bool filter)
{
    TermList terms;
    terms.add(fixedFilter);
    // The fixed part above goes in even with the filter unticked. If values is shorter than pairs,
    // value(i) gives a default RangeValue instead of reading past the end.
    if (filter)
        for (qsizetype i = 0; i < pairs.size(); ++i)
            terms.add(clientTerm(pairs.at(i), values.value(i)));
    return terms.text();
}

QString noDataFoundText()
{
    return QStringLiteral("Stock Inventory : No Data Found !");
}

namespace {

// Nothing to report: said, and Extract stops with the choices open.
[[noreturn]] void sayNoDataFound()
{
    platform::Messages::information(noDataFoundText());
    // This call must not come back: the function is declared noreturn, and callers rely on nothing
    // after it being run.
    platform::abortSilently();
}

}  // namespace

TdlgExtractFilter::TdlgExtractFilter(ExtractFilterDefinition definition, QWidget *parent)
    : QDialog(parent), m_def(std::move(definition))
{
    // Read from m_def, since the definition parameter has already been moved from.
    setObjectName(m_def.formName);
    setWindowTitle(m_def.caption);
    m_lists = m_def.lists;
    // Comes before the calls below, which all work on the widgets made here.
    buildControls();
    m_storeBox->selectDefaultStore(session::appSettings().DefaultStore);
    setPhase(ExtractPhase::Choosing);
    applyRestriction();
}

TdlgExtractFilter::~TdlgExtractFilter() = default;

void TdlgExtractFilter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    // The family's rows and the store box both sit inside this one widget, so a single setEnabled
    // in setPhase locks or frees them together.
    m_choices = new QWidget(this);
    m_choices->setObjectName(QStringLiteral("pnlChoices"));
    auto *choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    m_familyChoices = new QWidget(m_choices);
    m_familyChoices->setObjectName(QStringLiteral("pnlFamilyChoices"));
    auto *familyChoices = new QVBoxLayout(m_familyChoices);
    familyChoices->setContentsMargins(0, 0, 0, 0);
    choices->addWidget(m_familyChoices);
    m_storeBox = new StoreBox(m_choices, m_lists.stores, m_lists.regions, m_def.storeBox);
    choices->addWidget(m_storeBox);
    layout->addWidget(m_choices);

    auto *filterBox = new QGroupBox(QStringLiteral("Filter"), this);
    filterBox->setObjectName(QStringLiteral("GroupBox1"));
    auto *filterLayout = new QVBoxLayout(filterBox);
    cbFilter = new QCheckBox(QStringLiteral("Filter"), filterBox);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    filterLayout->addWidget(cbFilter);
    m_ranges = new RangePanel(filterBox);
    // Added in definition order, because rangeFilterTexts uses one index for both m_def.ranges and
    // the values read from the panel.
    for (const ExtractRange &r : m_def.ranges)
        m_ranges->addRange(r.label, r.pair.kind, r.fromControl, r.toControl,
                           r.lookup);
    m_ranges->hide();
    filterLayout->addWidget(m_ranges);
    layout->addWidget(filterBox);

    lblNextStep = createNextStepLabel(this);
    layout->addWidget(lblNextStep);

    m_buttons = new QHBoxLayout;
    auto button = [this](QPushButton *&member, const char *name, const QString &text) {
        member = new QPushButton(text, this);
        member->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a field
        // could press one of them.
        member->setAutoDefault(false);
        m_buttons->addWidget(member);
    };
    m_buttons->addStretch();
    button(BitBtn4, "BitBtn4", QStringLiteral("Reset"));
    button(BitBtn3, "BitBtn3", QStringLiteral("Extract"));
    button(BitBtn1, "BitBtn1", QStringLiteral("OK"));
    button(BitBtn2, "BitBtn2", QStringLiteral("Close"));
    layout->addLayout(m_buttons);

    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ExtractData(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ResetClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
}

QPushButton *TdlgExtractFilter::addExtraButton(const QString &name, const QString &caption,
                                               std::function<void()> click)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    m_buttons->insertWidget(m_buttons->indexOf(BitBtn2), b);
    m_extraButtons << b;
    // Takes over OK's present state, so a button added after an extraction starts out right; later
    // changes come from setPhase.
    b->setEnabled(BitBtn1->isEnabled());
    connect(b, &QPushButton::clicked, this, [this, click = std::move(click)] {
        platform::runHandler([this, &click] {
            // The phase and the dataset are checked again at the click itself, and an empty click
            // is skipped because calling an empty std::function throws.
            if (m_phase == ExtractPhase::Extracted && m_extracted && click)
                click();
        });
    });
    return b;
}

// Either of two reasons is enough: the user's restriction locks at least one range, or the
// definition asks for the lock and the user is restricted at all.
bool TdlgExtractFilter::filterLocked() const
{
    return !restrictionLocks(m_def.restricted).isEmpty() ||
           (m_def.lockFilterWhenRestricted && session::userRestriction().restricted());
}

PresenceCheck TdlgExtractFilter::presenceCheck(const ExtractChoices &) { return {}; }

void TdlgExtractFilter::completeExtraction(Extraction &) {}

QString TdlgExtractFilter::storeCaption(const StoreChoice &, const QString &shown) const { return shown; }

QList<int> TdlgExtractFilter::activeRanges() const
{
    QList<int> all;
    for (int i = 0; i < m_def.ranges.size(); ++i)
        all << i;
    return all;
}

OwnRangeText TdlgExtractFilter::ownRange() const { return {}; }

FilterTexts TdlgExtractFilter::filterTexts() const
{
    return rangeFilterTexts();
}

QString TdlgExtractFilter::openErrorText(const QString &, const QString &) const { return {}; }

// A restricted user's ranges are fixed to the user's code, the filter ticked
// and its box locked.
void TdlgExtractFilter::applyRestriction()
{
    // The box itself follows the phase (filterLocked).
    applyRangeLocks(*m_ranges, cbFilter, restrictionLocks(m_def.restricted), [this] { cbFilterClick(); }, false);
}

void TdlgExtractFilter::setPhase(ExtractPhase phase)
{
    m_phase = phase;
    // The lock goes in along with the phase because the Filter box depends on both; otherwise a
    // change of phase could free the box of a restricted user.
    const ExtractControls c = extractControls(phase, filterLocked());
    BitBtn3->setEnabled(c.extract);
    BitBtn1->setEnabled(c.ok);
    BitBtn4->setEnabled(c.reset);
    for (QPushButton *b : m_extraButtons)
        b->setEnabled(c.ok);
    m_choices->setEnabled(c.choices);
    cbFilter->setEnabled(c.filterBox);
    showExtractStep(phase, lblNextStep, BitBtn3, BitBtn1);
}

void TdlgExtractFilter::cbFilterClick()
{
    // Changes only what is seen. Typed codes stay in the panel, and rangeFilterTexts leaves them
    // out while the box is unticked.
    m_ranges->setVisible(cbFilter->isChecked());
}

void TdlgExtractFilter::ExtractData()
{
    // A cancelled extraction leaves the filter as it was: no half result.
    const ReportInputs inputs = m_inputs;
    ExtractProgress progress(this);
    progress.setStep(m_def.progressStep);
    try {
        extractWith();
    } catch (const data::ReadCancelled &) {
        // The dataset may be half read or left from an earlier extraction; in both cases it is
        // closed and forgotten, so OK has nothing to report on.
        if (m_extracted)
            m_extracted->close();
        m_extracted = nullptr;
        // extractWith empties m_inputs as its first step, which is why the copy is taken before
        // the call.
        m_inputs = inputs;
        setPhase(ExtractPhase::Choosing);
        platform::abortSilently();  // the user asked for it: no message
    }
}

// Goes through the store choice, the presence query, the family's statement and then the open. A
// step that fails leaves by an exception or abortSilently, so the change to Extracted on the last
// line happens only once the dataset has been opened.
void TdlgExtractFilter::extractWith()
{
    m_inputs = {};
    ExtractChoices choices;
    choices.store = m_storeBox->choice();
    m_inputs.stores.caption = storeCaption(choices.store, m_storeBox->caption(choices.store));
    if (choices.store.scope == StoreScope::Region && m_lists.regionStores)
        choices.store.regionStores = readRegionStores(*m_lists.regionStores, choices.store.code);
    // Stored after the region's stores are read, so the report sees the same list of stores as the
    // family's statement.
    m_inputs.stores.choice = choices.store;
    const QString noStore = storeChoiceError(choices.store);
    if (!noStore.isEmpty()) {
        platform::Messages::information(noStore);
        platform::abortSilently();
    }
    choices.restriction = session::userRestriction();
    const PresenceCheck presence = presenceCheck(choices);
    if (presence.dataset) {
        presence.dataset->close();
        presence.dataset->setSql(presence.sql);
        presence.dataset->open();
        const bool found = !presence.dataset->isEmpty();
        // The answer is kept in found so that the dataset can be closed first: sayNoDataFound does
        // not return.
        presence.dataset->close();
        if (!found) {
            sayNoDataFound();
        }
    }
    Extraction extraction = extract(choices);
    if (extraction.dataset)
        completeExtraction(extraction);
    // Tested after completeExtraction, which gets the struct by reference, so a run in which that
    // hook cleared the dataset stops here too.
    if (!extraction.dataset)
        platform::abortSilently();  // the family has said why
    m_inputs.captions = extraction.captions;
    // A family may answer with another dataset than last time. The former one is closed now,
    // because the only pointer kept here is about to be replaced.
    if (m_extracted && m_extracted != extraction.dataset)
        m_extracted->close();
    m_extracted = extraction.dataset;
    m_extracted->close();
    // A filter still on from an earlier OK would narrow the new rows as well, and the isEmpty test
    // below could then report no data for a full extraction.
    m_extracted->setFiltered(false);
    m_extracted->setSql(extraction.sql);
    // Taken just before the open, so the time shown covers this read and not the presence query or
    // the family's extract().
    const QDateTime started = QDateTime::currentDateTime();
    try {
        m_extracted->open();
    } catch (const data::ReadCancelled &) {
        // Left to ExtractData, which undoes the extraction. Caught ahead of DatabaseError so that
        // a cancel is not handled as a failed statement.
        throw;
    } catch (const data::DatabaseError &e) {
        // Nothing was extracted: OK and the family's buttons stay off.
        m_extracted->close();
        m_extracted = nullptr;
        // A typed value the database refused is said plainly, without the statement.
        const QString text = openErrorText(QString::fromUtf8(e.what()), extraction.sql);
        // An empty text means the family has no wording for this error. The bare throw passes on
        // the original exception with its own type.
        if (text.isEmpty() || dynamic_cast<const data::ValueRefused *>(&e))
            throw;
        platform::Messages::plain(text);
        platform::abortSilently();
    }
    // Without this flag an extraction of no rows still counts as extracted, and OK then shows its
    // report unless Filter is ticked.
    if (m_def.emptyIsNoData && m_extracted->isEmpty()) {
        m_extracted->close();
        m_extracted = nullptr;
        sayNoDataFound();
    }
    if (session::appSettings().ShowSqlTime == u"T")
        platform::Messages::plain(platform::formatDateTime(QStringLiteral("c"), started) + u'-' +
                                  platform::formatDateTime(QStringLiteral("c"), QDateTime::currentDateTime()));
    setPhase(ExtractPhase::Extracted);
}

void TdlgExtractFilter::ApplyFilterCriteria()
{
    const FilterTexts t = filterTexts();
    // Checked before anything is stored, so a wrong range leaves the inputs and the dataset's
    // filter as the last good OK set them.
    if (!t.errors.isEmpty()) {
        platform::Messages::error(rangeErrorMessage(t.errors));
        platform::abortSilently();
    }
    m_inputs.criteria =
        m_def.criteriaAlways || session::appSettings().ReportWithFilterCriteria == u"T" ? t.criteria : QString();
    m_inputs.reportSql = t.reportSql;
    applyClientFilter(t.clientFilter);
}

// Builds pairs and values side by side, so that one index means the same range in both. With three
// ranges defined and activeRanges() giving 0 and 2, both lists hold two entries, and entry 1 is
// the third range.
FilterTexts TdlgExtractFilter::rangeFilterTexts() const
{
    QList<int> active = activeRanges();
    const bool filter = cbFilter->isChecked();
    const OwnRangeText own = filter ? ownRange() : OwnRangeText{};
    // Emptying the list here keeps the ordinary ranges out of the errors, the criteria and the
    // client filter alike, so the own range stands alone.
    if (own.applies)
        active.clear();
    const QList<RangeValue> all = m_ranges->values();
    QList<RangePair> pairs;
    QList<RangeValue> values;
    for (int i : active) {
        // activeRanges() is a hook, so an index outside the definition is passed over rather than
        // trusted.
        if (i < 0 || i >= m_def.ranges.size())
            continue;
        pairs << m_def.ranges.at(i).pair;
        values << all.value(i);
    }
    FilterTexts t;
    // own.error is added whether or not own.applies is set, so ownRange() can stop OK with an
    // error alone.
    if (filter)
        t.errors = rangeErrors(pairs, values) + own.error;
    QStringList lines;
    if (filter)
        for (qsizetype i = 0; i < pairs.size(); ++i)
            lines << criteriaLine(pairs.at(i), values.at(i));
    if (own.applies)
        lines << own.criteria;
    t.criteria = criteriaText(lines);
    TermList terms;
    terms.add(clientFilterText(m_def.fixedFilter, pairs, values, filter));
    if (own.applies)
        terms.add(own.term);
    t.clientFilter = terms.text();
    return t;
}

void TdlgExtractFilter::applyClientFilter(const QString &text)
{
    m_inputs.clientFilter = text;
    if (!text.isEmpty())
        session::showSqlMessage(text);
    m_extracted->setFilter(text);
    // An empty text switches filtering off, so rows hidden by an earlier OK come back once no term
    // is left.
    m_extracted->setFiltered(!text.isEmpty());
}

void TdlgExtractFilter::BitBtn1Click()
{
    if (m_phase != ExtractPhase::Extracted || !m_extracted)
        return;
    // Leaves by abortSilently on a range error, so no report is made from unchecked ranges.
    ApplyFilterCriteria();
    // Ranges that select nothing are said, as an empty extraction is, rather
    // than printed as an empty report; the user may set them again.
    if (cbFilter->isChecked() && m_extracted->isEmpty()) {
        platform::Messages::information(noDataFoundText());
        // The phase stays Extracted, so the next OK filters the same rows again without a new
        // read.
        return;
    }
    // The report dialog has no owner, so this pointer deletes it once exec returns; a family that
    // returns null shows nothing.
    std::unique_ptr<QDialog> report(createReport());
    if (report)
        platform::Modal::exec(report.get());
}

void TdlgExtractFilter::ResetClick()
{
    if (m_extracted) {
        m_extracted->setFiltered(false);
        m_extracted->setFilter(QString());
        m_extracted->close();
    }
    m_extracted = nullptr;
    // Only the stores outlive a reset; the rest described an extraction that is now closed.
    m_inputs = {m_inputs.stores, {}, {}, {}};
    cbFilter->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to hide the ranges.
    cbFilterClick();
    setPhase(ExtractPhase::Choosing);
    // Must follow the unticking above, which would otherwise undo the ticked box of a restricted
    // user.
    applyRestriction();
}

void TdlgExtractFilter::done(int result)
{
    // Drops the pointer without closing the dataset; from here extracted() gives nullptr and
    // BitBtn1Click returns at once.
    m_extracted = nullptr;
    QDialog::done(result);
}

}  // namespace framework::filter
