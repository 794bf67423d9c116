// Tells a statement refused for an over-long or ill-typed value from the other failures.

#include "platform/data/DatabaseError.h"

#include <QSqlError>
#include <QStringList>

namespace data {

ValueRefused::ValueRefused(QString databaseText, QString statement)
    : DatabaseError("A value entered is too long, or is not a valid number or date."),
      m_databaseText(std::move(databaseText)), m_statement(std::move(statement))
{
}

bool isValueRefusal(const QString &databaseText)
{
    // Firebird's words for a literal that cannot be compared or converted.
    static const QStringList refusals = {
        QStringLiteral("key size exceeds implementation restriction"),
        QStringLiteral("exceeds the maximum length of"),  // "String literal with N characters ..."
        QStringLiteral("conversion error from string"),
        QStringLiteral("string right truncation"),
        QStringLiteral("numeric value is out of range"),  // not a zero divisor: that is no typed value
        QStringLiteral("value exceeds the range for valid"),  // dates and timestamps
    };
    for (const QString &r : refusals)
        if (databaseText.contains(r, Qt::CaseInsensitive))
            return true;
    return false;
}

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

void raiseStatementError(const QString &databaseText, const QString &statement)
{
    if (isValueRefusal(databaseText))
        throw ValueRefused(databaseText, statement);
    raiseDatabaseError(databaseText + QStringLiteral("\n") + statement);
}

QString errorWithStatement(const DatabaseError &error, const QString &separator, const QString &statement)
{
    const QString text = QString::fromUtf8(error.what());
    return dynamic_cast<const ValueRefused *>(&error) ? text : text + separator + statement;
}

}  // namespace data
