#pragma once

// The tab export of the all-store screens: the header and one line per store
// row of a period, written whole to a comma-separated file.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace data {
class Dataset;
}

namespace enquiry {

// One line per visible row of `rows`, in order, without moving it: the SKU
// code, the item description, then the named fields. Texts are quoted where
// they hold a comma, a quote or a line break; numbers are written "#0.00"
// (an empty number as 0.00); dates "dd/MM/yyyy", an empty date empty. Every
// value is followed by a comma.
QStringList exportRows(const data::Dataset &rows, const QStringList &fields, const QString &skuCode,
                       const QString &skuDescription);

// The file's content: each line ended by CR LF, the last one too.
QByteArray exportText(const QStringList &lines);

}  // namespace enquiry
