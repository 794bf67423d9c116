// The system database and the application database's masters.
#include "db/generator/Writers.h"

namespace db::gen {

namespace {

// Fills the master tables of two databases from one prebuilt catalogue: regions, stores and user
// rights in the first, then users, code lists, partners and items in the second. Each table is
// loaded through an FbInsert that names its columns once and then takes values strictly in that
// order, so a value added, dropped or moved shifts those behind it. Row totals go into the shared
// counts. Nothing here commits; generateDataSet does so after each function returns. Dates are
// counted back from the catalogue's reference date, not the clock, so that the same day can give
// the same data.
QDateTime stamp(const Catalogue &c, int daysBack) { return QDateTime(c.referenceDate.addDays(-daysBack), QTime(9, 0)); }

// Writes one row per code, numbering the descriptions by position, so the third brand is "Brand 3"
// whatever its code. With forecast set, random is dereferenced for each row and must not be null;
// without it, nothing is drawn.
void codeTable(FbConnection &db, const QString &table, const QStringList &codes, const char *what,
               RowCounts &counts, bool forecast = false, Random *random = nullptr)
{
    // The column list has to be complete before the insert is built from it; the same flag later
    // decides whether a fourth value is supplied, so the two tests must stay in step.
    QStringList columns = {"M_CODE", "M_DESC", "M_ODESC"};
    if (forecast)
        columns << "M_FORECAST";
    FbInsert insert(db, table, columns);
    for (int i = 0; i < codes.size(); ++i) {
        insert.text(codes[i]).text(QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(i + 1)).text(
            QStringLiteral("%1 %2 (other)").arg(QLatin1String(what)).arg(i + 1));
        if (forecast)
            insert.number(cents(random->between(2000.0, 60000.0)));
        insert.insert();
    }
    // Assigned rather than added, so a second call for the same table would replace the first
    // count.
    counts[table] = insert.rows();
}

}  // namespace

void writeSystemData(FbConnection &sys, const Catalogue &c, RowCounts &counts)
{
    codeTable(sys, "MAS_REGION", c.regions, "Region", counts);

    FbInsert stores(sys, "MAS_STORE",
                    {"M_CODE", "M_DESC", "M_ODESC", "M_SHORTDESC", "M_REGION", "M_DEBTOR", "M_DEFAULTPRICE",
                     "M_DEFAULT", "M_UPDATE"});
    // The first store is the head office. LedgerTrail takes stores.front() as the head office too,
    // so the order of the catalogue's stores matters beyond the description given here.
    for (std::size_t i = 0; i < c.stores.size(); ++i) {
        const Store &s = c.stores[i];
        stores.text(s.code)
            .text(i == 0 ? QStringLiteral("Head Office") : QStringLiteral("Outlet %1").arg(s.code))
            .text(QStringLiteral("Store %1").arg(s.code))
            .text(QStringLiteral("Store %1").arg(s.code))
            .text(s.region)
            .text(QStringLiteral("DR-") + s.code)
            .text(c.priceLevels[int(i % 2)])
            .text(i % 3 == 2 ? QStringLiteral("F") : QStringLiteral("T"))
            .timestamp(stamp(c, 900))
            .insert();
    }
    counts["MAS_STORE"] = stores.rows();

    // ADMIN holds every right; SUPP is the supplier group; BUYER is for the
    // link-restricted user; CLERK holds a few journal rights only.
    FbInsert groups(sys, "MAS_USERGROUP", {"M_CODE", "M_DESC", "M_ODESC", "M_DISCOUNT", "M_SUPPLIER"});
    groups.text("ADMIN").text("Administrators").text("Demo administrators").number(0).text("F").insert();
    groups.text("BUYER").text("Buyers").text("Brand buyers").number(5).text("F").insert();
    groups.text("CLERK").text("Clerks").text("Store clerks").number(0).text("F").insert();
    groups.text("SUPP").text("Suppliers").text("Supplier logins").number(0).text("T").insert();
    counts["MAS_USERGROUP"] = groups.rows();

    FbInsert rights(sys, "MAS_USERGROUPACCESS", {"M_CODE", "M_ACCESS"});
    // The tests are independent, so one code can yield up to four rows: RECJOU goes to ADMIN,
    // CLERK and SUPP, and to BUYER as well if its index is even.
    for (int i = 0; i < kAccessCodeCount; ++i) {
        const QString code = QLatin1String(kAccessCodes[i]);
        rights.text("ADMIN").text(code).insert();
        // BUYER's share depends on position alone, so inserting or reordering access codes changes
        // which rights the buyers hold.
        if (i % 2 == 0)
            rights.text("BUYER").text(code).insert();
        if (code.endsWith(QLatin1String("JOU")))
            rights.text("CLERK").text(code).insert();
        if (code.endsWith(QLatin1String("ANA")) || code == QLatin1String("RECJOU") || code == QLatin1String("PURJOU"))
            rights.text("SUPP").text(code).insert();
    }
    // Added outside the loop, so of the four groups only ADMIN receives it.
    rights.text("ADMIN").text(QLatin1String(kDesignerRight)).insert();
    counts["MAS_USERGROUPACCESS"] = rights.rows();
}

// One random sequence runs through the whole function. Adding, removing or moving a draw changes
// the values drawn after it, even with the same seed, though the other areas keep theirs because
// they have their own generators.
void writeApplicationData(FbConnection &app, const Catalogue &c, Random &random, RowCounts &counts)
{
    // Users: the administrator, sales persons, a clerk, a link-restricted
    // buyer of each level and the supplier login (its code is a supplier code).
    FbInsert users(app, "MAS_USER", {"M_CODE", "M_DESC", "M_ODESC", "M_USERGROUP", "M_LINK", "M_SCHEMA_CODE"});
    // The integer is the link level: 0 for users without link rows, 1 brand, 2 category, 3 group,
    // 4 department. The buyers' levels must match those written to MAS_USER_LINK below.
    users.text("ADMIN").text("Demo Administrator").text("Administrator").text("ADMIN").integer(0).text("").insert();
    // These three carry SCH01, the schema whose commission bands are written further down.
    for (int i = 1; i <= 3; ++i)
        users.text(QStringLiteral("SP0%1").arg(i)).text(QStringLiteral("Sales Person %1").arg(i)).text("").text("CLERK")
            .integer(0).text("SCH01").insert();
    users.text("CLERK1").text("Store Clerk").text("").text("CLERK").integer(0).text("").insert();
    users.text("BUYER1").text("Brand Buyer").text("").text("BUYER").integer(1).text("").insert();
    users.text("BUYCAT").text("Category Buyer").text("").text("BUYER").integer(2).text("").insert();
    users.text("BUYGRP").text("Group Buyer").text("").text("BUYER").integer(3).text("").insert();
    users.text("BUYDEP").text("Department Buyer").text("").text("BUYER").integer(4).text("").insert();
    users.text(c.loginSupplier).text("Supplier Login").text("").text("SUPP").integer(0).text("").insert();
    counts["MAS_USER"] = users.rows();

    FbInsert links(app, "MAS_USER_LINK", {"M_USER", "M_LINK", "M_CODE"});
    links.text("BUYER1").integer(1).text(c.brands[0]).insert();
    links.text("BUYER1").integer(1).text(c.brands[1]).insert();
    // One buyer linked to each other level, two codes each.
    const struct {
        const char *user;
        // Must equal the level given to the same user in MAS_USER above.
        int link;
        // Refers to the catalogue's own list instead of copying it, which holds because the
        // catalogue outlives this array. Each list needs at least two codes, as the loop reads the
        // first two unchecked.
        const QStringList &codes;
    } buyers[] = {{"BUYCAT", 2, c.categories}, {"BUYGRP", 3, c.groups}, {"BUYDEP", 4, c.departments}};
    for (const auto &b : buyers)
        for (int i = 0; i < 2; ++i)
            links.text(b.user).integer(b.link).text(b.codes[i]).insert();
    counts["MAS_USER_LINK"] = links.rows();

    // These four tables carry a forecast and so use up draws, one per code; the number of brands
    // therefore influences the values of everything drawn later. The tables after them draw
    // nothing.
    codeTable(app, "MAS_BRAND", c.brands, "Brand", counts, true, &random);
    codeTable(app, "MAS_CATEGORY", c.categories, "Category", counts, true, &random);
    codeTable(app, "MAS_GROUP", c.groups, "Group", counts, true, &random);
    codeTable(app, "MAS_DEPARTMENT", c.departments, "Department", counts, true, &random);
    codeTable(app, "MAS_SHELF", c.shelves, "Shelf", counts);
    codeTable(app, "MAS_COLORSIZE", c.matrices, "Attribute & Size", counts);
    codeTable(app, "MAS_PRICELEVEL", c.priceLevels, "Price Level", counts);
    codeTable(app, "MAS_CLASS", c.customerClasses, "Customer Class", counts);
    codeTable(app, "MAS_TYPE", c.customerTypes, "Customer Type", counts);
    codeTable(app, "MAS_TERMS", c.terms, "Terms", counts);

    FbInsert reasons(app, "MAS_REASON", {"M_CODE", "M_DESC", "M_ODESC"});
    // M_CODE holds the kind of reason, not the reason itself, so it repeats across rows; the
    // reason text fills both descriptions.
    for (const QString &r : c.adjustReasons)
        reasons.text("ADJUST").text(r).text(r).insert();
    reasons.text("RETURN").text("Faulty").text("Faulty").insert();
    counts["MAS_REASON"] = reasons.rows();

    FbInsert suppliers(app, "MAS_SUPPLIER",
                       {"M_CODE", "M_DESC", "M_ODESC", "M_SHORTDESC", "M_ADDR1", "M_ADDR2", "M_ADDR3", "M_PTC",
                        "M_TEL", "M_FAX", "M_WEB", "M_EMAIL", "M_TERMS", "M_CONS_RATE", "M_FORECAST"});
    // The return suppliers need master rows as well: LedgerTrail takes the first two as the
    // own-use and damage suppliers. The draw for the terms expects at least three entries in the
    // catalogue.
    for (const QString &code : c.suppliers + c.returnSuppliers)
        suppliers.text(code).text("Supplier " + code).text("Supplier " + code + " (other)").text(code)
            .text(QStringLiteral("%1 Industrial Road").arg(random.between(1, 99))).text("Unit 3").text("Klang")
            .text("Ms Tan").text("03-5551234").text("03-5551235").text("www.example.com").text("sales@example.com")
            .text(c.terms[random.between(0, 2)]).number(random.chance(0.5) ? 25 : 0)
            .number(cents(random.between(5000.0, 90000.0))).insert();
    counts["MAS_SUPPLIER"] = suppliers.rows();

    FbInsert customers(app, "MAS_CUSTOMER", {"M_CODE", "M_DESC", "M_ODESC", "M_SHORTDESC", "M_DEBTOR", "M_CLASS",
                                             "M_TYPE", "M_TERMS", "M_ADDR1", "M_TEL"});
    // The debtor is "D" plus the last four characters, so a code ending in 0012 gives D0012. About
    // three customers in ten are left without terms, so blank terms occur in the data.
    for (const QString &code : c.customers)
        customers.text(code).text("Customer " + code).text("Customer " + code + " (other)").text(code)
            .text("D" + code.right(4)).text(c.customerClasses[random.between(0, 2)])
            .text(c.customerTypes[random.between(0, 1)]).text(random.chance(0.7) ? c.terms[random.between(0, 2)] : "")
            .text("Jalan Demo").text("03-7771234").insert();
    counts["MAS_CUSTOMER"] = customers.rows();

    FbInsert exchange(app, "MAS_EXCHANGE", {"M_CODE", "M_DESC", "M_LOCAL", "M_FOREIGN"});
    // The USD rate of 4.45 is repeated as a literal where supplier costs are converted below;
    // change both together.
    exchange.text("USD").text("US Dollar").number(4.45).number(1).insert();
    exchange.text("SGD").text("Singapore Dollar").number(3.3).number(1).insert();
    exchange.text("EUR").text("Euro").number(4.9).number(1).insert();
    counts["MAS_EXCHANGE"] = exchange.rows();

    FbInsert schema(app, "MAS_SP_SCHEMA_LINK", {"M_SCHEMA_CODE", "M_ID", "M_SALES_FROM", "M_SALES_TO",
                                                "M_COMMISSION", "M_DATE_CREATE", "M_DATE_CHANGE"});
    // The bands follow one another without overlap: up to 9999.99, from 10000 to 49999.99, and
    // from 50000. The upper two show a change 400 days after their creation.
    schema.text("SCH01").integer(1).number(0).number(9999.99).number(1).timestamp(stamp(c, 700)).timestamp(stamp(c, 700)).insert();
    schema.text("SCH01").integer(2).number(10000).number(49999.99).number(2.5).timestamp(stamp(c, 700)).timestamp(stamp(c, 300)).insert();
    schema.text("SCH01").integer(3).number(50000).number(9999999).number(4).timestamp(stamp(c, 700)).timestamp(stamp(c, 300)).insert();
    counts["MAS_SP_SCHEMA_LINK"] = schema.rows();

    FbInsert measures(app, "MAS_MEASUREMENT_LINK", {"M_CODE", "M_QTYCODE", "M_QTY"});
    // M_QTY is how many of M_QTYCODE make up one M_CODE: a box holds 12 pieces and is a quarter of
    // a carton.
    measures.text("BOX").text("PCS").number(12).insert();
    measures.text("BOX").text("CTN").number(0.25).insert();
    measures.text("PCS").text("PCS").number(1).insert();
    counts["MAS_MEASUREMENT_LINK"] = measures.rows();

    // The item master and its satellites.
    FbInsert stock(app, "MAS_STOCK",
                   {"M_PLULINKID", "M_PLUCODE", "M_LINKCODE", "M_BARCODE", "M_ALU", "M_DESC", "M_ODESC",
                    "M_SHORTDESC", "M_COLOR", "M_SIZE", "M_STOCKPACK", "M_TYPE", "M_BRAND", "M_CATEGORY", "M_GROUP",
                    "M_DEPARTMENT", "M_SUB_BRAND", "M_SUB_CATEGORY", "M_SUB_GROUP", "M_SUB_DEPARTMENT",
                    "M_DEFAULT_SUPPLIER", "M_SHELF", "M_CS", "M_CS_ROW", "M_CS_COL", "M_UNITCOST", "M_ORDERCOST",
                    "M_ORDQTY", "M_MINLEVEL", "M_NORMLEVEL", "M_NORMLEVL", "M_MAXLEVEL", "M_ACTIVE", "M_SN",
                    "M_CONS_FLAG", "M_CONS_RATE", "M_REMARK", "M_STOCKNO", "M_EXPIRE", "M_CREATE", "M_UPDATE"});
    FbInsert supp(app, "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER", "M_PLUCODE", "M_LINKCODE", "M_UNITCOST",
                                          "M_CURRENCY", "M_FOREIGN", "M_DEFAULT", "M_CS_ROW", "M_CS_COL"});
    FbInsert price(app, "MAS_STOCK_PRICE",
                   {"M_PLULINKID", "M_LEVEL", "M_QTY", "M_OFQTY", "M_PLUCODE", "M_LINKCODE", "M_PRICE", "M_DISCPRICE",
                    "M_DISCPERC", "M_DISCAMT", "M_PROFIT", "M_MARKUP", "M_MARKDOWN", "M_DATEACTIVE", "M_DATEFROM",
                    "M_DATETO", "M_TIMEACTIVE", "M_TIMEFROM", "M_TIMETO", "M_MIX_MATCH"});
    FbInsert reorder(app, "MAS_STOCK_REORD", {"M_STORE", "M_PLULINKID", "M_ORDQTY", "M_MINLEVEL", "M_NORMLEVL", "M_MAXLEVEL"});
    FbInsert barcodes(app, "MAS_STOCK_BARCODE", {"M_BARCODE", "M_PLULINKID", "M_PLUCODE"});
    FbInsert packages(app, "MAS_STOCK_HM", {"M_PLULINKID", "M_HMPLULINKID", "M_PLUCODE", "M_LINKCODE", "M_HMPLUCODE",
                                            "M_HMLINKCODE", "M_QTY"});
    // Variety comes from the item's index: remainders choose which items get a remark, an expiry,
    // a second supplier, an offer and so on. Those choices stay put when the random draws change,
    // but move if the catalogue's item order does.
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const Item &item = c.items[i];
        // Drawn once and kept, because the reorder rows of each store repeat the levels written to
        // the item master.
        const double ordQty = random.between(5, 40);
        const double normLevel = random.between(6, 24);
        const int createdDaysBack = random.between(30, 1400);
        stock.text(item.linkId).text(item.pluCode).text(item.linkCode).text(item.barcode).text(item.alu)
            .text(item.desc).text(item.desc.toUpper()).text(item.shortDesc).text(item.color).text(item.size)
            .text(item.pack).text(item.type).text(item.brand).text(item.category).text(item.group)
            .text(item.department).text("-").text("-").text("-").text("-").text(item.supplier).text(item.shelf)
            .text(item.matrix).integer(item.csRow).integer(item.csCol).number(item.cost)
            .number(cents(item.cost * 0.97)).number(ordQty).number(ordQty / 2).number(normLevel).number(normLevel)
            .number(ordQty * 3).text(item.active ? "T" : "F").text(item.serial ? "T" : "F")
            .text(item.consignment ? "T" : "F").number(item.consignment ? 20 : 0)
            .text(i % 7 == 0 ? QStringLiteral("Seasonal line") : QString())
            .text(QStringLiteral("STK-") + item.pluCode);
        // The offset runs from 200 days back to 200 days ahead, since a negative count of days
        // back lands in the future; the data thus holds both expired and unexpired items. The
        // other branch must still write a null, or the creation date would fall into M_EXPIRE.
        if (i % 11 == 0)
            stock.timestamp(stamp(c, 200 - random.between(0, 400)));
        else
            stock.null();
        // The update is drawn between 0 and the creation's own days back, so it can't come before
        // the creation or after the reference date.
        stock.timestamp(stamp(c, createdDaysBack)).timestamp(stamp(c, random.between(0, createdDaysBack))).insert();

