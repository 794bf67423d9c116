#pragma once

// The texts a filter builds from its parts: the criteria printed under a
// report and the client-side filter of the Extract-then-filter families.

#include <QString>
#include <QStringList>

namespace framework::filter {

// "Filter Criteria :-" and the lines, joined by "\r\n"; empty without lines.
QString criteriaText(const QStringList &lines);

// Terms joined by " and " + "\r\n", empty terms left out. Builds the SQL
// WHERE terms of the journals and the client filters alike.
class TermList {
public:
    TermList &add(const QString &term);
    TermList &add(const QStringList &terms);
    bool isEmpty() const { return m_terms.isEmpty(); }
    const QStringList &terms() const { return m_terms; }
    QString text() const;

private:
    QStringList m_terms;
};

}  // namespace framework::filter
