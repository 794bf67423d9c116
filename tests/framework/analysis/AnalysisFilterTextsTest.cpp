// OK's client filter, criteria and range errors of the analysis filters, by
// grouping, "Filter", "Sku Code" and the user's restriction.

#include "framework/analysis/AnalysisFilterTexts.h"

#include "FilterTextsCases.h"
#include "UserRestrictions.h"

#include <gtest/gtest.h>

using namespace framework::analysis;

namespace {

// Checks the texts that analysisFilterTexts builds from the choices of an analysis filter. Each
// case changes the input from ticked() and gives the expected client filter, criteria and errors,
// in that order; expectFilterTexts takes the cases together with ticked and the function under
// test. A valid choice puts its conditions in front of these always-applied terms, while a refused
// one leaves filter and criteria empty and fills the errors. A separate test covers an input
// without always-applied terms.
const QString Always = "(M_Type <> 'SI') and \r\n(M_CS_Row >= 0)";

// The starting input also holds codes for the item and supplier ranges, although neither is chosen
// here, so a case that shows one range also proves that the filled others stay out of the text.
AnalysisFilterInput ticked()
{
    AnalysisFilterInput in;
    in.filter = true;
    in.alwaysTerms = Always;
    in.ranges.plu = {"P1", "P9"};
    // An empty start is kept as a bound, M_Brand >= '', and the criteria show " To B9" with
    // nothing before it. The case of a brand-linked user without a chosen code also rests on it.
    in.ranges.brand = {"", "B9"};
    in.ranges.category = {"C1", "C9"};
    in.ranges.group = {"G1", "G9"};
    in.ranges.department = {"D1", "D9"};
    in.ranges.supplier = {"S1", "S9"};
    // The sub category reversed: second-level ranges go unchecked.
    in.subRanges = {CodeRange{"", "SB9"}, CodeRange{"SC9", "SC1"}, CodeRange{"SG1", "SG9"}, CodeRange{"SD1", "SD9"}};
    return in;
}

using Case = FilterTextsCase<AnalysisFilterInput>;

}  // namespace

