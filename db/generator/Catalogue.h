#pragma once

// The generator's catalogue: the items, stores and codes every writer draws on.

#include "db/generator/Random.h"
#include "db/generator/Scale.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace db::gen {

// One item-master row as the generator keeps it for the documents and figures.
struct Item {
    QString linkId, pluCode, linkCode, barcode, alu;
    QString desc, shortDesc, color, size, pack, type;
    QString brand, category, group, department, supplier, shelf, matrix;
    int csRow = 0, csCol = 0;
    double cost = 0, price = 0;
    bool serial = false, active = true, consignment = false;
};

struct Store {
    QString code, region;
};

// The master data of a generated set, built in memory first so that every
// later table refers to codes that exist.
struct Catalogue {
    QDate today;          // the day the data set is made for; documents reach it
    QDate referenceDate;  // the day after today; everything lies before it
    std::vector<Store> stores;
    QStringList regions, brands, categories, groups, departments, shelves, matrices;
    QStringList priceLevels, suppliers, customers, customerClasses, customerTypes, terms;
    QStringList staff;         // user codes that prepare documents and sell
    QStringList adjustReasons;
    QString loginSupplier;     // the supplier whose code is a user code
    QStringList returnSuppliers;  // own-use and damage returns are made out to these
    std::vector<Item> items;
    std::vector<int> tradedItems;  // items that documents and sales lines use

    const Item &tradedItem(Random &random) const
    {
        return items[std::size_t(tradedItems[std::size_t(random.between(0, int(tradedItems.size()) - 1))])];
    }
    QDate monthStart() const { return QDate(today.year(), today.month(), 1); }
    // A day from the first of this month to today, evenly spread.
    QDate thisMonthDate(Random &random) const { return dayOfThisMonth(random.unit()); }
    // A date within the last three years up to today, more of them recent. A
    // share of them lies in this month, so that reports opened on their
    // default "this month" find rows even on the 1st. One draw either way.
    QDate recentDate(Random &random) const
    {
        constexpr double thisMonthShare = 0.05;
        const double u = random.unit();
        if (u < thisMonthShare)
            return dayOfThisMonth(u / thisMonthShare);
        const double v = (u - thisMonthShare) / (1.0 - thisMonthShare);
        return referenceDate.addDays(-1 - int(v * v * 1094));
    }

private:
    QDate dayOfThisMonth(double unit) const
    {
        const qint64 days = monthStart().daysTo(today) + 1;
        return monthStart().addDays(qMin(days - 1, qint64(unit * double(days))));
    }
};

// The master data for a set made on the given day.
Catalogue buildCatalogue(const Scale &scale, Random &random, const QDate &today);

// The six-letter access codes of the report catalogue, and the designer right.
extern const char *const kAccessCodes[];
extern const int kAccessCodeCount;
inline constexpr const char *kDesignerRight = "SDESIG";

}  // namespace db::gen
