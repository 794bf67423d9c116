// The window-free rules of the enquiry screens: who sees which items, the
// find box's queries, the photo file, the navigation guards and the
// movement figures of the worked examples.

#include "session/CurrentUser.h"
#include "enquiry/frame/EnquiryTexts.h"
#include "enquiry/movement/MoveFigures.h"
#include "enquiry/receive/dm_StockPurcEnq.h"
#include "platform/data/Dataset.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace enquiry;

namespace {

// The codes of the items a filter lets through: code, brand, matrix row and column.
QStringList visible(const QString &filter)
{
    // Runs the filter over five rows in memory, so that a case is judged by its effect and not
    // just by its wording. HDR has a negative matrix row and COL a negative column; A2 has
    // positive positions, which must pass.
    data::ResultSet rs;
    rs.columns = {{"M_PLUCODE"}, {"M_BRAND"}, {"M_CS_ROW", QMetaType::Int}, {"M_CS_COL", QMetaType::Int}};
    rs.rows = {{"A1", "B1", 0, 0}, {"A2", "B2", 1, 2}, {"A3", "B3", 0, 0}, {"HDR", "B1", -1, 0}, {"COL", "B2", 0, -1}};
    data::Dataset all(rs);
    all.setFilter(filter);
    all.setFiltered(true);
    QStringList codes;
    for (all.first(); !all.eof(); all.next())
        codes << all.fieldByName("M_PLUCODE").asString();
    return codes;
}

// GroupIsSupplier is a text flag, "T" or "F". A link type of 1 restricts nothing until link codes
// come with it, as the second case below shows.
session::CurrentUser user(int linkType, bool supplier)
{
    session::CurrentUser u;
    u.UserCode = supplier ? "SUP1" : "ANN";
    u.UserLinkType = linkType;
    u.GroupIsSupplier = supplier ? "T" : "F";
    return u;
}

}  // namespace

TEST(EnquiryAccessFilter, EachUserSeesOnlyAllowedItemsAndNeverANegativeMatrixPosition)
{
    struct Case {
        const char *name;
        session::CurrentUser user;
        QStringList linkCodes, supplierItems;
        QString filter;
        QStringList seen;
        int codeLevel;
    };
    // The supplier's list names COL, and brand B1 includes HDR, yet neither is seen. The outer
    // brackets around the alternatives matter here: without them the matrix conditions would bind
    // to the last alternative alone and let HDR through.
    const Case cases[] = {
        {"unrestricted", user(0, false), {}, {}, "M_CS_Row >= 0 and M_CS_Col >= 0", {"A1", "A2", "A3"}, 0},
        {"link type without link rows", user(1, false), {}, {}, "M_CS_Row >= 0 and M_CS_Col >= 0", {"A1", "A2", "A3"}, 0},
        {"supplier", user(0, true), {}, {"A2", "COL"}, "((M_PluCode='A2' or M_PluCode='COL')) and M_CS_Row >= 0 and M_CS_Col >= 0",
         {"A2"}, 0},
        {"supplier without items", user(0, true), {}, {}, "", {}, 0},
        {"brand link, two codes", user(1, false), {"B1", "B2"}, {},
         "((M_Brand='B1') or (M_Brand='B2')) and M_CS_Row >= 0 and M_CS_Col >= 0", {"A1", "A2"}, 1},
    };
    for (const Case &c : cases) {
        const session::UserRestriction r = session::BuildUserRestriction(c.user, c.linkCodes, c.supplierItems);
        const AccessFilter f = accessFilter(r);
        // An empty filter in a case means that its wording is not compared, just the rows it lets
        // through.
        if (!c.filter.isEmpty()) {
            EXPECT_EQ(f.itemFilter, c.filter) << c.name;
        }
        EXPECT_EQ(visible(f.itemFilter), c.seen) << c.name;
        EXPECT_EQ(f.codeTableLevel, c.codeLevel) << c.name;
    }
    const session::UserRestriction brand = session::BuildUserRestriction(user(1, false), {"B1", "B2"}, {});
    EXPECT_EQ(accessFilter(brand).codeTableSql,
              "Select * From Mas_Brand Where M_Code In ('B1','B2') Order By M_Code");
}

