#pragma once

// The back-fill of the receiving journal by grouping: the period's receiving
// lines without description get description, attribute, size and the four
// classification codes of the item-master row of their link code. Every
// update of one extraction runs in one transaction: all stand or none.

#include "journals/receivegroup/ReceiveGroupSql.h"

#include <functional>

namespace session {
struct CurrentUser;
struct UserRestriction;
}  // namespace session

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace journals {

struct BackfillResult {
    int linkCodes = 0;  // link codes with lines to fill
    int filled = 0;     // of them, found in the item master and written
};

// Whether the user may write the back-fill: a user of the entry's right
// (RECJOU) without supplier login or link restriction, whose view covers
// every line it would write.
bool mayBackfill(const session::UserRestriction &restriction, bool holdsRight);
bool mayBackfill();  // the current user

// Reads the lines to fill through `stock` (read-write), looks each link code up in
// `items` (M_LINKCODE, M_DESC, M_COLOR, M_SIZE, M_BRAND, M_CATEGORY,
// M_DEPARTMENT, M_GROUP; the first row of a code counts; opened here when
// closed, and only when there are lines to fill) and writes the lines in
// one transaction. `progress(done, total)` follows each written
// code. Raises data::DatabaseError with the database's message; nothing of
// the extraction is written then.
BackfillResult backfillReceivingLines(data::Connection &stock, data::Dataset &items, const ReceiveGroupChoices &choices,
                                      const std::function<void(int done, int total)> &progress = {});

}  // namespace journals
