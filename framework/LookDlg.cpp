// The lookup dialog component: runs the search window and keeps the chosen row.

#include "framework/LookDlg.h"

#include "platform/core/Messages.h"
#include "platform/data/DatabaseError.h"

#include <memory>

namespace framework {

// Runs the search window over a dataset and keeps a copy of the row the user accepts.
// ShowLookupDialog opens the dataset if needed, runs the window modally, copies the row and only
// then resets a query, because the reset closes it. The copy holds names and values at matching
// positions, so callers can still read it once the dataset has moved on or closed.
QVariant LookupResult::fieldValue(const QString &fieldName) const
{
    if (Values.isEmpty())
        return {};
    const qsizetype i = FieldNames.indexOf(fieldName.toUpper());
    return i < 0 || i >= Values.size() ? QVariant() : Values.at(i);
}

namespace {

// Both lists are refilled in one loop, which keeps position i of one belonging to position i of
// the other. Names are upper-cased because fieldValue searches for the upper-cased name.
void keepCurrentRow(const data::Dataset &dataset, LookupResult &result)
{
    result.FieldNames.clear();
    result.Values.clear();
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        const data::Field &f = dataset.field(i);
        result.FieldNames.append(f.fieldName().toUpper());
        result.Values.append(f.value());
    }
}

// A query gets its base SQL and open state back and stands on the kept row;
// any other dataset stays on the row the user left it on.
void restoreQuery(data::Dataset &dataset, const QString &baseSql, bool wasOpen, const LookupResult &result)
{
    dataset.close();
    dataset.setSql(baseSql);
    // A query that was closed before the lookup stays closed, now with its base SQL.
    if (!wasOpen)
        return;
    try {
        dataset.open();
    } catch (const data::DatabaseError &e) {
        showDatabaseError(e);
        return;
    }
    // After a cancel, result still holds an earlier choice, if there was one, and the query
    // returns to that row.
    if (!result.Values.isEmpty())
        LocateByFieldList(dataset, result.FieldNames.join(QLatin1Char(',')), result.Values,
                          data::LocateOption::CaseInsensitive | data::LocateOption::PartialKey);
}

}  // namespace

bool ShowLookupDialog(const LookupSettings &settings, LookupResult &result)
{
    data::Dataset *dataset = settings.LookupTable;
    if (!dataset)
        return false;
    const bool wasOpen = dataset->isOpen();
    try {
        if (!wasOpen)
            dataset->open();
    } catch (const data::DatabaseError &e) {
        showDatabaseError(e);
        return false;
    }
    if (dataset->isEmpty()) {
        platform::Messages::information(QStringLiteral("No Record Found !"));
        return false;
    }

    auto form = std::make_unique<TfrmLookupDlg>(settings, dataset);
    form->prepareShow();
    const bool chosen = platform::Modal::exec(form.get()) == QDialog::Accepted && form->dataset();
    if (chosen)
        keepCurrentRow(*dataset, result);
    // Done after a cancel as well, since searching in the window has replaced the SQL either way.
    if (form->dataset() && form->isQuery())
        restoreQuery(*dataset, form->baseSql(), wasOpen, result);
    return chosen;
}

void LookupProperties::setSetupIni(const QString &id, bool write, const QString &path)
{
    store(m_settings.SetupIniID, id);
    store(m_settings.SetupIniWrite, write);
    store(m_settings.SetupIniPath, path);
}

TLookupDialog::TLookupDialog(QObject *owner) : QObject(owner) {}

bool TLookupDialog::Execute()
{
    // ShowLookupDialog returns false silently without a table, so the message has to come from
    // here.
    if (!LookupTable()) {
        platform::Messages::error(QStringLiteral("No lookup table specified !"));
        return false;
    }
    return ShowLookupDialog(m_settings, m_result);
}

}  // namespace framework