TEST(AnalysisFilterTexts, ClientFilterCriteriaAndErrorsByChoice)
{
    const QString head = "Filter Criteria :-\r\n";
    const QString fourRanges = "(M_Brand >= '') and (M_Brand <= 'B9') and \r\n"
                               "(M_Category >= 'C1') and (M_Category <= 'C9') and \r\n"
                               "(M_Group >= 'G1') and (M_Group <= 'G9') and \r\n"
                               "(M_Department >= 'D1') and (M_Department <= 'D9') and \r\n";
    const Case cases[] = {
        {"Filter unticked: the always-applied terms alone, no criteria",
         [](AnalysisFilterInput &in) { in.filter = false; }, Always, "", ""},
        {"the four code ranges", [](AnalysisFilterInput &) {}, fourRanges + Always,
         head + "Brand       :  To B9\r\nCategory    : C1 To C9\r\nGroup       : G1 To G9\r\nDepartment  : D1 To D9", ""},
        {"the shown second-level ranges after the four, unchecked",
         [](AnalysisFilterInput &in) { in.subShown = {true, true, false, true}; },
         fourRanges + "(M_Sub_Brand >= '') and (M_Sub_Brand <= 'SB9') and \r\n"
                      "(M_Sub_Category >= 'SC9') and (M_Sub_Category <= 'SC1') and \r\n"
                      "(M_Sub_Department >= 'SD1') and (M_Sub_Department <= 'SD9') and \r\n" + Always,
         head + "Brand       :  To B9\r\nCategory    : C1 To C9\r\nGroup       : G1 To G9\r\nDepartment  : D1 To D9"
                "\r\nSub Brand  : To SB9\r\nSub Catg   :SC9 To SC1\r\nSub Dept   :SD1 To SD9",
         ""},
        {"default-supplier range before the second-level ones",
         [](AnalysisFilterInput &in) {
             // This range comes from ranges.supplier, the field supplier grouping uses too, but is
             // compared with M_Default_Supplier. The third shown flag adds the sub group range
             // after it.
             in.defaultSupplier = true;
             in.subShown = {false, false, true, false};
         },
         fourRanges + "(M_Default_Supplier >= 'S1') and (M_Default_Supplier <= 'S9') and \r\n"
                      "(M_Sub_Group >= 'SG1') and (M_Sub_Group <= 'SG9') and \r\n" + Always,
         head + "Brand       :  To B9\r\nCategory    : C1 To C9\r\nGroup       : G1 To G9\r\nDepartment  : D1 To D9"
                "\r\nDefault Supplier : S1 To S9\r\nSub Group  :SG1 To SG9",
         ""},
        {"Sku Code ticked: the item range only, second-level ranges too stay out",
         [](AnalysisFilterInput &in) {
             in.skuCode = true;
             in.subShown = {true, true, true, true};
         },
         "(M_PluCode >= 'P1') and (M_PluCode <= 'P9') and \r\n" + Always, head + "Plu Code    : P1 To P9", ""},
        {"supplier grouping: the supplier range", [](AnalysisFilterInput &in) { in.supplierGrouping = true; },
         "(M_Supplier >= 'S1') and (M_Supplier <= 'S9') and \r\n" + Always, head + "Supplier : S1 To S9", ""},
        {"supplier login: its own code",
         [](AnalysisFilterInput &in) {
             // The start of the range and the login's code are both S1; the condition turns from a
             // range into an equality and S9 drops out.
             in.supplierGrouping = true;
             in.restriction.user = supplierRestriction("S1");
         },
         "(M_Supplier = 'S1') and \r\n" + Always, head + "Supplier : S1", ""},
        {"category-linked user: the chosen code, no second-level range",
         [](AnalysisFilterInput &in) {
             // C1 is the filled From code and one of the two linked codes. C2 stays out of the
             // filter because All is not ticked.
             in.restriction.user = linkRestriction(2, {"C1", "C2"});
             in.subShown = {true, true, true, true};
         },
         "(M_Category = 'C1') and \r\n" + Always, head + "Category : C1", ""},
        {"brand-linked user with All: the restriction condition",
         [](AnalysisFilterInput &in) {
             // The second value is the All tick: no chosen code is needed then, and the linked
             // codes are joined with "or" inside their own parentheses so that the following "and"
             // applies to the whole group.
             in.restriction = {linkRestriction(1, {"B1", "B2"}), true};
         },
         "((M_Brand='B1') or (M_Brand='B2')) and \r\n" + Always, head + "Brand : All", ""},
        {"brand-linked user with the From box emptied: a code must be chosen",
         [](AnalysisFilterInput &in) { in.restriction.user = linkRestriction(1, {"B1", "B2"}); }, "", "",
         "Brand : Please choose a code or tick \"All\".\r\n"},
        {"quotes in a code are doubled",
         [](AnalysisFilterInput &in) {
             // Doubling keeps O'B inside its quoted literal, which a single quote would end early.
             // The criteria show the code as typed.
             in.skuCode = true;
             in.ranges.plu = {"O'B", "P9"};
         },
         "(M_PluCode >= 'O''B') and (M_PluCode <= 'P9') and \r\n" + Always, head + "Plu Code    : O'B To P9", ""},
        {"reversed ranges, listed in panel order",
         [](AnalysisFilterInput &in) {
             // Department is set first here, yet Brand leads the errors, and one bad range does
             // not hide the other.
             in.ranges.department = {"D9", "D1"};
             in.ranges.brand = {"B9", "B1"};
         },
         "", "", "Brand : Error !\r\nDepartment : Error !\r\n"},
        {"reversed item range", [](AnalysisFilterInput &in) { in.skuCode = true; in.ranges.plu = {"P9", "P1"}; }, "",
         "", "Plu Code : Error !\r\n"},
        {"reversed supplier range",
         [](AnalysisFilterInput &in) {
             in.supplierGrouping = true;
             in.ranges.supplier = {"S9", "S1"};
         },
         "", "", "Supplier : Error !\r\n"},
        {"equal ends pass; lower case sorts after upper case",
         [](AnalysisFilterInput &in) {
             // 'P' has code 80 and 'p' 112, so the range counts as ordered, not reversed.
             in.skuCode = true;
             in.ranges.plu = {"P", "p"};
         },
         "(M_PluCode >= 'P') and (M_PluCode <= 'p') and \r\n" + Always, head + "Plu Code    : P To p", ""},
    };
    expectFilterTexts<AnalysisFilterInput>(cases, ticked, analysisFilterTexts);
}

TEST(AnalysisFilterTexts, NoAlwaysTermsLeavesNoTrailingAnd)
{
    AnalysisFilterInput in = ticked();
    in.alwaysTerms.clear();
    // One range with nothing after it must end at its closing parenthesis, as the joining "and"
    // belongs between terms.
    in.supplierGrouping = true;
    EXPECT_EQ(analysisFilterTexts(in).clientFilter, "(M_Supplier >= 'S1') and (M_Supplier <= 'S9')");
}
