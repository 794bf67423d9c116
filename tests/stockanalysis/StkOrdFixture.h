#pragma once

// The reorder and alert fixture: two stores of one region, items at and
// above their levels, a non-inventory item, a matrix header row and an item
// of two suppliers; helpers to run an entry to a PDF and read a dBase file back.

#include "AppEnvironment.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "stockanalysis/StockAnalysisCatalogue.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace stkord_fixture {

// link type of the user (0 none), or a supplier login's code.
testing_support::AppEnvironment::Builder fixture(int linkType = 0, const QString &supplierLogin = {});

// Writes PdaPalm.ini into the program folder: target section HANDHELD with
// `target`, the template folder `templates` (empty: the shipped one).
void writePdaPalmIni(const testing_support::TempAppDir &dir, const QString &target, const QString &templates = {});

// The records of a dBase file (CODE, QUANTITY as written), read without shapelib.
QList<QPair<QString, QString>> readDbf(const QString &path);

using testing_support::inOrder;

// Catalogue entry -> filter (set up by `choose`, Extract, OK) -> report ->
// the PDF's text, its lines joined by "|".
template <class Filter>
QString printToPdf(testing_support::AppEnvironment &env, const QString &title, const QString &name,
                   std::function<void(Filter &)> choose)
{
    const QString pdf = env.dir.file(name);
    stockanalysis::RegisterCatalogueEntries();
    const bool opened = testing_support::catalogueToPdf(env.messages, title, pdf,
                                                        testing_support::asFilter<Filter>([choose](Filter &f) {
                                                            choose(f);
                                                            f.BitBtn3->click();
                                                            f.BitBtn1->click();
                                                        }));
    EXPECT_TRUE(opened) << title.toStdString();
    return testing_support::pdfText(pdf);
}

}  // namespace stkord_fixture
