// The shared filter parts: range pairs, store scope, restriction locks,
// criteria and term lists, and the Extract / OK / Reset states.

#include "session/CurrentUser.h"
#include "framework/filter/ExtractState.h"
#include "framework/filter/FilterTexts.h"
#include "framework/filter/RangePair.h"
#include "framework/filter/Restriction.h"
#include "framework/filter/StoreScope.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace framework::filter;

namespace {

// One pair for each kind of range, shared by the tests below. Each holds the kind, the server's
// column, the client's column, the error line and the label put before the criteria.
const RangePair dateRange{RangeKind::Date, "S_Date", "S_Date", "Document Date : Error !", "Document Date : "};
const RangePair refRange{RangeKind::RefNo, "S_RefNo", "S_RefNo", "Reference No. : Error !", "Reference No. : "};
const RangePair codeRange{RangeKind::Code, "M_Brand", "M_Brand", "Brand : Error !", "Brand      : "};

}  // namespace

// The same value is written three ways: for the server, for the client and for the reader. The
// terms are built even for a reversed range, so a caller has to ask rangeFails before using them.
TEST(RangePair, TermsAndCriteriaOfEachKind)
{
    struct Case {
        const char *name;
        RangePair pair;
        RangeValue value;
        QString sql, client, criteria;
        bool fails;
    };
    // Dates are month first for the server and in the criteria, day first for the client.
    // Reference numbers are padded to ten digits, 7 becoming 0000000007, so that comparing them as
    // text orders them as numbers. A range fails when its from is above its to: 12 to 9 fails,
    // equal ends pass, and b to B fails since b (98) comes after B (66).
    const Case cases[] = {
        {"dates", dateRange, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
         "(S_Date >= '03/01/2026') and (S_Date <= '03/31/2026')",
         "(S_Date >= '01/03/2026') and (S_Date <= '31/03/2026')", "Document Date : 03/01/2026 To 03/31/2026", false},
        {"dates reversed", dateRange, {QDate(2026, 3, 2), QDate(2026, 3, 1)},
         "(S_Date >= '03/02/2026') and (S_Date <= '03/01/2026')",
         "(S_Date >= '02/03/2026') and (S_Date <= '01/03/2026')", "Document Date : 03/02/2026 To 03/01/2026", true},
        {"reference numbers padded, equal ends pass", refRange, {qlonglong(7), qlonglong(7)},
         "(S_RefNo >= '0000000007') and (S_RefNo <= '0000000007')",
         "(S_RefNo >= '0000000007') and (S_RefNo <= '0000000007')", "Reference No. : 0000000007 To 0000000007", false},
        {"reference numbers compare as numbers", refRange, {qlonglong(12), qlonglong(9)},
         "(S_RefNo >= '0000000012') and (S_RefNo <= '0000000009')",
         "(S_RefNo >= '0000000012') and (S_RefNo <= '0000000009')", "Reference No. : 0000000012 To 0000000009", true},
        {"codes quoted with doubled quotes", codeRange, {QString("A'B"), QString("Z")},
         "(M_Brand >= 'A''B') and (M_Brand <= 'Z')", "(M_Brand >= 'A''B') and (M_Brand <= 'Z')",
         "Brand      : A'B To Z", false},
        {"an empty from admits every code up to the to", codeRange, {QString(""), QString("K")},
         "(M_Brand >= '') and (M_Brand <= 'K')", "(M_Brand >= '') and (M_Brand <= 'K')", "Brand      :  To K", false},
        {"codes by plain character order", codeRange, {QString("b"), QString("B")},
         "(M_Brand >= 'b') and (M_Brand <= 'B')", "(M_Brand >= 'b') and (M_Brand <= 'B')", "Brand      : b To B", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sqlTerm(c.pair, c.value), c.sql) << c.name;
        EXPECT_EQ(clientTerm(c.pair, c.value), c.client) << c.name;
        EXPECT_EQ(criteriaLine(c.pair, c.value), c.criteria) << c.name;
        EXPECT_EQ(rangeFails(c.pair.kind, c.value), c.fails) << c.name;
    }
}

