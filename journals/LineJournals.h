#pragma once

// Parts shared by the journals that list document lines (returns by
// supplier, adjustment by reason, receiving by grouping): the condition that
// narrows the lines (Stk_SLedger) to what a restricted user may see, the
// store choice with its region's stores, and the ten-digit reference edits.

#include "framework/filter/StoreScope.h"

#include <QString>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace session {
struct UserRestriction;
}  // namespace session

namespace data {
class Dataset;
}

namespace framework::filter {
class StoreBox;
}

namespace journals {

// On the lines' own columns: "(<prefix>S_Supplier = 'V1')" for a supplier
// login, "(<prefix>S_Brand In ('B1','B2'))" (category, group, department) for
// a link-restricted user, empty otherwise. Codes come quoted.
QString lineRestrictionTerm(const session::UserRestriction &restriction, const QString &prefix = {});
QString lineRestrictionTerm(const QString &prefix = {});  // the current user

// The box's choice with a region's stores read through `regionStores`; a
// region without stores shows its message and stops the handler.
framework::filter::StoreChoice chosenStores(const framework::filter::StoreBox &box, data::Dataset *regionStores);

// A radio group of `items` in `columns` columns, item `checked` ticked, and
// the index of its ticked item (0 when none is).
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &caption, const QStringList &items, int checked,
                      int columns = 1);
int checkedIndex(const QGroupBox *box);

// Leaving the edit fills its text with zeros on the left to ten characters
// (or cuts it to its first ten).
void padReferenceOnExit(QLineEdit *edit);

}  // namespace journals
