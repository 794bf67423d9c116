#pragma once

// Restrictions made as login makes them, for the tests of what families paste from them.

#include "session/CurrentUser.h"

inline app::UserRestriction supplierRestriction(const QString &code, const QStringList &items = {})
{
    app::CurrentUser u;
    u.UserCode = code;
    u.GroupIsSupplier = "T";
    return app::BuildUserRestriction(u, {}, items);
}

inline app::UserRestriction linkRestriction(int linkType, const QStringList &codes, const QString &user = "U1")
{
    app::CurrentUser u;
    u.UserCode = user;
    u.UserLinkType = linkType;
    return app::BuildUserRestriction(u, codes, {});
}
