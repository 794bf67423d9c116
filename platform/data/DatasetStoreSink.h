#pragma once

// Moves a result's values into a Dataset's value store as its rows come (the
// local engine's results and in-memory rows); private to the dataset's sources.

#include "platform/data/Dataset.h"

#include <vector>

namespace data {

inline std::vector<QMetaType::Type> columnTypes(const QList<Column> &columns)
{
    std::vector<QMetaType::Type> types;
    for (const Column &c : columns)
        types.push_back(c.type);
    return types;
}

// CHAR columns of a result (the local engine marks them) are held right-trimmed.
class Dataset::StoreSink : public localsql::RowSink {
public:
    void begin(const QList<Column> &columns) override
    {
        this->columns = columns;
        trim.clear();
        for (const Column &c : columns)
            trim.push_back(c.fixedChar && c.type == QMetaType::QString);
        values.reset(columnTypes(columns), true);
        rows = 0;
    }
    // A text that repeats in its column is held once, as readRows() holds it.
    void row(QVariant *row) override
    {
        for (size_t c = 0; c < trim.size(); ++c)
            value(int(c), std::move(row[c]));
        ++rows;
    }
    // The store's columns are apart: each may be filled from a thread of its own.
    bool takesColumns() const override { return true; }
    void expectRows(qsizetype count) override { rows = int(count); }
    void value(int c, QVariant &&value) override
    {
        if (values.appendShared(c, value, trim[size_t(c)]))
            return;
        if (trim[size_t(c)])
            trimRight(value);
        values.append(c, std::move(value));
    }

    QList<Column> columns;
    std::vector<bool> trim;
    ValueStore values;
    int rows = 0;

private:
    static void trimRight(QVariant &v)
    {
        // data() would clear the null flag: a NULL stays NULL.
        if (v.isNull() || v.typeId() != QMetaType::QString)
            return;
        QString &s = *static_cast<QString *>(v.data());
        qsizetype n = s.size();
        if (n == 0 || s.at(n - 1) != QLatin1Char(' '))
            return;
        while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
            --n;
        s.truncate(n);
    }
};

}  // namespace data
