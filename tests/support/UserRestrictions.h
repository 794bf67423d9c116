#pragma once

// Restrictions made as login makes them, for the tests of what families paste from them.

#include "session/CurrentUser.h"

inline session::UserRestriction supplierRestriction(const QString &code, const QStringList &items = {})
{
    session::CurrentUser u;
    u.UserCode = code;
    u.GroupIsSupplier = "T";
    return session::BuildUserRestriction(u, {}, items);
}

inline session::UserRestriction linkRestriction(int linkType, const QStringList &codes, const QString &user = "U1")
{
    session::CurrentUser u;
    u.UserCode = user;
    u.UserLinkType = linkType;
    return session::BuildUserRestriction(u, codes, {});
}
