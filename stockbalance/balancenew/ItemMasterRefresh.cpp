// The item-master copy refresh: batches of UPDATE OR INSERT, then the removals.

#include "stockbalance/balancenew/ItemMasterRefresh.h"

#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <QSet>

namespace stockbalance {

namespace {

// Turns one field value into an SQL literal. Null is tested first, because toString on a null
// gives an empty text and the copy would then hold '' where the item master holds NULL.
QString valueText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits keep a short decimal as it reads: 0.1 becomes '0.1', where
        // seventeen digits would give '0.10000000000000001'.
        return data::quotedStr(QString::number(v.toDouble(), 'g', 15));
    default: return data::quotedStr(v.toString());
    }
}

// The database's own words, without the statement the error repeats.
QString messageOf(const data::DatabaseError &e, const QString &sql)
{
    QString text = QString::fromUtf8(e.what());
    // The text is cut only when the statement stands at its very end; otherwise the message stays
    // whole.
    if (text.endsWith(sql))
        text.chop(sql.size());
    return text.trimmed();
}

// Both sides of the removal step are read through here as text, so their keys are compared in the
// same form.
QStringList linkIds(data::Connection &c, const QString &sql)
{
    data::Dataset d;
    d.setConnection(&c);
    d.setSql(sql);
    d.open();
    QStringList out;
    for (d.first(); !d.eof(); d.next())
        out << d.field(0).asString();
    return out;
}

}  // namespace

// The order matters: refreshItemCopy selects by this list and reads the fields by position, and
// itemCopyUpsertSql writes the same list beside the values.
QStringList itemCopyColumns()
{
    // The refresh of old wrote the first seventeen; the report without the
    // item master also reads pack, default supplier, order quantity and
    // normal level, and the matrix position.
    return {"M_PLUCODE", "M_SHORTDESC", "M_DESC",   "M_ODESC",  "M_BARCODE",   "M_LINKCODE",
            "M_ALU",     "M_UNITCOST",  "M_ACTIVE", "M_TYPE",   "M_GROUP",     "M_DEPARTMENT",
            "M_BRAND",   "M_CATEGORY",  "M_PLULINKID", "M_COLOR", "M_SIZE",    "M_STOCKPACK",
            "M_DEFAULT_SUPPLIER", "M_ORDQTY", "M_NORMLEVL", "M_CS_ROW", "M_CS_COL"};
}

QString itemCopyUpsertSql(const QStringList &columns, const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &v : values)
        texts << valueText(v);
    // There is no MATCHING clause, so Firebird finds the row to update by the table's primary key.
    return QStringLiteral("UPDATE OR INSERT INTO MAS_STOCK (") + columns.join(u',') + QStringLiteral(") values (") +
           texts.join(u',') + u')';
}

bool mayRefreshItemCopy(const session::UserRestriction &restriction, bool holdsRight)
{
    return holdsRight && !restriction.restricted();
}

bool mayRefreshItemCopy()
{
    return mayRefreshItemCopy(session::userRestriction(), session::UserHasAccess(QStringLiteral("BALANN")));
}

bool itemCopyTableExists(data::Connection &stock)
{
    data::Dataset d;
    d.setConnection(&stock);
    // A null view_blr leaves out views, and the flag test leaves out system tables. Firebird
    // stores unquoted names in upper case, hence the spelling of the literal.
    d.setSql(QStringLiteral("select rdb$relation_name from rdb$relations where rdb$view_blr is null and "
                            "rdb$relation_name='MAS_STOCK' and (rdb$system_flag is null or rdb$system_flag = 0)"));
    d.open();
    return !d.isEmpty();
}

// Works in two passes: changed rows are upserted in batches, then the keys of both tables are
// compared to find the rows to delete. The second pass is needed because a deleted item has no
// M_UPDATE left to select it by.
ItemRefreshResult refreshItemCopy(data::Connection &items, data::Connection &stock, const QDate &since,
                                  const ItemRefreshHooks &hooks)
{
    const auto log = [&hooks](const QString &line) {
        if (hooks.log)
            hooks.log(line);
    };
    if (!itemCopyTableExists(stock))
        throw data::DatabaseError("The stock database has no table MAS_STOCK: the item master copy cannot be refreshed.");
    const QStringList columns = itemCopyColumns();
    data::Dataset changed;
    changed.setConnection(&items);
    changed.setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(" FROM MAS_STOCK WHERE M_UPDATE>=") + data::sqlDate(since));
    changed.open();

    ItemRefreshResult result;
    result.changed = changed.recordCount();
    // A batch size of zero would leave both the row loop and the removal loop standing still, so
    // the least is 1.
    const int batch = qMax(1, hooks.batchSize);
    int done = 0;
    changed.first();
    while (!changed.eof() && !result.interrupted) {
        data::WriteTransaction write(stock);
        int written = 0;
        for (int n = 0; n < batch && !changed.eof(); ++n, changed.next()) {
            QVariantList values;
            for (int i = 0; i < columns.size(); ++i)
                values << changed.field(i).value();
            const QString sql = itemCopyUpsertSql(columns, values);
            log(sql);
            try {
                // A refused statement is undone on its own; the batch goes on.
                stock.exec(sql);
                ++written;
            } catch (const data::DatabaseError &e) {
                ++result.failed;
                log(messageOf(e, sql));
            }
            // Refused rows count as done too: with 450 changed rows and 3 refused, a full run ends
            // with done at 450 and written at 447.
            ++done;
            if (hooks.progress && !hooks.progress(done, result.changed)) {
                result.interrupted = true;
                // The break skips the loop's own step, so the cursor is moved here past the row
                // already handled.
                changed.next();
                break;
            }
        }
        write.commit();
        // Added after the commit, so the total holds committed rows alone.
        result.written += written;
    }
    if (result.interrupted)
        return result;

    // Items deleted from the item master leave the copy too.
    const QStringList master = linkIds(items, QStringLiteral("SELECT M_PLULINKID FROM MAS_STOCK"));
    const QSet<QString> present(master.begin(), master.end());
    QStringList gone;
    for (const QString &id : linkIds(stock, QStringLiteral("SELECT M_PLULINKID FROM MAS_STOCK")))
        if (!present.contains(id))
            gone << id;
    for (qsizetype at = 0; at < gone.size(); at += batch) {
        data::WriteTransaction write(stock);
        for (const QString &id : gone.mid(at, batch)) {
            const QString sql = QStringLiteral("DELETE FROM MAS_STOCK WHERE M_PLULINKID=") + data::quotedStr(id);
            log(sql);
            stock.exec(sql);
        }
        write.commit();
        // The last batch may be short: 450 keys in batches of 200 add 200, 200 and 50.
        result.removed += int(qMin<qsizetype>(batch, gone.size() - at));
    }
    return result;
}

}  // namespace stockbalance
