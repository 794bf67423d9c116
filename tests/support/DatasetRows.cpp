// Reads a dataset's rows into plain lists for a test to compare.
#include "DatasetRows.h"

namespace testing_support {

QList<QStringList> rows(data::Dataset &d, const QStringList &fields)
{
    QList<QStringList> out;
    for (d.first(); !d.eof(); d.next()) {
        QStringList values;
        for (const QString &f : fields)
            values << d.fieldByName(f).asString().trimmed();
        out << values;
    }
    return out;
}

QStringList column(data::Dataset &d, const QString &field)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(field).asString().trimmed();
    return out;
}

}  // namespace testing_support
