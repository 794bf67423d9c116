#pragma once

// The generator's table writers, one per area of the databases.

#include "db/FirebirdApi.h"
#include "db/generator/Catalogue.h"
#include "db/generator/LedgerTrail.h"

#include <QMap>

namespace db::gen {

// Row counts per table, for the generator's report and its tests.
using RowCounts = QMap<QString, qint64>;

// Each writer fills the tables of one area; every value comes from the
// catalogue and the random generator, so a set is the same on every run.
// The documents and sales lines leave their trail, which the stock figures
// written after them follow.
void writeSystemData(FbConnection &sys, const Catalogue &c, RowCounts &counts);
void writeApplicationData(FbConnection &app, const Catalogue &c, Random &random, RowCounts &counts);
void writeDocuments(FbConnection &stk, const Catalogue &c, const Scale &scale, Random &random, LedgerTrail &trail,
                    RowCounts &counts);
void writeSales(FbConnection &stk, const Catalogue &c, const Scale &scale, Random &random, LedgerTrail &trail,
                RowCounts &counts);
void writeTodaySales(FbConnection &stk, const Catalogue &c, Random &random, LedgerTrail &trail, RowCounts &counts);
void writeStockFigures(FbConnection &stk, const Catalogue &c, Random &random, LedgerTrail &trail, RowCounts &counts);

// A serial number in stock and the posted receiving of one that brought it.
struct SerialReceipt {
    const Item *item = nullptr;
    QString store, refNo, serial;
    QDate date;
};
void writeSerialReceipts(FbConnection &stk, const Catalogue &c, const std::vector<SerialReceipt> &receipts,
                         LedgerTrail &trail, RowCounts &counts);

}  // namespace db::gen
