// The stock detail families' shared parts, report rows and registration.

#include "stockanalysis/detail/StkDetail.h"

#include "session/ReportCatalogue.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "stockanalysis/detail/StkDetailParts.h"
#include "stockanalysis/detail/dlg_SuppHistory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace stockanalysis::detail {

using namespace framework::analysis;

namespace {

// Ties a grouping number to the names, report rows and dialogs of the four stock detail families.
// createDetailFilter turns a catalogue title into its filter, detailGrouping reads the grouping
// from it, and createDetailReport uses that number to pick the family's row and open the report
// dialog. The number is an index all the way through, so the order of Letters, Words and the rows
// has to stay the same.
const char *const Letters[] = {"B", "C", "G", "D", "S"};
// Parallel to Letters: detailReportRows takes both entries at one index, so a new grouping needs
// an entry in each array.
const char *const Words[] = {"Brand", "Category", "Group", "Department", "Supplier"};

}  // namespace

// An index outside 0 to 4 gives the nearest letter: -1 gives B and 7 gives S.
QString groupingLetter(DetailGrouping grouping) { return QLatin1String(Letters[qBound(0, int(grouping), 4)]); }

const DetailFamily &ledgerFamily()
{
    static const DetailFamily f{QStringLiteral("StkLedger"), QStringLiteral("Stock Ledger By "),
                                QStringLiteral("Stock Ledger Report By "), 5};
    return f;
}

const DetailFamily &tracFamily()
{
    static const DetailFamily f{QStringLiteral("StkTrac"), QStringLiteral("Stock Area Status By "),
                                QStringLiteral("Stock Area Status Report By "), 5};
    return f;
}

// Four groupings instead of five: the rows stop at Department, so this family has no supplier
// report.
const DetailFamily &purcFamily()
{
    static const DetailFamily f{QStringLiteral("StkPurc"), QStringLiteral("Stock Purchase Latest Information By "),
                                QStringLiteral("Stock Purchase Latest Information By "), 4};
    return f;
}

const DetailFamily &receiveFamily()
{
    static const DetailFamily f{QStringLiteral("StkReceive"), QStringLiteral("Daily Stock Receive By "),
                                QStringLiteral("Daily Stock Receive Report By "), 5};
    return f;
}

// A row's position equals its grouping number, which createDetailReport relies on. For the ledger,
// g = 1 gives the short name "StkLedgerC" and the title "Stock Ledger Report By Category". A
// family's groupings may not exceed the five entries of the arrays.
QList<DetailReportRow> detailReportRows(const DetailFamily &family)
{
    QList<DetailReportRow> rows;
    for (int g = 0; g < family.groupings; ++g) {
        DetailReportRow r;
        r.letter = QLatin1String(Letters[g]);
        r.dialog.shortName = family.shortPrefix + r.letter;
        r.dialog.docName = family.docPrefix + QLatin1String(Words[g]);
        r.title = family.titlePrefix + QLatin1String(Words[g]);
        rows << r;
    }
    return rows;
}

QComboBox *addChoiceCombo(QWidget *choices, const char *box, const QString &caption, const char *name,
                          const QStringList &items)
{
    return framework::filter::choiceRow(choices, QLatin1String(box), caption, QLatin1String(name), items);
}

DateRangeControls addDateRange(QWidget *choices, const char *box, const QString &caption, const char *fromName,
                               const char *toName, const QDate &from, const QDate &to)
{
    using framework::filter::RangeKind;
    auto *b = new QGroupBox(caption, choices);
    b->setObjectName(QLatin1String(box));
    auto *layout = new QHBoxLayout(b);
    const struct {
        const char *label, *name;
        QDate date;
    } ends[] = {{"From", fromName, from}, {"To", toName, to}};
    DateRangeControls controls;
    // The name's address, not its text, decides whether a picker becomes `from` or `to`, so the
    // caller must pass two distinct pointers.
    for (const auto &end : ends) {
        layout->addWidget(new QLabel(QLatin1String(end.label), b));
        auto *edit = framework::filter::rangeControl(b, RangeKind::Date, QLatin1String(end.name), false, nullptr);
        edit->setProperty("date", end.date);
        layout->addWidget(edit);
        (end.name == fromName ? controls.from : controls.to) = edit;
    }
    choices->layout()->addWidget(b);
    return controls;
}

// A null picker gives a null date, so the result needs a validity test where a picker may be
// absent.
QDate dateOf(const QWidget *picker)
{
    return picker ? framework::filter::rangeControlValue(picker).toDate() : QDate();
}

// The pointers are used unchecked, so each query must exist. A filter left on would hide rows of
// the next extraction.
void resetQueries(std::initializer_list<data::Dataset *> queries)
{
    for (data::Dataset *q : queries) {
        q->close();
        q->setFiltered(false);
        q->setFilter(QString());
    }
}

// The index is held within the family's own rows: grouping 4 in a family of four rows opens row 3,
// Department.
QDialog *createDetailReport(DetailGrouping grouping, const DetailFamily &family,
                            const framework::filter::ReportInputs &inputs, AnalysisReportData data)
{
    const QList<DetailReportRow> rows = detailReportRows(family);
    const DetailReportRow &row = rows.at(qBound(0, int(grouping), int(rows.size()) - 1));
    // The lambda holds its own copy of the criteria, so the report can still print them after
    // `inputs` is gone.
    data.criteria = [criteria = inputs.criteria] { return criteria; };
    return createAnalysisReport(row.dialog, data);
}

// A combo with nothing selected has index -1, which reads as Brand.
DetailGrouping detailGrouping(const TdlgAnalysisFilter &filter)
{
    return DetailGrouping(qBound(0, filter.groupingIndex(), 4));
}

// The filter is made without a parent, so the returned pointer is its sole owner.
std::unique_ptr<TdlgAnalysisFilter> createDetailFilter(const QString &title)
{
    if (title == QLatin1String(LedgerTitle))
        return std::make_unique<TdlgStkLedgerFilter>(title);
    if (title == QLatin1String(TracTitle))
        return std::make_unique<TdlgStkTracFilter>(title);
    if (title == QLatin1String(PurcTitle))
        return std::make_unique<TdlgStkPurcFilter>(title);
    if (title == QLatin1String(ReceiveTitle))
        return std::make_unique<TdlgStkReceiveFilter>(title);
    return nullptr;
}

}  // namespace stockanalysis::detail
