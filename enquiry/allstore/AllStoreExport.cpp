// Lines of the all-store tab export.

#include "enquiry/allstore/AllStoreExport.h"

#include "platform/core/CsvText.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <vector>

namespace enquiry {

namespace {

// Turns dataset records into comma-separated lines and joins those into the bytes of a file.
// exportRows looks the fields up once, then puts the same item code and description before each
// record's values, while exportValue picks the written form by field type. exportText encodes the
// finished lines as UTF-8.
QString exportValue(const data::Field &field, const QVariant &value)
{
    switch (field.dataType()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return value.isNull() ? QString() : value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        break;
    }
    if (field.isNumeric())
        return platform::formatFloat(QStringLiteral("#0.00"), data::variantToDouble(value));
    return platform::csvField(data::variantToString(value));
}

}  // namespace

QStringList exportRows(const data::Dataset &rows, const QStringList &fields, const QString &skuCode,
                       const QString &skuDescription)
{
    std::vector<const data::Field *> columns;
    // The order of the names sets the order of the columns, so the header line must be built from
    // the same list. The pointers refer to fields of rows, which must stay unchanged during the
    // loop.
    for (const QString &name : fields)
        columns.push_back(&rows.fieldByName(name));
    const QString item = platform::csvField(skuCode) + QLatin1Char(',') + platform::csvField(skuDescription) +
                         QLatin1Char(',');
    QStringList lines;
    for (int pos = 0; pos < rows.recordCount(); ++pos) {
        QString line = item;
        for (const data::Field *f : columns)
            line += exportValue(*f, rows.valueAtRecord(pos, f->index())) + QLatin1Char(',');
        lines << line;
    }
    return lines;
}

QByteArray exportText(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

}  // namespace enquiry
