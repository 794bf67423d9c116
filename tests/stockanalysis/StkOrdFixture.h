#pragma once

// The reorder and alert fixture: two stores of one region, items at and
// above their levels, a non-inventory item, a matrix header row and an item
// of two suppliers; helpers to run the filter and read a dBase file back.

#include "AppEnvironment.h"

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

bool inOrder(const QString &text, const QStringList &pieces);

}  // namespace stkord_fixture
