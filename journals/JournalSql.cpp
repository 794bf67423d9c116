// The journal's WHERE, ORDER BY and criteria texts over the shared filter parts.

#include "journals/JournalSql.h"

#include "session/AppSettings.h"
#include "framework/filter/FilterTexts.h"
#include "journals/OutstandingModes.h"
#include "journals/dm_StockJournal.h"

namespace journals {

namespace fl = framework::filter;

namespace {

// Turns a journal's definition and the user's choices into SQL text and into the criteria text of
// the report. journalSql ends the chain: whereText joins what the journal's terms give, then the
// status condition and the ORDER BY follow. The range builders supply the definitions that
// rangeErrors, rangeTerm and filterCriteria walk by position, so choices.ranges has to keep the
// order of journal.ranges. Nothing is remembered between calls.
const QString lineEnd = QStringLiteral("\r\n");

// Filled by position, so scope, code and region stores must keep the order of the fields in
// StoreChoice.
fl::StoreChoice storeChoice(const JournalChoices &c)
{
    return {c.scope, c.storeCode, c.regionStores};
}

}  // namespace

// One column serves both ends of the range. The non-empty error line matters beyond its wording,
// because rangeErrors checks only ranges that have one.
RangeDefinition dateRange(const QString &label, const QString &from, const QString &to, const QString &column,
                          const QString &criteriaLabel, std::function<int()> toDaysAhead)
{
    return {RangeKind::Date, label, from, to, column, column, label + QStringLiteral(" : Error !"), criteriaLabel,
            {}, false, std::move(toDaysAhead)};
}

// The two ends may name different columns. The lookup is a function of the data module, so a
// definition can be built before any module is at hand.
RangeDefinition codeRange(const QString &label, const QString &from, const QString &to, const QString &fromColumn,
                          const QString &toColumn, const QString &criteriaLabel,
                          std::function<data::Dataset *(TdmStockJournal &)> lookup)
{
    return {RangeKind::Code, label, from, to, fromColumn, toColumn, label + QStringLiteral(" : Error !"),
            criteriaLabel, std::move(lookup), true, {}};
}

RangeDefinition refNoRange()
{
    return {RangeKind::RefNo, QStringLiteral("Reference No."), QStringLiteral("CEdit5"), QStringLiteral("CEdit6"),
            QStringLiteral("S_RefNo"), QStringLiteral("S_RefNo"), QStringLiteral("Reference No. : Error !"),
            QStringLiteral("Reference No. : "), {}, false, {}};
}

RangeDefinition documentDateRange()
{
    return dateRange("Document Date", "wwDBDateTimePicker1", "wwDBDateTimePicker2", "S_Date", "Document Date : ");
}

// A days setting that is not a whole number counts as 0 days.
RangeDefinition validDateRange()
{
    // The setting is read when the function is called, not when the definition is built, so a
    // definition kept for long doesn't freeze the number of days.
    return dateRange("Valid Date", "wwDBDateTimePicker3", "wwDBDateTimePicker4", "S_ValidDate", "Valid Date    : ",
                     [] { return session::appSettings().ValidDays.trimmed().toInt(); });
}

// CustShipDays is trimmed and read at call time: " 7 " gives 7, while "7.5" or an empty setting
// gives 0.
RangeDefinition shipDateRange()
{
    return dateRange("Ship Date", "wwDBDateTimePicker5", "wwDBDateTimePicker6", "S_ShipDate", "Ship Date     : ",
                     [] { return session::appSettings().CustShipDays.trimmed().toInt(); });
}

RangeDefinition prepareByRange()
{
    return codeRange(QStringLiteral("Prepare By"), QStringLiteral("wwDBLookupCombo1"), QStringLiteral("wwDBLookupCombo2"),
                     QStringLiteral("S_User"), QStringLiteral("S_User"), QStringLiteral("Prepare By    : "),
                     [](TdmStockJournal &dm) { return dm.tblUser; });
}

// Positions count here: customer is 0, sales person 1, preparer 2. Choices are matched to ranges
// by these indexes, so a new range in between shifts the later ones.
QList<RangeDefinition> customerRanges()
{
    return {
        codeRange(QStringLiteral("Customer"), QStringLiteral("wwDBLookupCombo7"), QStringLiteral("wwDBLookupCombo8"),
                  QStringLiteral("S_Customer"), QStringLiteral("S_Customer"), QStringLiteral("Customer      : "),
                  [](TdmStockJournal &dm) { return dm.tblCustomer; }),
        codeRange(QStringLiteral("Sales Person"), QStringLiteral("wwDBLookupCombo3"), QStringLiteral("wwDBLookupCombo4"),
                  QStringLiteral("S_SalesPErson"), QStringLiteral("S_SalesPerson"), QStringLiteral("Sales Person  : "),
                  [](TdmStockJournal &dm) { return dm.tblUser; }),
        prepareByRange(),
    };
}

// orderByText picks from this list by index, so the order here must match the list the user
// chooses from. Without the ship date "Reference No." is item 3 and "Prepare By" item 6; with it
// they move to 4 and 7.
QList<SortDefinition> orderJournalSorts(bool shipDate, const SortColumn &party, const SortColumn &person)
{
    // Puts the chosen column first and breaks ties by store, date and reference: S_VALIDDATE
    // becomes "ORDER BY S_VALIDDATE,S_STORE_FROM,S_DATE,S_REFNO". Store, date and reference sorts
    // are written out instead, since there the leading column would appear twice.
    const auto by = [](const SortColumn &c) {
        return SortDefinition{c.item, c.caption,
                              QStringLiteral("ORDER BY ") + c.column + QStringLiteral(",S_STORE_FROM,S_DATE,S_REFNO")};
    };
    QList<SortDefinition> sorts = {
        {QStringLiteral("Store"), QStringLiteral("Store"), QStringLiteral("ORDER BY S_STORE_FROM,S_DATE,S_REFNO")},
        {QStringLiteral("Document Date"), QStringLiteral("Document Date"),
         QStringLiteral("ORDER BY S_DATE,S_STORE_FROM,S_REFNO")},
        by({QStringLiteral("Valid Date"), QStringLiteral("Valid Date"), QStringLiteral("S_VALIDDATE")}),
    };
    if (shipDate)
        sorts << by({QStringLiteral("Ship Date"), QStringLiteral("Ship Date"), QStringLiteral("S_SHIPDATE")});
    sorts << SortDefinition{QStringLiteral("Reference No."), QStringLiteral("Reference No"),
                            QStringLiteral("ORDER BY S_REFNO,S_STORE_FROM,S_DATE")}
          << by(party) << by(person)
          << by({QStringLiteral("Prepare By"), QStringLiteral("Prepare By"), QStringLiteral("S_USER")});
    return sorts;
}

// Functions rather than finished texts, so that whereText evaluates them against the choices of
// the moment. Their order is the order of the conditions in the WHERE text.
QList<JournalTerm> standardTerms()
{
    return {
        [](const JournalDefinition &, const JournalChoices &c) { return storeTerm(c); },
        [](const JournalDefinition &j, const JournalChoices &c) { return rangeTerm(j, c); },
        [](const JournalDefinition &, const JournalChoices &c) { return settleTerm(c.reportMode); },
    };
}

QString rangeErrors(const JournalDefinition &journal, const JournalChoices &choices)
{
    if (!choices.filter)
        return {};
    // A range without an error line passes whatever it holds.
    QList<fl::RangePair> checked;
    // Grows in step with `checked`: skipping a range must leave out both its pair and its value,
    // or the later values would be tested against the wrong range.
    QList<RangeChoice> values;
    for (qsizetype i = 0; i < journal.ranges.size(); ++i) {
        if (journal.ranges.at(i).errorLine.isEmpty())
            continue;
        checked << journal.ranges.at(i).pair();
        // value(i) gives a default choice when there are fewer choices than ranges, where an
        // indexed access would run past the end.
        values << choices.ranges.value(i);
    }
    return fl::rangeErrors(checked, values);
}

QString rangeErrorMessage(const QString &errors)
{
    return fl::rangeErrorMessage(errors);
}

// The leading " AND " is part of the text because journalSql sets it directly behind the finished
// WHERE conditions. Any number other than 1, 2 or 3 means no status condition.
QString statusTerm(int status)
{
    switch (status) {
    case 1:
        return QStringLiteral(" AND (S_STATUS='H') ");
    case 2:
        return QStringLiteral(" AND (S_STATUS='P') ");
    case 3:
        return QStringLiteral(" AND (S_STATUS='T') ");
    default:
        return {};
    }
}

// A mode that is not in the table, such as "NORM", gives an empty term, so settlement doesn't
// narrow the journal.
QString settleTerm(const QString &reportMode)
{
    const OutstandingMode *mode = findOutstandingMode(reportMode);
    return mode ? mode->settleTerm : QString();
}

QString storeTerm(const JournalChoices &choices)
{
    return fl::storeTerm(QStringLiteral("S_Store_From"), storeChoice(choices));
}

// Reuses statusTerm with its joining word moved from the front to the back, because here the
// status opens the condition instead of following one.
QString statusStoreTerm(const JournalChoices &choices)
{
    const QString status = statusTerm(choices.status).trimmed();
    // For status 2 the trimmed text is "AND (S_STATUS='P')"; dropping four characters and adding "
    // and " gives "(S_STATUS='P') and ". The final chop of 5 is the length of that " and ", and
    // qMin keeps it at 0 when there is no status and the prefix is empty.
    const QString prefix = status.startsWith(QStringLiteral("AND ")) ? status.mid(4) + QStringLiteral(" and ") : QString();
    const QString store = storeTerm(choices);
    // All stores: the status alone, without its trailing " and ".
    return store.isEmpty() ? prefix.chopped(qMin<qsizetype>(5, prefix.size())) : prefix + store;
}

// The document condition is added whether or not "Filter" is ticked; only the ranges depend on the
// tick. Without it the journal would also list other kinds of document.
QString rangeTerm(const JournalDefinition &journal, const JournalChoices &choices)
{
    fl::TermList terms;
    if (choices.filter)
        for (qsizetype i = 0; i < journal.ranges.size(); ++i)
            terms.add(fl::sqlTerm(journal.ranges.at(i).pair(), choices.ranges.value(i)));
    // The suffix function is optional, and calling an empty std::function throws, hence the test.
    // Its text is glued to the document term as one entry, so it has to bring its own "and".
    const QString suffix = journal.documentSuffix ? journal.documentSuffix(choices) : QString();
    return terms.add(journal.documentTerm + suffix).text();
}

// "Where" is written whatever the terms return. With all stores, no ranges and no outstanding
// mode, the document term is the condition that remains from the standard terms.
QString whereText(const JournalDefinition &journal, const JournalChoices &choices)
{
    fl::TermList terms;
    for (const JournalTerm &term : journal.terms)
        terms.add(term(journal, choices));
    return QStringLiteral("Where \r\n") + terms.text();
}

QString orderByText(const JournalDefinition &journal, const JournalChoices &choices)
{
    // An index outside the list, such as -1 for no selection, leaves out the ORDER BY, and the
    // server then promises no row order.
    if (choices.sort < 0 || choices.sort >= journal.sorts.size())
        return {};
    return journal.sorts.at(choices.sort).orderBy;
}

// baseSql must stop before its own WHERE, since that clause and the ORDER BY are appended here.
QString journalSql(const QString &baseSql, const JournalDefinition &journal, const JournalChoices &choices)
{
    // No status is added when the WHERE text already carries it, or when the journal offers no
    // status choice. Otherwise status 2 with sort 0 ends the text with " AND (S_STATUS='P') ORDER
    // BY S_STORE_FROM,…"; the blank closing the status term keeps the two apart.
    const QString status = journal.statusInWhere || !journal.statusChoice ? QString() : statusTerm(choices.status);
    return baseSql + lineEnd + whereText(journal, choices) + lineEnd + status + orderByText(journal, choices);
}

QString filterCriteria(const JournalDefinition &journal, const JournalChoices &choices)
{
    if (!choices.filter)
        return {};
    QStringList lines;
    // Unlike rangeErrors, this asks for a line from every range, including those without an error
    // line.
    for (qsizetype i = 0; i < journal.ranges.size(); ++i)
        lines << fl::criteriaLine(journal.ranges.at(i).pair(), choices.ranges.value(i));
    // Extra controls are matched by key, not by position, and one without a criteriaLine function
    // stays out of the text.
    for (const ExtraControl &extra : journal.extraControls)
        if (extra.criteriaLine)
            lines << extra.criteriaLine(choices.extras.value(extra.key));
    // Without any range the header line stands alone, as with ranges it leads.
    return lines.isEmpty() ? QStringLiteral("Filter Criteria :-") : fl::criteriaText(lines);
}

// The item is a position in the mode table, so the list on the form has to be filled in table
// order.
QString outstandingMode(int item, const QString &current)
{
    const QList<OutstandingMode> &modes = outstandingModes();
    if (item < 0 || item >= modes.size())
        return current;
    return modes.at(item).code;
}

bool isOutstandingMode(const QString &reportMode)
{
    return findOutstandingMode(reportMode) != nullptr;
}

}  // namespace journals
