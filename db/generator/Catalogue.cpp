// The generated data set's fixed catalogue: access codes, codes, stores and items.

#include "db/generator/Catalogue.h"

namespace db::gen {

// Builds the master data of a generated set in memory. buildCatalogue first fills the code lists,
// then makes the items that draw on them: matrices, then plain items up to the wanted number. It
// then overwrites a few items at the end so that rare kinds exist, and last gives out suppliers
// and lists the items that documents may use. All draws come from the one Random passed in, so
// adding, removing or moving a draw changes the data made after it.
const char *const kAccessCodes[] = {
    "ABAANA", "ADJJOU", "ALEANA", "AREANA", "ARESCR", "ASTJOU", "BALANA", "BALANN", "BALMTH", "BRASFC",
    "CARSCR", "CATSFC", "COSTNG", "COSTOV", "DBLPLU", "DELJOU", "DEPSFC", "DLVANA", "DLVANS", "DLVCON",
    "DLVCUS", "DLVFOC", "DLVPLU", "DLVWHO", "EXPMIS", "FSMOVE", "GRPSFC", "HOLJOU", "INAMIS", "INVJOU",
    "LEDANA", "LOCJOU", "MBAANA", "MOVANA", "MOVSCR", "MSNSCR", "OFFMIS", "ORDANA", "OSPJOU", "OSQJOU",
    "OSSJOU", "PERSCR", "PKGMIS", "PROJOU", "PURANA", "PURJOU", "PURSCR", "PWLOGB", "QUOJOU", "RECJOU",
    "RECSCR", "RETJOU", "RWLOGB", "SALBAL", "SALJOU", "SALSCR", "STKREC", "STKSFC", "SUPANA", "SUPSFC",
    "SWLOGB", "TAKANA", "TAKJOU", "TRFJOU", "TRFMAT", "TURSCR", "VARANA", "WRIOFF",
    // Last, so that the other groups keep the rights they had before it was listed.
    "SPSSCH",
};
const int kAccessCodeCount = int(sizeof kAccessCodes / sizeof kAccessCodes[0]);

namespace {

// Pads with zeros but never cuts: prefix S, number 2 and width 3 give S002, while 1000 gives
// S1000.
QString numbered(const char *prefix, int n, int width)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QStringList codes(const char *prefix, int count, int width = 2)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << numbered(prefix, i, width);
    return list;
}

// Sixteen words and sixteen things, matching the draws from 0 to 15 in baseItem; change the bounds
// along with the lists.
const char *const kWords[] = {"Classic", "Deluxe", "Fresh", "Golden", "Smart", "Royal", "Urban", "Eco",
                              "Prime", "Silver", "Sunny", "Arctic", "Nova", "Crystal", "Rapid", "Velvet"};
const char *const kThings[] = {"Shirt", "Kettle", "Lamp", "Juice", "Towel", "Shoe", "Cable", "Chair",
                               "Soap", "Mug", "Jacket", "Rice", "Pen", "Bag", "Watch", "Biscuit"};
const char *const kColors[] = {"RED", "BLUE", "BLACK", "WHITE"};
// Runs parallel to kColors: the short code goes into the child's PLU code, the full name into its
// colour.
const char *const kColorCodes[] = {"RD", "BU", "BK", "WH"};
const char *const kSizes[] = {"S", "M", "L"};

// Item types other than the matrices, by share of the plain items.
struct TypeShare {
    const char *type;
    int percent;
};
// The shares must add up to 100, because the roll that walks this table runs from 1 to 100.
const TypeShare kTypes[] = {{"NM", 70}, {"HM", 5}, {"CP", 5}, {"PP", 6}, {"PW", 6}, {"SI", 5}, {"NF", 3}};

// The list must not be empty, as the upper bound would then be -1.
QString pick(Random &random, const QStringList &list) { return list[random.between(0, int(list.size()) - 1)]; }

Item baseItem(const Catalogue &c, Random &random, const QString &plu, const QString &link)
{
    Item item;
    item.pluCode = plu;
    item.linkCode = link;
    item.linkId = plu + QLatin1Char('-') + link;
    // Thirteen digits: M100001 loses its M and is padded to ten, giving 9550000100001.
    item.barcode = QStringLiteral("955") + QString(plu).remove(QLatin1Char('M')).rightJustified(10, QLatin1Char('0'));
    item.alu = QStringLiteral("ALU-") + plu;
    // One draw per statement: the operands of + have no order, and compilers
    // differ. The thing is drawn first, as the existing data was made.
    const int thing = random.between(0, 15);
    const int word = random.between(0, 15);
    item.desc = QLatin1String(kWords[word]) + QLatin1Char(' ') + QLatin1String(kThings[thing]) + QLatin1Char(' ') + plu;
    // Long names lose the end of their PLU code: "Crystal Biscuit 100020" becomes "Crystal Biscuit
    // 1000".
    item.shortDesc = item.desc.left(20);
    item.pack = random.chance(0.8) ? QStringLiteral("PCS") : QStringLiteral("BOX");
    item.brand = pick(random, c.brands);
    item.category = pick(random, c.categories);
    item.group = pick(random, c.groups);
    item.department = pick(random, c.departments);
    item.shelf = pick(random, c.shelves);
    item.cost = cents(random.between(0.5, 180.0));
    item.price = cents(item.cost * random.between(1.1, 1.8));
    item.active = random.chance(0.95);
    return item;
}

}  // namespace

