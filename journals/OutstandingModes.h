#pragma once

// The outstanding modes of the journals, one table for the filter's
// "Outstanding Document" list, the settlement term, and the caption and name
// prefixes of the report dialogs and templates. The table is
// journals/outstanding-modes.json, which the template generator reads too.

#include <QList>
#include <QString>

namespace journals {

struct OutstandingMode {
    QString item;           // "Partial": the item of "Outstanding Document"
    QString code;           // "OUT_PARTIAL": the mode OK chose (JournalChoices::reportMode)
    QString settleTerm;     // "(S_Settle = 'K')"
    QString captionPrefix;  // "Partial Outstanding ": before the report dialog's caption
    QString namePrefix;     // "Partial OS ": before the document and template names
};

// The modes in the order of the "Outstanding Document" list.
const QList<OutstandingMode> &outstandingModes();

// The mode of `code`, or nullptr for "NORM" and any other value.
const OutstandingMode *findOutstandingMode(const QString &code);

}  // namespace journals
