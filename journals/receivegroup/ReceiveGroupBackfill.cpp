// The back-fill of receiving-line descriptions in one transaction.

#include "journals/receivegroup/ReceiveGroupBackfill.h"

#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

#include <utility>
#include <vector>

namespace journals {

bool mayBackfill(const session::UserRestriction &restriction, bool holdsRight)
{
    return holdsRight && !restriction.restricted();
}

bool mayBackfill()
{
    return mayBackfill(session::userRestriction(), session::UserHasAccess(QStringLiteral("RECJOU")));
}

BackfillResult backfillReceivingLines(data::Connection &stock, data::Dataset &items, const ReceiveGroupChoices &choices,
                                      const std::function<void(int, int)> &progress)
{
    // The lines are read once and each written by its key: a statement per
    // link code searched the period's receiving lines again every time.
    struct Key {
        QVariant id, seqno;
    };
    std::vector<std::pair<QString, std::vector<Key>>> linesByCode;
    {
        data::Dataset lines;
        lines.setConnection(&stock);
        lines.setSql(backfillLinesSql(choices));
        lines.open();
        for (lines.first(); !lines.eof(); lines.next()) {
            const QString code = lines.field(2).asString();
            if (linesByCode.empty() || linesByCode.back().first != code)
                linesByCode.emplace_back(code, std::vector<Key>{});
            linesByCode.back().second.push_back({lines.field(0).value(), lines.field(1).value()});
        }
    }
    BackfillResult result;
    result.linkCodes = int(linesByCode.size());
    if (linesByCode.empty())
        return result;
    // The item master is read for lines to fill alone: most periods have none.
    if (!items.isOpen())
        items.open();
    // An empty text is written as one, not as NULL (a null text binds NULL).
    auto text = [&items](const char *field) {
        const QString value = items.fieldByName(QLatin1String(field)).asString();
        return QVariant(value.isNull() ? QStringLiteral("") : value);
    };
    const QString update = backfillLineSql();
    data::WriteTransaction write(stock);
    for (const auto &[code, keys] : linesByCode) {
        if (!items.locate(QStringLiteral("M_LINKCODE"), code))
            continue;  // no item-master row: the lines stay as they are
        QVariantMap params{{QStringLiteral("desc"), text("M_DESC")},
                           {QStringLiteral("color"), text("M_COLOR")},
                           {QStringLiteral("size"), text("M_SIZE")},
                           {QStringLiteral("brand"), text("M_BRAND")},
                           {QStringLiteral("category"), text("M_CATEGORY")},
                           {QStringLiteral("department"), text("M_DEPARTMENT")},
                           {QStringLiteral("grp"), text("M_GROUP")}};
        for (const Key &key : keys) {
            params.insert(QStringLiteral("id"), key.id);
            params.insert(QStringLiteral("seqno"), key.seqno);
            stock.exec(update, params);
        }
        ++result.filled;
        if (progress)
            progress(result.filled, result.linkCodes);
    }
    write.commit();
    return result;
}

}  // namespace journals
