// The sales person report's filter: period and sort, Extract into the work table, the report.

#include "sales/salesperson/dlg_SpSaleSchemaFilter.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "sales/salesperson/dm_SpSaleSchema.h"
#include "platform/core/DateFormat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace sales::salesperson {

using namespace framework::filter;

namespace {

// Lets the user choose a month, a sort order and stores, and extracts the sales into a work table
// the report prints from. The constructor adds the controls, presets the upper range ends and
// creates the table. extractChoices reads the controls, empties the table, gets the rows from
// readRows, fills the table and loads it into QueryPdoxtblR, the dataset spReport passes on.
// filterTexts turns the ranges into a filter over those loaded rows. The range numbers here must
// follow the order of the ranges in spDefinition.
enum { GroupRange, PersonRange };


// Plain pointers to the new controls; their Qt parents own them, so dropping this struct deletes
// nothing.
struct PeriodAndSort {
    QComboBox *month = nullptr, *year = nullptr;
    QButtonGroup *sort = nullptr;
};

// The box must already have a layout, since both group boxes are added to it. The controls get
// their ids and initial choices here, and month(), year() and sort() read them back.
PeriodAndSort addPeriodAndSort(QWidget *box)
{
    auto *period = new QGroupBox(QStringLiteral("Sales Period"), box);
    period->setObjectName(QStringLiteral("GroupBoxPeriod"));
    auto *row = new QHBoxLayout(period);
    auto *month = new QComboBox(period);
    month->setObjectName(QStringLiteral("cbMonth"));
    month->addItems({"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"});
    const QDate today = platform::today();
    // The names stand in calendar order, so the index is the month less one; month() adds it back.
    month->setCurrentIndex(today.month() - 1);
    auto *year = new QComboBox(period);
    year->setObjectName(QStringLiteral("cbYear"));
    // Eleven years are listed, five on each side of today. In 2024 they run from 2019 to 2029, and
    // index 5 below is 2024; a different starting year needs a different index.
    for (int y = today.year() - 5; y <= today.year() + 5; ++y)
        year->addItem(QString::number(y));
    year->setCurrentIndex(5);
    row->addWidget(month);
    row->addWidget(year);
    box->layout()->addWidget(period);

    auto *sortBox = new QGroupBox(QStringLiteral("Sort Order by"), box);
    sortBox->setObjectName(QStringLiteral("GroupBoxSort"));
    auto *sortRow = new QHBoxLayout(sortBox);
    auto *group = new QButtonGroup(sortBox);
    group->setObjectName(QStringLiteral("rgSort"));
    const char *sorts[] = {"Sp Code", "Description"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QLatin1String(sorts[i]), sortBox);
        b->setObjectName(i == 0 ? QStringLiteral("rbSortCode") : QStringLiteral("rbSortDesc"));
        // The button's id is its place in the list, and sort() takes id 1 as Description.
        group->addButton(b, i);
        sortRow->addWidget(b);
    }
    group->button(0)->setChecked(true);
    box->layout()->addWidget(sortBox);
    return {month, year, group};
}

ExtractFilterDefinition spDefinition(TdmSpSaleSchema &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgSpSaleSchemaFilter");
    d.caption = QLatin1String(SpSaleSchemaTitle) + QStringLiteral(" Filter");
    d.lists = {m.QueryStore, m.tblRegion, m.qryRegionStores};
    const auto range = [](const char *label, const char *from, const char *to, const char *column,
                          data::Dataset *list) {
        // The last two texts of the pair stay empty because the error and criteria wording comes
        // from spFilterTexts, which has its own pairs on the same columns.
        return ExtractRange{QLatin1String(label), QLatin1String(from), QLatin1String(to),
                            {RangeKind::Code, QLatin1String(column), QLatin1String(column), {}, {}},
                            list};
    };
    d.ranges = {range("Sp Group", "cbGroupFrom", "cbGroupTo", "S_SP_GROUP", m.QueryUserGroup),
                range("Sales Person", "cbPersonFrom", "cbPersonTo", "S_SP_CODE", m.QueryUser)};
    d.criteriaAlways = true;
    return d;
}

// Moves the list's cursor to its last record and leaves it there; readRows is not affected because
// it reads by record number. An empty list gives an empty text.
QString lastCode(data::Dataset &list)
{
    list.last();
    return list.isEmpty() ? QString() : list.fieldByName(QStringLiteral("M_CODE")).asString();
}

