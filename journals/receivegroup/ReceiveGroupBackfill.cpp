// The back-fill of receiving-line descriptions in one transaction.

#include "journals/receivegroup/ReceiveGroupBackfill.h"

#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace journals {

bool mayBackfill(const app::CurrentUser &user, const app::UserRestriction &restriction, bool holdsRight)
{
    const bool linkRestricted = user.UserLinkType != 0 && !restriction.LinkCodeList.isEmpty();
    return holdsRight && !user.isSupplierLogin() && !linkRestricted;
}

bool mayBackfill()
{
    return mayBackfill(app::currentUser(), app::userRestriction(), app::UserHasAccess(QStringLiteral("RECJOU")));
}

BackfillResult backfillReceivingLines(data::Connection &stock, data::Dataset &items, const ReceiveGroupChoices &choices,
                                      const std::function<void(int, int)> &progress)
{
    QStringList linkCodes;
    {
        data::Dataset codes;
        codes.setConnection(&stock);
        codes.setSql(backfillLinkCodesSql(choices));
        codes.open();
        for (codes.first(); !codes.eof(); codes.next())
            linkCodes << codes.field(0).asString();
    }
    BackfillResult result;
    result.linkCodes = int(linkCodes.size());
    if (linkCodes.isEmpty())
        return result;
    auto text = [&items](const char *field) { return items.fieldByName(QLatin1String(field)).asString(); };
    data::WriteTransaction write(stock);
    for (const QString &code : linkCodes) {
        if (!items.locate(QStringLiteral("M_LINKCODE"), code))
            continue;  // no item-master row: the lines stay as they are
        const ReceiveGroupItem item{text("M_DESC"),     text("M_COLOR"),      text("M_SIZE"), text("M_BRAND"),
                                    text("M_CATEGORY"), text("M_DEPARTMENT"), text("M_GROUP")};
        stock.exec(backfillSql(choices, code, item));
        ++result.filled;
        if (progress)
            progress(result.filled, result.linkCodes);
    }
    write.commit();
    return result;
}

}  // namespace journals
