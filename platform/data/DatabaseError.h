#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// Raised by the data layer for a missing alias, an unreachable or busy
// database, a failing statement or a wrong field name; what() is the message
// to show the user. It never holds a password.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void raiseDatabaseError(const QString &message)
{
    throw DatabaseError(message.toStdString());
}

}  // namespace data