QDialog *spReport(TdmSpSaleSchema &m, const SpSalesChoices &, const ReportInputs &in)
{
    const framework::analysis::AnalysisReportRow row{QStringLiteral("SpSaleSchema"), QLatin1String(SpSaleSchemaTitle),
                                                     QStringLiteral("Sp Sales Schema"),
                                                     framework::TemplateFolder::Misc, {}, {}};
    framework::analysis::AnalysisReportData data;
    data.dataset = m.QueryPdoxtblR;
    // The handlers capture the inputs by value, so they can still run after spReport has returned
    // and its reference is gone.
    data.calcHandlers = {{QStringLiteral("ppMemoStoreCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppDateRangeCalc"), [in] { return in.captions.period; }},
                         {QStringLiteral("ppMemoSortCalc"), [in] { return in.captions.sort; }}};
    data.criteria = [in] { return in.criteria; };
    return framework::analysis::createAnalysisReport(row, data);
}

}  // namespace

TdlgSpSaleSchemaFilter::TdlgSpSaleSchemaFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmSpSaleSchema>(), spReport, spDefinition, parent)
{
    const PeriodAndSort choices = addPeriodAndSort(choicesBox());
    cbMonth = choices.month;
    cbYear = choices.year;
    rgSort = choices.sort;
    // The module's constructor has already opened both lists, so their last codes can be read
    // here. Only the upper ends are preset.
    setRangeControlText(ranges()->to(GroupRange), lastCode(*module().QueryUserGroup));
    setRangeControlText(ranges()->to(PersonRange), lastCode(*module().QueryUser));
    // The folder depends on the current user's code, so the user must be known before the dialog
    // is created.
    m_table = std::make_unique<data::WorkTable>(
        spSchemaWorkFolder(session::appSettings().AppDir, session::currentUser().UserCode),
        QLatin1String(SpSchemaTableFile), spSchemaLayout());
}

TdlgSpSaleSchemaFilter::~TdlgSpSaleSchemaFilter() = default;


int TdlgSpSaleSchemaFilter::month() const { return cbMonth->currentIndex() + 1; }
int TdlgSpSaleSchemaFilter::year() const { return cbYear->currentText().toInt(); }
SpSort TdlgSpSaleSchemaFilter::sort() const { return rgSort->checkedId() == 1 ? SpSort::Description : SpSort::Code; }

// A region keeps the box's caption (with its description).
QString TdlgSpSaleSchemaFilter::storeCaption(const StoreChoice &choice, const QString &shown) const
{
    return choice.scope == StoreScope::Region ? shown : storeCodeCaption(choice);
}

FilterTexts TdlgSpSaleSchemaFilter::filterTexts() const
{
    // value() returns a default range for an index that isn't there, which reads as empty ends
    // rather than failing.
    const QList<RangeValue> v = ranges()->values();
    return spFilterTexts(cbFilter->isChecked(),
                         {v.value(GroupRange).from.toString(), v.value(GroupRange).to.toString(),
                          v.value(PersonRange).from.toString(), v.value(PersonRange).to.toString()});
}

