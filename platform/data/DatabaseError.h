#pragma once

// The errors of the data layer, with messages fit to show the user.

#include <QString>
#include <stdexcept>

class QSqlError;

namespace data {

// Raised by the data layer for a missing alias, an unreachable or busy
// database, a failing statement or a wrong field name; what() is the message
// to show the user. It never holds a password.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement the database refused for a value in it: a text longer than a
// key or a literal may be, a number out of range, a text that is no number or
// date. The value is what the user typed, so what() is a plain sentence; the
// statement and the database's words are kept apart, never shown.
class ValueRefused : public DatabaseError {
public:
    ValueRefused(QString databaseText, QString statement);
    const QString &databaseText() const { return m_databaseText; }
    const QString &statement() const { return m_statement; }

private:
    QString m_databaseText;
    QString m_statement;
};

// True when the database's error text says a value in the statement did not fit.
bool isValueRefusal(const QString &databaseText);

[[noreturn]] inline void raiseDatabaseError(const QString &message)
{
    throw DatabaseError(message.toStdString());
}

// The text of a failed extraction: the error and the statement after the
// separator, or the error alone when a typed value was refused.
QString errorWithStatement(const DatabaseError &error, const QString &separator, const QString &statement);

// What the database said of a failure, or the driver's text when it said nothing.
QString errorText(const QSqlError &error);

// The error of a failed statement: ValueRefused for a value that did not fit,
// otherwise the database's text followed by the statement.
[[noreturn]] void raiseStatementError(const QString &databaseText, const QString &statement);

}  // namespace data
