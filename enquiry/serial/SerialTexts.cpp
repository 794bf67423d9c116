// Names, state filter and query texts of the serial number enquiry.

#include "enquiry/serial/SerialTexts.h"

#include "platform/data/SqlText.h"

namespace enquiry::serial {

namespace {

// Turns stored codes into display names and composes the query texts of the serial number enquiry,
// without touching a dataset. The name functions share one table search. State names and state
// filters are parallel lists tied by index. Stores, items and serials passed in are joined as
// quoted literals, while the movement and serial texts leave the item as a parameter for their
// master row.
QString named(const QString &code, std::initializer_list<std::pair<const char *, const char *>> names)
{
    // Trimming lets a padded value such as "R " match; upper and lower case still differ.
    const QString c = code.trimmed();
    for (const auto &[k, v] : names) {
        if (c == QLatin1String(k))
            return QLatin1String(v);
    }
    return {};
}

}  // namespace

QString documentName(const QString &code)
{
    return named(code, {{"R", "Receiving"}, {"O", "Transfer"}, {"D", "Delivery"}, {"E", "Return Out"},
                        {"A", "Adjustment"}, {"T", "Stock Take"}});
}

QString serialStatusName(const QString &code)
{
    return named(code, {{"T", "Not Available"}, {"F", "Available"}, {"L", "Write Off"}});
}

QString documentStatusName(const QString &code)
{
    // The same letter means different things by column: T is "Trash" here, "Not Available" for a
    // serial and "Stock Take" for a document, so the three tables cannot be merged.
    return named(code, {{"P", "Post"}, {"H", "Hold"}, {"T", "Trash"}});
}

const QStringList &serialStates()
{
    // The order must match the filters below, and "Show All" must stay last, because the window
    // selects it as size - 1.
    static const QStringList states = {"Available", "Not Available", "Write Off", "Show All"};
    return states;
}

QString serialStateFilter(int index)
{
    static const QStringList filters = {"S_STATUS='F'", "S_STATUS='T'", "S_STATUS='L'", ""};
    // An index outside the list, such as -1 for no selection, gives an empty string and so acts
    // like "Show All".
    return filters.value(index);
}

QString movementSql(const QString &defaultStore)
{
    return QStringLiteral(" select s_store, s_plulinkid, s_avgcost, s_balance, s_lpdate, s_lpcost, s_lcdate, s_lsdate "
                          "from stk_movement  where  s_store=") +
           data::quotedStr(defaultStore) + QStringLiteral(" and s_plulinkid=:m_plulinkid");
}

QString serialsSql(const QString &store)
{
    return QStringLiteral("Select * From Stk_Movement_SN Where S_PluLinkID = :S_PLULINKID and S_Store = ") +
           data::quotedStr(store) + QStringLiteral(" Order By S_SN");
}

// The join needs item as well as S_ID: a document can have lines for several items, and S_ID alone
// would pair a serial with the lines of the others. The text ends before any Where, which
// ledgerSql adds.
const char *const LedgerDesignSql =
    "Select SN.S_ID, SN.S_PLULINKID, SN.S_SN, S.S_STORE, S.S_PLULINKID, S.S_REFNO, S.S_DOCUMENT, S.S_DATE,\r\n"
    "S.S_STORE_TO, S.S_REASON, S.S_AVGCOST, S.S_SUPPLIER, S.S_CUSTOMER, S.S_COST, S.S_PRICE, S.S_STATUS\r\n"
    "From Stk_SLedger_SN SN Inner Join Stk_SLedger S On S.S_ID=SN.S_ID and S.S_PluLinkID=SN.S_PluLinkID";

const char *const SalesDesignSql =
    "Select SD_DTLLINK, SD_DTLSEQNO, SD_PLULINKID, SD_STORE, SD_CTRNO, SD_TRANSNO, SD_SEQNO, SD_DATETIME,\r\n"
    "SD_CLOSEDATE, SD_OPERID, SD_SHIFT, SD_RCPTNO, SD_CUSTOMERID, SD_PRICELVL, SD_TYPE, SD_SN, SD_SN_EXPIRE,\r\n"
    "SD_PLUNO, SD_BARCODE, SD_ALU, SD_SHORTDESC, SD_STATUS, SD_QTY, SD_PROMOTERID, SD_SELLPRICE From POS_SUBDTL";

QString ledgerSql(const QString &design, const QString &pluLinkId, const QString &serial)
{
    // No Order By is added, so that the caller can still append a further condition or the order
    // itself.
    return design + QStringLiteral("\n\rWhere SN.S_PluLinkID=") + data::quotedStr(pluLinkId) +
           QStringLiteral("\n\rAnd   SN.S_SN=") + data::quotedStr(serial);
}

QString salesSql(const QString &design, const QString &pluLinkId, const QString &store)
{
    return design + QStringLiteral("\n\rWhere SD_PluLinkID=") + data::quotedStr(pluLinkId) +
           QStringLiteral("\n\rAnd SD_Store=") + data::quotedStr(store) + QStringLiteral("\n\rAnd SD_SN <> ''");
}

}  // namespace enquiry::serial