// Needs at least one region, supplier and code per table: regions and suppliers are shared out by
// remainder, and baseItem picks from the code lists.
Catalogue buildCatalogue(const Scale &scale, Random &random, const QDate &today)
{
    Catalogue c;
    c.today = today;
    c.referenceDate = today.addDays(1);
    c.regions = codes("R", scale.regions);
    // The first store is the default one that documents of this month use. Regions go round: with
    // three, store S004 is in R01 again.
    for (int i = 1; i <= scale.stores; ++i)
        c.stores.push_back({i == 1 ? QStringLiteral("HQ01") : numbered("S", i, 3), c.regions[(i - 1) % scale.regions]});
    c.brands = codes("BR", scale.codesPerTable);
    c.categories = codes("CA", scale.codesPerTable);
    c.groups = codes("GR", scale.codesPerTable);
    c.departments = codes("DP", scale.codesPerTable);
    c.shelves = codes("SHELF-", qMax(3, scale.codesPerTable / 2));
    c.priceLevels = {"RETAIL", "WHOLE", "MEMBER"};
    c.suppliers = codes("SUP", scale.suppliers, 3);
    c.loginSupplier = c.suppliers.first();
    c.returnSuppliers = {"007", "008"};  // the monthly statement's own-use and damage defaults
    c.customers = codes("CUST", scale.customers, 4);
    c.customerClasses = {"RETAIL", "CORP", "GOVT"};
    c.customerTypes = {"CASH", "CREDIT"};
    c.terms = {"COD", "NET30", "NET60"};
    // The order matters: documents draw their salesperson from positions 1 to 3, which are SP01 to
    // SP03.
    c.staff = {"ADMIN", "SP01", "SP02", "SP03", "CLERK1"};
    c.adjustReasons = {"Damaged", "Expired", "Stock Count", "Lost", "Sample"};

    // Items: matrices of attribute and size (a header row at a negative
    // position and its colour x size children), then the other types.
    const int matrixItems = scale.items / 10;
    const int perMatrix = 1 + 4 * 3;
    // About a tenth of the items, in whole matrices of 13 rows: 1000 items give 100 / 13 = 7
    // matrices, and 100 items still give one.
    const int matrixCount = qMax(1, matrixItems / perMatrix);
    int seq = 100000;
    for (int m = 1; m <= matrixCount; ++m) {
        const QString matrix = numbered("CS", m, 4);
        c.matrices << matrix;
        const QString link = QStringLiteral("M") + QString::number(++seq);
        Item header = baseItem(c, random, link, link);
        header.type = QStringLiteral("CS");
        header.matrix = matrix;
        header.csRow = -1;
        header.csCol = -1;
        c.items.push_back(header);
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 3; ++col) {
                // Copied rather than drawn, so all children share the header's description, brand,
                // cost and price.
                Item child = header;
                child.pluCode = link + QLatin1Char('-') + QLatin1String(kColorCodes[row - 1]) + QLatin1String(kSizes[col - 1]);
                child.linkId = child.pluCode + QLatin1Char('-') + link;
                // The 956 prefix keeps children apart from the 955 barcodes of baseItem. Sequence
                // 100001, row 2, column 3 gives 9560010000123.
                child.barcode = QStringLiteral("956%1%2%3").arg(seq, 8, 10, QLatin1Char('0')).arg(row).arg(col);
                child.alu = QStringLiteral("ALU-") + child.pluCode;
                child.color = QLatin1String(kColors[row - 1]);
                child.size = QLatin1String(kSizes[col - 1]);
                child.csRow = row;
                child.csCol = col;
                c.items.push_back(child);
            }
    }
    while (int(c.items.size()) < scale.items) {
        const QString plu = QString::number(++seq);
        Item item = baseItem(c, random, plu, plu);
        // Each share passed is taken off the roll: 78 leaves 8 after NM and 3 after HM, which
        // falls within the 5 of CP.
        int roll = random.between(1, 100);
        item.type = QStringLiteral("NM");
        for (const TypeShare &share : kTypes) {
            if (roll <= share.percent) {
                item.type = QLatin1String(share.type);
                break;
            }
            roll -= share.percent;
        }
        // The chance is drawn for NM items only, so changing a type also shifts the draws that
        // follow.
        item.serial = item.type == QLatin1String("NM") && random.chance(0.06);
        item.consignment = item.type == QLatin1String("NM") && random.chance(0.05);
        if (item.type == QLatin1String("PW"))
            item.pack = QStringLiteral("KG");
        c.items.push_back(item);
    }
    // Every type at least once, whatever the scale.
    const char *const everyType[] = {"HM", "CP", "PP", "PW", "SI", "NF"};
    for (int i = 0; i < 6; ++i) {
        // Counts back from the last item. At least one matrix exists, so there are 13 items or
        // more and no offset here or below runs past the front.
        Item &item = c.items[c.items.size() - 1 - std::size_t(i)];
        item.type = QLatin1String(everyType[i]);
        item.serial = false;
        item.consignment = false;
    }
    // These two offsets lie in front of the six items whose flags were just cleared.
    c.items[c.items.size() - 8].serial = true;
    c.items[c.items.size() - 9].consignment = true;

    // Default suppliers round-robin; the supplier that logs in keeps well
    // under the 1000 items a supplier login may have.
    const int loginLimit = 150;
    int loginCount = 0;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        Item &item = c.items[i];
        item.supplier = c.suppliers[int(i % std::size_t(c.suppliers.size()))];
        // Only the login supplier's items are counted; from the 151st on they go to the second
        // supplier. With a single supplier, 1 % 1 is 0 and they stay where they are.
        if (item.supplier == c.loginSupplier && ++loginCount > loginLimit)
            item.supplier = c.suppliers[1 % c.suppliers.size()];
        // Leaves out matrix headers, whose row is -1; plain items have row 0. Indexes are stored,
        // so they still hold when the catalogue is copied.
        if (item.csRow >= 0)
            c.tradedItems.push_back(int(i));
    }
    return c;
}

}  // namespace db::gen