// One query for the sales, one for the brackets; the users and groups are the
// lists read at creation. The rows go to the work table in one transaction.
QList<SpSchemaRow> TdlgSpSaleSchemaFilter::readRows(const SpSalesChoices &choices)
{
    TdmSpSaleSchema &m = module();
    // The statement depends on the choices, so the query is closed and given new text on each
    // extraction.
    m.QuerySales->close();
    m.QuerySales->setSql(spSalesSql(choices));
    m.QuerySales->open();
    QList<QPair<QString, double>> sales;
    const int promoter = m.QuerySales->fieldByName(QStringLiteral("SDTL_PROMOTERID")).index();
    const int net = m.QuerySales->fieldByName(QStringLiteral("SDTL_NETPRICE")).index();
    // Codes are trimmed here and in the lists below, because the lookups need exact matches: "A01
    // " from one table must find "A01" from another. A null promoter becomes the empty code.
    for (int i = 0, n = m.QuerySales->recordCount(); i < n; ++i)
        sales.append({m.QuerySales->valueAtRecord(i, promoter).toString().trimmed(),
                      m.QuerySales->valueAtRecord(i, net).toDouble()});
    m.QuerySales->close();

    // Reopening the query picks up brackets changed since the last extraction, even while the
    // dialog stays open.
    m.QuerySpSchema->close();
    m.QuerySpSchema->open();
    QList<CommissionBracket> brackets;
    const auto column = [&m](const char *name) { return m.QuerySpSchema->fieldByName(QLatin1String(name)).index(); };
    const int schema = column("M_SCHEMA_CODE"), id = column("M_ID"), from = column("M_SALES_FROM"),
              to = column("M_SALES_TO"), pct = column("M_COMMISSION");
    for (int i = 0, n = m.QuerySpSchema->recordCount(); i < n; ++i) {
        const auto at = [&](int c) { return m.QuerySpSchema->valueAtRecord(i, c); };
        brackets.append({at(schema).toString().trimmed(), at(id).toInt(), at(from).toDouble(), at(to).toDouble(),
                         at(pct).toDouble()});
    }
    m.QuerySpSchema->close();

    QHash<QString, SpPerson> people;
    const data::Dataset &users = *m.QueryUser;
    const auto userColumn = [&users](const char *name) { return users.fieldByName(QLatin1String(name)).index(); };
    const int code = userColumn("M_CODE"), desc = userColumn("M_DESC"), group = userColumn("M_USERGROUP"),
              userSchema = userColumn("M_SCHEMA_CODE");
    // insert replaces an existing entry, so if two codes are equal after trimming, the later
    // record wins. Names are kept as read, since nothing is looked up by them.
    for (int i = 0, n = users.recordCount(); i < n; ++i)
        people.insert(users.valueAtRecord(i, code).toString().trimmed(),
                      {users.valueAtRecord(i, desc).toString(), users.valueAtRecord(i, group).toString().trimmed(),
                       users.valueAtRecord(i, userSchema).toString().trimmed()});
    QHash<QString, QString> groupNames;
    const data::Dataset &groups = *m.QueryUserGroup;
    const int groupCode = groups.fieldByName(QStringLiteral("M_CODE")).index();
    const int groupDesc = groups.fieldByName(QStringLiteral("M_DESC")).index();
    for (int i = 0, n = groups.recordCount(); i < n; ++i)
        groupNames.insert(groups.valueAtRecord(i, groupCode).toString().trimmed(),
                          groups.valueAtRecord(i, groupDesc).toString());
    return spSchemaRows(sales, people, groupNames, brackets, choices.sortOrder);
}

ExtractionOf<SpSalesChoices> TdlgSpSaleSchemaFilter::extractChoices(const ExtractChoices &c)
{
    SpSalesChoices choices;
    choices.month = month();
    choices.year = year();
    choices.store = c.store;
    choices.user = c.restriction;
    choices.sortOrder = sort();
    ReportCaptions captions;
    captions.period = dateRangeCaption(choices.month, choices.year);
    captions.sort = sortCaption(choices.sortOrder);

    TdmSpSaleSchema &m = module();
    // Rows of an earlier extraction never outlive a failed one.
    m_table->clear();
    // Clearing the table doesn't touch the rows in memory; this load brings the dataset in line
    // with the empty table.
    m_table->load(*m.QueryPdoxtblR);
    try {
        // All rows are read and computed before the first is written, so a failing query is met
        // while the table is still empty.
        const QList<SpSchemaRow> rows = readRows(choices);
        qsizetype next = 0;
        // Each call hands over one row and moves next on; false ends the filling. Without sales
        // the first call returns false and no row is written.
        m_table->fill([&](QVariantList &values) {
            if (next == rows.size())
                return false;
            values = workTableValues(rows.at(next++));
            return true;
        });
    } catch (const data::DatabaseError &e) {
        // The failure may have come partway through the filling, so both table and dataset are
        // emptied again. Other kinds of exception pass through to the caller.
        m_table->clear();
        m_table->load(*m.QueryPdoxtblR);
        platform::Messages::plain(QStringLiteral("The sales could not be read; the work table is empty.\r\n") +
                                  QString::fromUtf8(e.what()));
        return {};
    }
    // The dataset was last loaded from the empty table, so the new rows appear in it only after
    // this second load.
    m_table->load(*m.QueryPdoxtblR);
    return {{m.QueryPdoxtblR, QString(), captions}, choices};
}

}  // namespace sales::salesperson
