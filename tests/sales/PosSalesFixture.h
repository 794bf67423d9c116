#pragma once

// The point-of-sale fixture of the forecast and daily sales reports: two
// stores, code tables with forecasts, three items (one of a brand missing
// from the brand list, one without a movement row in the first store) and
// sales lines of February 2028, with lines left out by status, posting,
// store or month; helpers to run an entry to a PDF.

#include "AppEnvironment.h"

#include <QDialog>
#include <functional>

namespace pos_sales_fixture {

// `supplierLogin`: the user is that supplier's login.
testing_support::AppEnvironment::Builder fixture(const QString &supplierLogin = {});

// Opens the catalogue entry, lets `step` set its filter and press OK, and
// returns the PDF's lines joined by "|".
QString runEntry(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                 std::function<void(QDialog *)> step);

}  // namespace pos_sales_fixture
