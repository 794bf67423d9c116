// Criteria and term-list texts.

#include "framework/filter/FilterTexts.h"

namespace framework::filter {

// The empty check keeps a report without criteria from printing a bare heading.
QString criteriaText(const QStringList &lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("Filter Criteria :-\r\n") + lines.join(QStringLiteral("\r\n"));
}

TermList &TermList::add(const QString &term)
{
    // An empty term would leave a dangling " and " in text(). With it skipped, "(a)", "" and "(b)"
    // give "(a) and \r\n(b)".
    if (!term.isEmpty())
        m_terms << term;
    return *this;
}

TermList &TermList::add(const QStringList &terms)
{
    for (const QString &t : terms)
        add(t);
    return *this;
}

QString TermList::text() const
{
    return m_terms.join(QStringLiteral(" and \r\n"));
}

}  // namespace framework::filter