// Values are matched to pairs by position, and a shorter list of values is allowed.
TEST(RangePair, ErrorsListFailingPairsInOrderInsideTheMessage)
{
    const QList<RangePair> pairs{dateRange, refRange, codeRange};
    EXPECT_EQ(rangeErrors(pairs, {{QDate(2026, 1, 1), QDate(2026, 1, 2)}, {qlonglong(1), qlonglong(2)}}), "")
        << "a missing value is an empty range, which holds";
    // The reference range 1 to 2 holds and adds nothing, so the two failing lines follow each
    // other in the order of the pairs. Each line brings its own line end, which is why the message
    // closes with one.
    const QString errors = rangeErrors(
        pairs, {{QDate(2026, 1, 2), QDate(2026, 1, 1)}, {qlonglong(1), qlonglong(2)}, {QString("B"), QString("A")}});
    EXPECT_EQ(errors, "Document Date : Error !\r\nBrand : Error !\r\n");
    EXPECT_EQ(rangeErrorMessage(errors), "Filter Range Defined Error !\r\nPlease re-define the filter range again."
                                         "\r\n\r\nDocument Date : Error !\r\nBrand : Error !\r\n");
}

// Caption, term and error are worked out from the same choice but by separate functions, so a
// caller has to combine them in the right order.
TEST(StoreScope, CaptionsTermsAndTheRegionWithoutStores)
{
    struct Case {
        const char *name;
        // Holds the scope, the store or region code and the region's stores; the range case adds a
        // flag and the upper store. With scope All the code is ignored, as S1 is in the first
        // case.
        StoreChoice choice;
        QString description, caption, term, error;
    };
    const QString noStore = "No Store Specified !\r\nPlease select at least one store.";
    const Case cases[] = {
        {"all stores", {StoreScope::All, "S1", {}}, "", "All Store", "", ""},
        {"one store, quoted", {StoreScope::Store, "S'1", {}}, "Harbour", "S'1 (Harbour)", "(Stk.S_Store = 'S''1')", ""},
        {"a region's stores", {StoreScope::Region, "NORTH", {"S1", "S2", "S3"}}, "Northern",
         "All Store In NORTH (Northern)", "(Stk.S_Store In ('S1','S2','S3'))", ""},
        {"a region without stores has no term", {StoreScope::Region, "EMPTY", {}}, "", "All Store In EMPTY ()", "",
         noStore},
        {"a store range, quoted", {StoreScope::Store, "S1", {}, true, "S'3"}, "", "S1 to S'3",
         "(Stk.S_Store >= 'S1' and Stk.S_Store <= 'S''3')", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(storeCaption(c.choice, c.description), c.caption) << c.name;
        // An empty term means two things: no limit for all stores, and nothing to select for a
        // region without stores. Only storeChoiceError tells them apart, so it has to be asked
        // first, or an empty region would read every store.
        EXPECT_EQ(storeTerm("Stk.S_Store", c.choice), c.term) << c.name;
        EXPECT_EQ(storeChoiceError(c.choice), c.error) << c.name;
    }
    EXPECT_EQ(regionStoresSql("N'E"), "Select M_Code From Mas_Store Where M_Region = 'N''E'\r\nOrder By M_Code");
}

// Each lock names a range by its number in the filter and carries the user's code as its fixed
// value.
TEST(Restriction, LocksFollowTheUserAndTheRangesTheFilterHas)
{
    session::CurrentUser plain, linked, supplier;
    plain.UserCode = linked.UserCode = supplier.UserCode = "ANN";
    linked.UserLinkType = 2;
    supplier.GroupIsSupplier = "T";
    session::CurrentUser both = linked;
    both.GroupIsSupplier = "T";
    // The person range is number 4 and the supplier range number 1. The order of the locks follows
    // the restriction and not these numbers: a user with both gets 4, then 1.
    const RestrictedRanges ranges{4, 1};
    struct Case {
        const char *name;
        session::CurrentUser user;
        RestrictedRanges ranges;
        QList<int> locked;
    };
    const Case cases[] = {
        {"unrestricted", plain, ranges, {}},
        {"link-restricted: the person range", linked, ranges, {4}},
        {"supplier login: the supplier range", supplier, ranges, {1}},
        {"both, person first", both, ranges, {4, 1}},
        {"a filter without those ranges", both, RestrictedRanges{}, {}},
    };
    for (const Case &c : cases) {
        QList<int> locked;
        // A default RestrictedRanges names no range, so even a user with both restrictions gets no
        // lock from it.
        for (const RangeLock &lock : restrictionLocks(session::BuildUserRestriction(c.user, {}, {}), c.ranges)) {
            locked << lock.range;
            EXPECT_EQ(lock.code, "ANN") << c.name;
        }
        EXPECT_EQ(locked, c.locked) << c.name;
    }
    session::UserRestriction r;
    EXPECT_EQ(restrictionClientTerm(r), "");
    r.RestrictionCondition = "(M_Brand = 'B1') or (M_Brand = 'B2')";
    // The outer brackets matter once the term is joined to others: and binds tighter than or, so
    // without them rows of brand B2 would pass whatever the other terms say.
    EXPECT_EQ(restrictionClientTerm(r), "((M_Brand = 'B1') or (M_Brand = 'B2'))");
    // The table name goes into the text as given, its quotes included, while the supplier code
    // becomes a literal with its quote doubled: SU'P gives 'SU''P'.
    EXPECT_EQ(supplierItemsSqlTerm("Mas.M_PluLinkID", "\":CoX:Mas_Stock_Supp\"", "SU'P"),
              "(Mas.M_PluLinkID In (Select M_PluLinkID From \":CoX:Mas_Stock_Supp\" Where M_Supplier = 'SU''P'))");
}

// Both lists give an empty text when nothing was added, so a caller can tell that there is no
// heading to print and no filter to set.
TEST(FilterTexts, CriteriaAndTermLists)
{
    EXPECT_EQ(criteriaText({}), "");
    EXPECT_EQ(criteriaText({"Brand      : A To B", "Shelf      :  To Z"}),
              "Filter Criteria :-\r\nBrand      : A To B\r\nShelf      :  To Z");
    TermList terms;
    EXPECT_EQ(terms.text(), "");
    // The empty term is dropped. Kept, it would leave two joins in a row and an unusable filter;
    // here four added texts give three terms and two joins.
    terms.add("(A = 1)").add("").add(QStringList{"(B = 2)", "(C = 3)"});
    EXPECT_EQ(terms.text(), "(A = 1) and \r\n(B = 2) and \r\n(C = 3)");
}

// The restriction lock matters in one place only: after Extract it keeps the Filter box disabled.
// While choosing, that box is disabled with or without the lock.
TEST(ExtractState, EachPhaseEnablesItsControls)
{
    struct Case {
        ExtractPhase phase;
        bool locked;
        ExtractControls expected;
    };
    const Case cases[] = {
        {ExtractPhase::Choosing, false, {true, false, false, true, false}},
        {ExtractPhase::Choosing, true, {true, false, false, true, false}},
        {ExtractPhase::Extracted, false, {false, true, true, false, true}},
        {ExtractPhase::Extracted, true, {false, true, true, false, false}},
    };
    for (const Case &c : cases) {
        const ExtractControls got = extractControls(c.phase, c.locked);
        // The case's index, used to name a failure. It works because c refers to the element
        // inside the array; a loop over copies would make the subtraction meaningless.
        const int at = int(&c - cases);
        EXPECT_EQ(got.extract, c.expected.extract) << at;
        EXPECT_EQ(got.ok, c.expected.ok) << at;
        EXPECT_EQ(got.reset, c.expected.reset) << at;
        EXPECT_EQ(got.choices, c.expected.choices) << at;
        EXPECT_EQ(got.filterBox, c.expected.filterBox) << at;
    }
}
