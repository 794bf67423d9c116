#pragma once

// The stock detail fixture: two stores of one region, two brands, an item of
// two suppliers, receivings (posted, held, trashed), a transfer, an internal
// billing, last-purchase records and the stores' balances (none for the
// received P5), all in March 2026.

#include "AppEnvironment.h"

namespace stkdetail_fixture {

inline const QDate March1(2026, 3, 1);
inline const QDate March5(2026, 3, 5);
inline const QDate March31(2026, 3, 31);

// link type of the user (0 none), or a supplier login's code.
testing_support::AppEnvironment::Builder fixture(int linkType = 0, const QString &supplierLogin = {});

}  // namespace stkdetail_fixture
