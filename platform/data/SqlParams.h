#pragma once

// Named parameters (":name") in SQL text, turned into positional ones.

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {

struct PositionalSql {
    QString text;       // the text with every parameter replaced by "?"
    QStringList names;  // parameter name of each "?", in order (a name may repeat)
};

// Quoted texts, quoted identifiers and comments are left alone; "::" and a
// colon not followed by a name letter stay as written.
PositionalSql toPositional(const QString &sql);

// The distinct parameter names of the text, in order of first use.
QStringList parameterNames(const QString &sql);

// Prepares `query` with the text and binds each parameter from `value`
// (name matched case-insensitively by the caller). Returns false with the
// query's error set when preparation fails.
template <typename ValueOf>
bool prepareAndBind(QSqlQuery &query, const PositionalSql &sql, ValueOf value)
{
    if (!query.prepare(sql.text))
        return false;
    for (int i = 0; i < sql.names.size(); ++i)
        query.bindValue(i, value(sql.names.at(i)));
    return true;
}

}  // namespace data