        // The item's own supplier is the default one. Every ninth item is also priced in dollars:
        // a cost of 8.90 becomes 8.90 / 4.45 = 2.00 in M_FOREIGN, while the others leave the
        // currency blank and the foreign cost zero.
        supp.text(item.linkId).text(item.supplier).text(item.pluCode).text(item.linkCode).number(item.cost)
            .text(i % 9 == 0 ? "USD" : "").number(i % 9 == 0 ? cents(item.cost / 4.45) : 0).text("T").number(item.csRow).number(item.csCol).insert();
        // Picks by position and wraps round: with 12 suppliers, item 15 gets index 16 % 12 = 4.
        const QString second = c.suppliers[int((i + 1) % std::size_t(c.suppliers.size()))];
        // Skipped when the pick is the item's own supplier, which would give the pair twice, or
        // the login supplier, who is thus linked only to items where he is the default.
        if (i % 5 == 0 && second != item.supplier && second != c.loginSupplier)
            supp.text(item.linkId).text(second).text(item.pluCode).text(item.linkCode)
                .number(cents(item.cost * 1.03)).text("").number(0).text("F").number(item.csRow).number(item.csCol).insert();

        for (int level = 0; level < c.priceLevels.size(); ++level) {
            // The first level sells at full price, the second at 90% and any further one at 95%: a
            // price of 10 gives 10, 9 and 9.50.
            const double unit = cents(item.price * (level == 0 ? 1.0 : level == 1 ? 0.9 : 0.95));
            // Markup is measured against cost and markdown against price: cost 8 and unit price 10
            // give a profit of 2, a markup of 25 and a markdown of 20. The tests for zero avoid
            // dividing by it.
            price.text(item.linkId).text(c.priceLevels[level]).number(1).number(1).text(item.pluCode)
                .text(item.linkCode).number(unit).number(unit).number(0).number(0).number(cents(unit - item.cost))
                .number(item.cost > 0 ? cents((unit - item.cost) / item.cost * 100) : 0)
                .number(unit > 0 ? cents((unit - item.cost) / unit * 100) : 0).text("F").null().null().text("F")
                .null().null().text("N").insert();
        }
        if (i % 10 == 3) {  // "3 for the price of 2" offers, some limited in time
            // Starting up to 60 days back and lasting 30 days, some offers have already ended by
            // the reference date while others still run.
            const QDateTime from = stamp(c, random.between(0, 60));
            const double offer = cents(item.price * 2);
            // An extra row on the first price level, told apart from the normal one by its
            // quantity of 3. At a price of 10 the offer is 20 and the discount 10. The date and
            // time ranges are filled in regardless; the flags before them say whether they apply.
            // Items 3 and 43 are limited by both, item 23 by date only, item 13 by neither.
            price.text(item.linkId).text(c.priceLevels[0]).number(3).number(2).text(item.pluCode).text(item.linkCode)
                .number(item.price).number(offer).number(33.33).number(cents(item.price * 3 - offer))
                .number(cents(offer - 3 * item.cost)).number(0).number(0).text(i % 20 == 3 ? "T" : "F")
                .timestamp(from).timestamp(from.addDays(30)).text(i % 40 == 3 ? "T" : "F")
                .timestamp(QDateTime(QDate(1899, 12, 30), QTime(10, 0))).timestamp(QDateTime(QDate(1899, 12, 30), QTime(14, 0)))
                .text(i % 30 == 3 ? "Y" : "N").insert();
        }
        // Every fifth item gets a row for each store, unless its matrix row is negative.
        if (i % 5 == 0 && item.csRow >= 0)
            for (const Store &s : c.stores)
                reorder.text(s.code).text(item.linkId).number(ordQty).number(ordQty / 2).number(normLevel)
                    .number(ordQty * 3).insert();
        // Gives every tenth item a second barcode by replacing the first three characters of its
        // main one with 890.
        if (i % 10 == 1)
            barcodes.text("890" + item.barcode.mid(3)).text(item.linkId).text(item.pluCode).insert();
        if (item.type == QLatin1String("HM") || item.type == QLatin1String("CP")) {
            // Two or three components taken from the normal items before it.
            const int parts = random.between(2, 3);
            int found = 0;
            // The test compares j before lowering it, so the body sees i - 1 down to 0 and the
            // unsigned index never wraps; for the first item it doesn't run at all. An item near
            // the start may run out of predecessors and get fewer parts than drawn.
            for (std::size_t j = i; j-- > 0 && found < parts;) {
                const Item &part = c.items[j];
                // Taking only NM items keeps packages from containing other packages. The
                // remainder test spreads the parts out: item 20 considers 19, 16, 13 and so on,
                // each at most once.
                if (part.type != QLatin1String("NM") || (j + i) % 3 != 0)
                    continue;
                packages.text(item.linkId).text(part.linkId).text(item.pluCode).text(item.linkCode)
                    .text(part.pluCode).text(part.linkCode).number(random.between(1, 6)).insert();
                ++found;
            }
        }
    }
    // Read after the loop, as the six inserts are filled side by side and their totals are final
    // only here.
    counts["MAS_STOCK"] = stock.rows();
    counts["MAS_STOCK_SUPP"] = supp.rows();
    counts["MAS_STOCK_PRICE"] = price.rows();
    counts["MAS_STOCK_REORD"] = reorder.rows();
    counts["MAS_STOCK_BARCODE"] = barcodes.rows();
    counts["MAS_STOCK_HM"] = packages.rows();
}

}  // namespace db::gen
