// Store choice texts shared by every filter.

#include "framework/filter/StoreScope.h"

#include "platform/data/SqlText.h"

namespace framework::filter {

// Turns one StoreChoice into the texts a filter needs: captions for reports, a Where term, a
// row-presence query and an error message. Where a range has its own form it is tested before the
// scope, and All breaks out of each switch to the result after it. For a region the caller runs
// regionStoresSql, puts the codes in regionStores and checks storeChoiceError before asking for a
// term, because the term is built from that list and not from the region's code.
QString storeCaption(const StoreChoice &choice, const QString &description)
{
    if (choice.range)
        return choice.code + QStringLiteral(" to ") + choice.codeTo;
    switch (choice.scope) {
    case StoreScope::All:
        break;
    case StoreScope::Store:
        return choice.code + QStringLiteral(" (") + description + u')';
    case StoreScope::Region:
        return QStringLiteral("All Store In ") + choice.code + QStringLiteral(" (") + description + u')';
    }
    return QStringLiteral("All Store");
}

StoreBoxLayout standardStoreBox(const QList<StoreOption> &offered, StoreOption ticked)
{
    const StoreBoxItem all[] = {
        {StoreOption::All, QStringLiteral("RadioButton1"), QStringLiteral("All Store")},
        {StoreOption::Store, QStringLiteral("RadioButton2"), QStringLiteral("Select By Store"),
         QStringLiteral("wwDBLookupCombo17")},
        {StoreOption::Region, QStringLiteral("RadioButton3"), QStringLiteral("Select By Region"),
         QStringLiteral("wwDBLookupCombo18")}};
    StoreBoxLayout layout;
    layout.ticked = ticked;
    // The table sets the order, not the caller: offered as Region, All still gives All first. An
    // option that is not in the table, such as Range, adds nothing.
    for (const StoreBoxItem &i : all)
        if (offered.contains(i.option))
            layout.items << i;
    return layout;
}

QString storeCodeCaption(const StoreChoice &choice)
{
    switch (choice.scope) {
    case StoreScope::Store: return QStringLiteral("Store : ") + choice.code;
    case StoreScope::Region: return QStringLiteral("Region : ") + choice.code;
    case StoreScope::All: break;
    }
    return QStringLiteral("Store : All Store");
}

QString regionStoresSql(const QString &region)
{
    return QStringLiteral("Select M_Code From Mas_Store Where M_Region = ") + data::quotedStr(region) +
           QStringLiteral("\r\nOrder By M_Code");
}

QString storeChoiceError(const StoreChoice &choice)
{
    if (choice.scope == StoreScope::Region && choice.regionStores.isEmpty())
        return QStringLiteral("No Store Specified !\r\nPlease select at least one store.");
    return {};
}

QString storeTerm(const QString &column, const StoreChoice &choice)
{
    if (choice.range)
        return u'(' + column + QStringLiteral(" >= ") + data::quotedStr(choice.code) + QStringLiteral(" and ") +
               column + QStringLiteral(" <= ") + data::quotedStr(choice.codeTo) + u')';
    switch (choice.scope) {
    case StoreScope::All:
        break;
    case StoreScope::Store:
        return u'(' + column + QStringLiteral(" = ") + data::quotedStr(choice.code) + u')';
    case StoreScope::Region: {
        // This result is the same as the one for All, so a caller that skipped storeChoiceError
        // would query every store instead of none.
        if (choice.regionStores.isEmpty())
            return {};
        QStringList quoted;
        for (const QString &store : choice.regionStores)
            quoted << data::quotedStr(store);
        return u'(' + column + QStringLiteral(" In (") + quoted.join(u',') + QStringLiteral("))");
    }
    }
    return {};
}

QString storePresenceSql(const QString &table, const StoreChoice &choice, const QString &column)
{
    const QString term = storeTerm(column, choice);
    QString sql = QStringLiteral("Select First 1 ") + column + QStringLiteral(" From ") + table;
    // The Where goes together with the term; for all stores the statement has to end at the table
    // name.
    return term.isEmpty() ? sql : sql + QStringLiteral(" Where ") + term;
}

}  // namespace framework::filter
