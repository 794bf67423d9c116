#pragma once

// The sales fixture: two stores of one region and a region without stores,
// three items (one of a brand missing from the brand list) and a delivery
// line of an item missing from the item master, two customers and a
// customer code missing from the customer master, deliveries posted and
// held in the current month, a posted sales order one delivery was called
// from; the green tea and the gift cup are consignment items; helpers to
// run an entry to a PDF.

#include "AppEnvironment.h"
#include "PdfText.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace sales_fixture {

// `supplierLogin`: the user is that supplier's login.
testing_support::AppEnvironment::Builder fixture(const QString &supplierLogin = {});

// Opens the catalogue entry, lets `choose` set its filter (of type F), then
// Extract and OK, and returns the PDF's lines joined by "|".
template <class F>
QString printToPdf(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                   std::function<void(F &)> choose = {});

using testing_support::inOrder;

QString runEntry(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                 std::function<void(QDialog *)> step);

template <class F>
QString printToPdf(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                   std::function<void(F &)> choose)
{
    return runEntry(env, title, file, [choose](QDialog *dialog) {
        F *f = dynamic_cast<F *>(dialog);
        if (!f)
            return;
        if (choose)
            choose(*f);
        f->BitBtn3->click();
        f->BitBtn1->click();
    });
}

}  // namespace sales_fixture
