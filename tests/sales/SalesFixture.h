#pragma once

// The sales fixture every sales test builds on: two stores of one region and
// a region without stores; code tables with forecasts; three items (one of a
// brand missing from the brand list, one without a movement row in the first
// store) and a delivery line of an item missing from the item master; two
// customers and a customer code missing from the customer master; deliveries
// posted and held in the current month, a posted sales order one delivery was
// called from; the green tea and the gift cup are consignment items; point-
// of-sale lines of February 2028, with lines left out by status, posting,
// store or month. Helpers to add templates and to run an entry to a PDF.

#include "AppEnvironment.h"
#include "PdfText.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace sales_fixture {

// `supplierLogin`: the user is that supplier's login (SUP1 Leaf Co, SUP2 Grain Co).
testing_support::AppEnvironment::Builder fixture(const QString &supplierLogin = {});

// Copies the shipped templates of templates/<kind> that match `patterns`
// into the program folder's `folder`.
void addTemplates(testing_support::AppEnvironment::Builder &b, const QString &kind, const QString &folder,
                  const QStringList &patterns);

// Opens the catalogue entry, lets `step` set its filter and press its
// buttons, and returns the PDF's lines joined by "|".
QString runEntry(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                 std::function<void(QDialog *)> step);

// Opens the catalogue entry, lets `choose` set its filter (of type F), then
// Extract and OK, and returns the PDF's lines joined by "|".
template <class F>
QString printToPdf(testing_support::AppEnvironment &env, const QString &title, const QString &file,
                   std::function<void(F &)> choose = {});

using testing_support::inOrder;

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
