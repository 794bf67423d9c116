// The pending documents journal as data: its own range term, the mode and
// user terms of its WHERE text, the kind and status names of its report.

#include "journals/pending/dlg_LockDocFilter.h"

#include "session/CurrentUser.h"
#include "framework/filter/FilterTexts.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <QHash>

namespace journals {

namespace fl = framework::filter;

// The document term is added whether or not the filter is on, so with the filter off the result is
// still limited to held or locked documents.
QString pendingRangeTerm(const JournalDefinition &journal, const JournalChoices &choices)
{
    fl::TermList terms;
    if (choices.filter) {
        fl::TermList ranges;
        // value() gives a default choice when fewer choices than ranges were passed, where at()
        // would go out of bounds.
        for (qsizetype i = 0; i < journal.ranges.size(); ++i)
            ranges.add(fl::sqlTerm(journal.ranges.at(i).pair(), choices.ranges.value(i)));
        terms.add(QStringLiteral("(") + ranges.text() + QStringLiteral(")"));
    }
    return terms.add(journal.documentTerm).text();
}

QString pendingModeTerm(const QString &mode)
{
    // The match is exact and case-sensitive. "HOLD" narrows the journal's held-or-locked term to
    // held documents; "Hold" gives no term, so both statuses remain.
    if (mode == u"HOLD")
        return QStringLiteral("(S_Status = 'H')");
    if (mode == u"LOCK")
        return QStringLiteral("(S_Status = 'L')");
    return {};
}

QString pendingUserTerm(const session::UserRestriction &user)
{
    // The terms below add no quotes of their own, so the code must already be a complete SQL
    // literal here.
    const QString code = data::quotedStr(user.userCode);
    // Tested before the link restriction, so a supplier login that is also linked gets the
    // supplier term alone.
    if (user.supplierLogin())
        return QStringLiteral("(S_Supplier = ") + code + QStringLiteral(")");
    // The parentheses keep the two alternatives together as one condition when other terms are
    // joined to it.
    if (user.linked)
        return QStringLiteral("(S_User = ") + code + QStringLiteral(" or S_SalesPerson = ") + code + QStringLiteral(")");
    return {};
}

QString documentKindName(const QString &kind)
{
    // Built once, on the first call, and shared by later ones.
    static const QHash<QString, QString> names = {
        {"Q", "Quotation"},  {"S", "Sales Order"}, {"D", "Delivery Order"}, {"P", "Purchase Order"},
        {"R", "Receiving"},  {"A", "Adjustment"},  {"E", "Return Outwards"}, {"O", "Transfer Out"},
        {"C", "Production"}, {"T", "Stock Take"},
    };
    // Padding is ignored but case is not: "S " gives "Sales Order", while "s" or an empty kind
    // gives "Un-Know".
    return names.value(kind.trimmed(), QStringLiteral("Un-Know"));
}

QString documentStatusName(const QString &status)
{
    const QString s = status.trimmed();
    return s == u"H" ? QStringLiteral("Hold") : s == u"L" ? QStringLiteral("Lock") : QStringLiteral("Un-Know");
}

QString pendingModeLine(const QString &mode)
{
    // Tests the same mode strings as pendingModeTerm; a new mode has to be added to both, or the
    // printed line and the selected documents disagree.
    if (mode == u"HOLD")
        return QStringLiteral("- Hold Journal");
    if (mode == u"LOCK")
        return QStringLiteral("- Lock Journal");
    return {};
}

JournalDefinition pendingJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgLockDocFilter");
    j.caption = QStringLiteral("Pending Journal Filter");
    // Held or locked, whatever the mode; the mode term then narrows it.
    j.documentTerm = QStringLiteral("(S_Status = 'H' or S_Status = 'L')");
    j.ranges = {
        documentDateRange(),
        refNoRange(),
    };
    // S_DOCUMENT is in every clause because this journal mixes document kinds. Sorted by store,
    // for example, the documents of one store are grouped by kind before date.
    j.sorts = {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DOCUMENT,S_DATE,S_REFNO"},
        {"Document Type", "Document Type", "ORDER BY S_DOCUMENT,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_DOCUMENT,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DOCUMENT,S_DATE"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DOCUMENT,S_DATE,S_REFNO"},
    };
    // The mode and the user restriction are read when a term is evaluated, not when the journal is
    // built, so the SQL follows the login current at that moment.
    j.terms = {
        [](const JournalDefinition &, const JournalChoices &c) { return storeTerm(c); },
        [](const JournalDefinition &d, const JournalChoices &c) { return pendingRangeTerm(d, c); },
        [](const JournalDefinition &, const JournalChoices &c) { return pendingModeTerm(c.reportMode); },
        // The user's restriction is written into the SQL; no range is locked.
        [](const JournalDefinition &, const JournalChoices &) { return pendingUserTerm(session::userRestriction()); },
    };
    j.reportTypes = {{"1. Pending Journal", journalReport(pendingReport(), "dlgPendingRpt"), {}}};
    // There is a single report type to offer, and the status is settled by the mode, so neither
    // choice is shown.
    j.reportTypeChoice = false;
    j.statusChoice = false;
    j.modeInCaption = true;
    // Held and locked documents are looked for across every store first;
    // the default store only fills the store and region boxes.
    j.storeBox = fl::standardStoreBox({fl::StoreOption::All, fl::StoreOption::Store, fl::StoreOption::Region},
                                      fl::StoreOption::All);
    return j;
}

JournalReportDefinition pendingReport()
{
    JournalReportDefinition d;
    d.docName = QStringLiteral("Pending Journal");
    d.templateBase = QStringLiteral("Pending Journal");
    // Only headers are bound; this report prints no document lines.
    d.journal = {"ppRPendingML", {{"ppDBPendingML", JournalData::Headers}}, {}, {}};
    // Reads the current header row, or gives an empty string when the dataset is closed or has no
    // rows, which the name functions turn into "Un-Know". Using tblMLedger directly fits because
    // pendingJournal names no tables of its own.
    auto header = [](const TdmStockJournal &m, const char *field) {
        const data::Dataset &headers = *m.tblMLedger;
        return headers.isOpen() && !headers.isEmpty() ? headers.fieldByName(QLatin1String(field)).asString() : QString();
    };
    // The handlers capture the header helper by value, since they outlive this function inside the
    // returned definition.
    d.calcHandlers = {
        {"ppVariable1Calc", [header](const TdmStockJournal &m,
                                     const JournalChoices &) { return documentKindName(header(m, "S_DOCUMENT")); }},
        {"ppVariable2Calc", [header](const TdmStockJournal &m,
                                     const JournalChoices &) { return documentStatusName(header(m, "S_STATUS")); }},
        {"ppVariable3Calc",
         [](const TdmStockJournal &, const JournalChoices &c) { return pendingModeLine(c.reportMode); }},
    };
    // The mode is appended as it stands, so "HOLD" gives " - HOLD".
    d.captionSuffix = [](const QString &mode) { return QStringLiteral(" - ") + mode; };
    return d;
}

}  // namespace journals