TEST(EnquiryFindBox, TextIsSearchedAsTypedAndOnlyAsAQuotedLiteral)
{
    EXPECT_FALSE(findTextSearched(""));
    EXPECT_FALSE(findTextSearched("   "));
    EXPECT_TRUE(findTextSearched(" 123"));
    // Spaces are kept, so " 123" is a different text from "123". Each quote is doubled, which
    // turns x' or '1'='1 into one literal to compare with the columns instead of an extra
    // condition.
    const struct {
        QString typed, barcode, item;
    } cases[] = {
        {"123", "Select M_PluLinkId From Mas_Stock_Barcode Where M_Barcode='123'",
         "Select M_PluLinkId From Mas_Stock Where M_PluCode='123' Or M_Barcode='123' Or M_ALU='123'"},
        {" 123", "Select M_PluLinkId From Mas_Stock_Barcode Where M_Barcode=' 123'",
         "Select M_PluLinkId From Mas_Stock Where M_PluCode=' 123' Or M_Barcode=' 123' Or M_ALU=' 123'"},
        {"x' or '1'='1", "Select M_PluLinkId From Mas_Stock_Barcode Where M_Barcode='x'' or ''1''=''1'",
         "Select M_PluLinkId From Mas_Stock Where M_PluCode='x'' or ''1''=''1' Or M_Barcode='x'' or ''1''=''1' Or "
         "M_ALU='x'' or ''1''=''1'"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(barcodeFindSql(c.typed), c.barcode);
        EXPECT_EQ(itemFindSql(c.typed), c.item);
    }
}

TEST(EnquiryPhoto, PathStaysInsideThePhotoFolder)
{
    // Blanks around the name are trimmed and backslashes become slashes. The answer is empty when
    // the folder or name is empty, when a part of the name is "..", and when the name starts at a
    // root, a drive or a server. "..jpg" passes, because its dots belong to a file name and are
    // not a whole part.
    const struct {
        QString folder, name, path;
    } cases[] = {
        {"/photos", "tea.jpg", "/photos/tea.jpg"},
        {"/photos", "  tea.jpg  ", "/photos/tea.jpg"},
        {"/photos", "teas\\green.jpg", "/photos/teas/green.jpg"},
        {"C:\\Shop\\Photos", "tea.jpg", "C:/Shop/Photos/tea.jpg"},
        {"/photos", "", ""},
        {"", "tea.jpg", ""},
        {"/photos", "..\\..\\etc\\passwd", ""},
        {"/photos", "teas/../../x.jpg", ""},
        {"/photos", "/etc/passwd", ""},
        {"/photos", "\\\\server\\share\\x.jpg", ""},
        {"/photos", "C:\\x.jpg", ""},
        {"/photos", "..jpg", "/photos/..jpg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(photoFilePath(c.folder, c.name), c.path) << c.name.toStdString();
}

TEST(EnquiryNavigation, MovingButtonsStopAtTheEnds)
{
    // First and Prior are refused at the beginning of the data, Next and Last at its end. Next
    // still works from the beginning and Prior from the end.
    const struct {
        NavMove move;
        bool bof, eof, moves;
    } cases[] = {
        {NavMove::First, true, false, false}, {NavMove::Prior, true, false, false}, {NavMove::Next, true, false, true},
        {NavMove::Last, false, true, false},  {NavMove::Next, false, true, false},  {NavMove::Prior, false, true, true},
        {NavMove::First, false, false, true}, {NavMove::Last, false, false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(navigationMoves(c.move, c.bof, c.eof), c.moves) << int(c.move) << c.bof << c.eof;
}

TEST(MovementFigures, WorkedExamples)
{
    EXPECT_TRUE(countedItem("NM"));
    EXPECT_TRUE(countedItem("CS"));
    EXPECT_FALSE(countedItem("HM"));
    EXPECT_FALSE(countedItem("SI"));
    EXPECT_DOUBLE_EQ(stockLost(100, 97), 3);
    YearMovement y;
    // The movements give 10 + 50 + 5 - 2 - 1 - 20 - 3 - 4 - 20 = 15 against a balance of 14, so 1
    // is lost. An inbound of 2 raises the 15 to 17 and the loss to 3.
    y.openBal = 10, y.receive = 50, y.trfIn = 5, y.adjust = -2, y.proIn = 0, y.outbound = 1, y.inbound = 0,
    y.delivery = 20, y.returned = 3, y.trfOut = 4, y.sale = 20, y.hmSale = 0, y.proOut = 0, y.balance = 14;
    EXPECT_DOUBLE_EQ(yearStockLost(y), 1);
    y.inbound = 2;  // inbound adds, outbound takes
    EXPECT_DOUBLE_EQ(yearStockLost(y), 3);
    // The average is rounded to four decimals before it is multiplied: 1.23456 becomes 1.2346,
    // times 3 is 3.7038, where rounding the product would give 3.7037. A tie goes to the even
    // digit: 1.23455 gives 1.2346, but 1.23445 gives 1.2344.
    const struct {
        double avg, qty, value;
    } values[] = {{1.23456, 3, 3.7038}, {2.5, 3, 7.5}, {1.23455, 1, 1.2346}, {1.23445, 1, 1.2344}, {0.00005, 1, 0.0},
                  {0.00015, 1, 0.0002}, {-1.5, 2, -3}, {2.00005, 0.5, 1.0}};
    for (const auto &v : values)
        EXPECT_DOUBLE_EQ(costValue(v.avg, v.qty), v.value) << v.avg << " x " << v.qty;
    EXPECT_DOUBLE_EQ(estimatedBalance(10, 4, 3), 11);
    EXPECT_DOUBLE_EQ(warehouseBalance(10, 3), 7);
}

TEST(ReceiveHistorySql, StoreAndDatesAreQuotedIntoTheDesignTexts)
{
    // The header text has no condition yet and gets "Where"; the other two continue theirs with
    // "and" and keep the :M_PluLinkID parameter. The dates are written month first, with both ends
    // included, and the 14th cannot be mistaken for a month.
    const QDate from(2026, 12, 1), to(2026, 12, 14);
    EXPECT_EQ(receiveMovementSql("Select S_Store From Stk_Movement where (S_PluLinkID=:M_PluLinkID)", "S'1"),
              "Select S_Store From Stk_Movement where (S_PluLinkID=:M_PluLinkID) and (S_Store = 'S''1')");
    EXPECT_EQ(receiveHeaderSql("Select S_ID From Stk_MLedger", "S1", from, to),
              "Select S_ID From Stk_MLedger Where (S_Store_From = 'S1') and (S_Document = 'R') and "
              "(S_Date >= '12/01/2026') and (S_Date <= '12/14/2026')");
    EXPECT_EQ(receiveLineSql("Select S_ID From Stk_SLedger Where (S_PluLinkID=:M_PluLinkID)", "S1", from, to),
              "Select S_ID From Stk_SLedger Where (S_PluLinkID=:M_PluLinkID) and (S_Store = 'S1') and "
              "(S_Document = 'R') and (S_Date >= '12/01/2026') and (S_Date <= '12/14/2026') "
              "Order By S_PluLinkID, S_Store, S_Document, S_Date");
    EXPECT_EQ(statusName("H"), "Hold");
    EXPECT_EQ(statusName("P"), "Post");
    EXPECT_EQ(statusName("T"), "Trash");
    // A letter without a name is passed through unchanged.
    EXPECT_EQ(statusName("X"), "X");
}
