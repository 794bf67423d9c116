// The delivery-by-customer filter: its choices, Extract and the class and type reports.

#include "sales/dlg_DeliveryCustFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/filter/FilterControls.h"
#include "framework/filter/FilterTexts.h"
#include "platform/core/DateFormat.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"
#include "sales/dm_DeliveryCustFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <memory>
#include <optional>

namespace sales {

using namespace framework::filter;

namespace {

// Lets the user choose period, status, store, sorts and rebate rate, extracts the customers with
// their delivery lines and totals, and builds the report by class or type. presenceCheck refuses
// bad dates or a bad rate before extractChoices puts the new statements into the module's
// datasets. The customers are handed back to the base with their statement, and the lines open
// when the customers do. The "Customer" tick decides which ranges are usable. These range numbers
// index the definition's range list, the panel and the defaults, so their order must match in all
// of them.
enum { CustomerRange, ClassRange, TypeRange };

// The one column name fills both column places of the range, and `list` is the dataset that offers
// its codes.
ExtractRange range(const char *label, const char *from, const char *to, const char *column, const char *error,
                   const char *criteria, data::Dataset *list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            list};
}

ExtractFilterDefinition custDefinition(TdmDeliveryCustFilter &m)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgDeliveryCustFilter");
    d.caption = QLatin1String(DeliveryCustTitle);
    d.lists = {m.tblStore, m.tblRegion, m.qryStore};
    // Kept in the order of the enum: customer, class, type. activeRanges and setRangeEnabled refer
    // to these entries by number, so a swap here would filter on the wrong column.
    d.ranges = {range("Customer", "LookupComboDg1", "LookupComboDg2", "M_Code", "Code : Error !", "Code        : ",
                      m.qqryCustomer),
                range("Class", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_Class", "Class : Error !", "Class       : ",
                      m.tblClass),
                range("Type", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Type", "Type : Error !", "Type        : ",
                      m.tblType)};
    return d;
}

// The margin of the lines of the report's current customer.
QString customerMargin(const data::Dataset &lines)
{
    // The column positions are looked up once, ahead of the loop, so that each row is read by
    // index without a search by name.
    const int total = lines.fieldByName(QStringLiteral("S_TOTAL")).index();
    const int cost = lines.fieldByName(QStringLiteral("S_COSTTOTAL")).index();
    double profit = 0, sales = 0;
    // Rows are read by record number, without first() or next() on a dataset the report is itself
    // reading.
    for (int i = 0, n = lines.recordCount(); i < n; ++i) {
        const double t = lines.valueAtRecord(i, total).toDouble();
        // Profit and sales are summed before the margin is taken, so large lines weigh more than
        // small ones. Lines with profits of 10 and 90 on totals of 100 and 300 pass 100 and 400 to
        // marginOf.
        profit += custFigures(0, t, lines.valueAtRecord(i, cost).toDouble(), 0, 0).profit;
        sales += t;
    }
    return QString::number(marginOf(profit, sales), 'f', 2);
}

// The report of the extracted grouping: by class or by type.
QDialog *custReport(TdmDeliveryCustFilter &m, const CustChoices &c, const ReportInputs &in)
{
    using framework::Picture;
    // The grouping picks the report's names and also the name under which the lines are offered:
    // ppDBSLedgerT by type, ppDBSLedgerC by class. The dataset behind both names is the same.
    const bool byType = c.groupBy == 1;
    framework::analysis::AnalysisReportRow row;
    row.shortName = byType ? QStringLiteral("DeliveryCustT") : QStringLiteral("DeliveryCustC");
    row.docName = byType ? QStringLiteral("Delivery By Customer - Type") : QStringLiteral("Delivery By Customer - Class");
    row.folder = framework::TemplateFolder::Journal;
    row.documentPrefix = QStringLiteral("Sales/");
    framework::analysis::AnalysisReportData data;
    data.dataset = m.tblCustomer;
    data.morePipelines = {{byType ? QStringLiteral("ppDBSLedgerT") : QStringLiteral("ppDBSLedgerC"), m.tblSLedger},
                          {QStringLiteral("ppDBPipelineT"), m.tblSLedgerT}};
    data.pictures.insert(QStringLiteral("S_QTY"), Picture::Qty);
    for (const char *amt : {"S_PRICE", "S_TOTAL", "Profit", "S_DISCOUNT", "NetPrice"})
        data.pictures.insert(QLatin1String(amt), Picture::Amt);
    data.pictures.insert(QStringLiteral("S_COSTTOTAL"), Picture::Cos);
    data.pictures.insert(QStringLiteral("S_Sales_Rebate"), Picture::Rat);
    data.pictures.insert(QStringLiteral("ProfitMgn"), Picture::Rat);
    const data::Dataset *lines = m.tblSLedger;
    // The margin's variable is calculated at every line of a customer: the sum over the
    // customer's lines is taken once per opening of them.
    auto margin = std::make_shared<std::optional<QString>>();
    // The handlers run after this function has returned, so they hold copies of `in` and a share
    // of `margin` instead of references to locals.
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVSortCalc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("ppVariable1Calc"), [in] { return in.captions.dateFrom; }},
                         {QStringLiteral("ppVariable2Calc"), [in] { return in.captions.dateTo; }},
                         {QStringLiteral("ppVariable3Calc"), [lines, margin] {
                              // `*margin` is the optional inside the shared pointer; while it is
                              // empty, the sum has not been taken for the lines now open.
                              if (!*margin)
                                  *margin = customerMargin(*lines);
                              return **margin;
                          }}};
    data.criteria = [in] { return in.criteria; };
    QDialog *dialog = framework::analysis::createAnalysisReport(row, data);
    // The stored margin is dropped whenever the lines open, close or change, or their filter does;
    // otherwise the next customer would print the previous one's margin. With the dialog as
    // context object, the connections end when it is destroyed.
    for (auto signal : {&data::Dataset::opened, &data::Dataset::closed, &data::Dataset::rowsChanged,
                        &data::Dataset::filterChanged})
        QObject::connect(lines, signal, dialog, [margin] { margin->reset(); });
    return dialog;
}

}  // namespace

// Boxes are added to the layout in the order they should appear. The members set here are read by
// groupBy, custChoices, presenceCheck and extractChoices, so this has to run in the constructor
// before any of those.
void TdlgDeliveryCustFilter::addChoices(QWidget *box)
{
    auto *statusBox = new QGroupBox(QStringLiteral(" Status "), box);
    statusBox->setObjectName(QStringLiteral("rgStatus"));
    auto *statusRow = new QHBoxLayout(statusBox);
    // The ids 0 to 3 are cast to SalesStatus in custChoices, so the order of the names must follow
    // that enum.
    auto *group = new QButtonGroup(statusBox);
    group->setObjectName(QStringLiteral("rgStatusButtons"));
    const char *statuses[] = {"Inbox", "Hold", "Post", "Trash"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QLatin1String(statuses[i]), statusBox);
        b->setObjectName(QStringLiteral("rbStatus") + QLatin1String(statuses[i]));
        group->addButton(b, i);
        statusRow->addWidget(b);
    }
    group->button(int(SalesStatus::Post))->setChecked(true);
    box->layout()->addWidget(statusBox);
    rgStatus = group;
    cbCustSort = choiceCombo(choiceBox(box, QStringLiteral("GroupBoxCustSort"), QStringLiteral("Customer Sort By")),
                             QStringLiteral("cbCustSort"), {QStringLiteral("Code"), QStringLiteral("Description")});
    cbLedgerSort = choiceCombo(choiceBox(box, QStringLiteral("GroupBoxLedgerSort"), QStringLiteral("Ledger Sort By")),
                               QStringLiteral("cbLedgerSort"),
                               {QStringLiteral("Ref.No."), QStringLiteral("Date"), QStringLiteral("Store"), QStringLiteral("Plu Code")});

    auto *dates = new QGroupBox(QStringLiteral("Date From"), box);
    dates->setObjectName(QStringLiteral("GroupBoxDate"));
    auto *dateRow = new QHBoxLayout(dates);
    auto *from = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker1"), false, nullptr));
    auto *to = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker2"), true, nullptr));
    const QDate today = platform::today();
    // The period starts as the month so far, from its first day to today.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    dateRow->addWidget(from);
    dateRow->addWidget(to);
    box->layout()->addWidget(dates);
    dateFrom = from;
    dateTo = to;

    auto *rebateBox = new QGroupBox(QStringLiteral("Sales Rebate "), box);
    rebateBox->setObjectName(QStringLiteral("GroupBoxRebate"));
    auto *rebateRow = new QHBoxLayout(rebateBox);
    rebateRow->addWidget(new QLabel(QStringLiteral("Rebate Rate % : "), rebateBox));
    auto *edit = new QLineEdit(QStringLiteral("0"), rebateBox);
    edit->setObjectName(QStringLiteral("Edit1"));
    // Only digits and points get in; a text such as "1.2.3" is refused at Extract.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    rebateRow->addWidget(edit);
    box->layout()->addWidget(rebateBox);
    rebate = edit;

    // The entry's position is what groupBy returns and custReport tests: 0 prints by class, 1 by
    // type.
    grouping = choiceCombo(choiceBox(box, QStringLiteral("GroupBox3"), QStringLiteral("Group By")), QStringLiteral("ComboBox1"),
                           {QStringLiteral("Group By Class"), QStringLiteral("Group By Type")});
    infoColour(grouping);
}

// The base receives the new module, the report function and the range definition first, so
// module() and ranges() can be used throughout this body.
TdlgDeliveryCustFilter::TdlgDeliveryCustFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmDeliveryCustFilter>(), custReport, custDefinition, parent)
{
    addChoices(choicesBox());
    cbCustOnly = new QCheckBox(QStringLiteral("Customer"), ranges());
    cbCustOnly->setObjectName(QStringLiteral("cbCustOnly"));
    // The range number serves as the grid row, which puts the box on the row numbered for the
    // customer range. The cast relies on the panel's layout being a grid.
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbCustOnly, CustomerRange, 4);
    // The box starts unticked, so this call opens class and type and closes the customer range
    // before the first click.
    cbCustOnlyClick();
    connect(cbCustOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbCustOnlyClick(); }); });
    m_defaults.setPanel(ranges());
    // The lists are passed as functions, so each dataset is fetched from the module when the
    // defaults ask for it.
    m_defaults.addList(CustomerRange, [this] { return module().qqryCustomer; });
    m_defaults.addList(ClassRange, [this] { return module().tblClass; });
    m_defaults.addList(TypeRange, [this] { return module().tblType; });
    // The range defaults are asked for when the filter is ticked, not when the dialog is built;
    // unticking does nothing here.
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_defaults.loadOnce();
        });
    });
    TdmDeliveryCustFilter &m = module();
    // The lines follow the customers from their first opening on.
    connect(m.tblCustomer, &data::Dataset::opened, this, [&m] {
        // extractChoices closes the lines and gives them new SQL, so the next opening of the
        // customers opens them with that statement. Lines already open are left alone.
        if (!m.tblSLedger->isOpen())
            m.tblSLedger->open();
    });
}


// With nothing selected the index is -1, which the clamp reads as 0, by class.
int TdlgDeliveryCustFilter::groupBy() const { return qBound(0, grouping->currentIndex(), 1); }

// "Customer" ticked: the customer range alone; else class and type.
QList<int> TdlgDeliveryCustFilter::activeRanges() const
{
    return cbCustOnly->isChecked() ? QList<int>{CustomerRange} : QList<int>{ClassRange, TypeRange};
}

// Follows the same rule as activeRanges; if only one of the two changed, a disabled range could
// still filter, or an open one be ignored.
void TdlgDeliveryCustFilter::cbCustOnlyClick()
{
    const bool customer = cbCustOnly->isChecked();
    ranges()->setRangeEnabled(CustomerRange, customer);
    ranges()->setRangeEnabled(ClassRange, !customer);
    ranges()->setRangeEnabled(TypeRange, !customer);
}

CustChoices TdlgDeliveryCustFilter::custChoices(const ExtractChoices &base) const
{
    CustChoices c;
    c.from = dateFrom->date();
    c.to = dateTo->date();
    c.store = base.store;
    // -1, for no checked button, becomes 0, Inbox.
    c.status = SalesStatus(qBound(0, rgStatus->checkedId(), 3));
    c.groupBy = groupBy();
    c.customerSort = qMax(0, cbCustSort->currentIndex());
    c.ledgerSort = qMax(0, cbLedgerSort->currentIndex());
    c.supplierLogin = session::currentUser().isSupplierLogin();
    // A supplier login also gets the codes of the items that have it as default supplier. With no
    // such items the list is empty while supplierLogin stays true, so the flag is what tells this
    // login from an ordinary one. The query runs again at every call.
    if (c.supplierLogin) {
        data::Dataset items;
        items.setDatabaseName(QStringLiteral("CoDeliveryCustFilterApp"));
        items.setSql(QStringLiteral("Select M_PluCode From Mas_Stock Where M_Default_Supplier = ") +
                     data::quotedStr(session::currentUser().UserCode));
        items.open();
        for (items.first(); !items.eof(); items.next())
            c.supplierItems << items.field(0).asString();
    }
    return c;
}

PresenceCheck TdlgDeliveryCustFilter::presenceCheck(const ExtractChoices &choices)
{
    // Equal dates pass, so a period of one day is allowed; only a start after the end is refused.
    if (dateFrom->date() > dateTo->date()) {
        platform::Messages::error(rangeErrorMessage(QStringLiteral("Document Date : Error !\r\n")));
        platform::abortSilently();
    }
    // The rate parsed here serves the test alone and is dropped; extractChoices parses the text
    // again into the module.
    if (double rate = 0; !parseRebateRate(rebate->text(), &rate)) {
        platform::Messages::error(rangeErrorMessage(QStringLiteral("Rebate Rate % : Error !\r\n")));
        platform::abortSilently();
    }
    // The statement is only handed over here, with the dataset that is to run it.
    return {module().qryCheckStk, custCheckSql(choices.store)};
}

// Customers, lines and totals are all built from the one `c`, so the three statements agree on
// period, stores and status even though the controls are read only once.
ExtractionOf<CustChoices> TdlgDeliveryCustFilter::extractChoices(const ExtractChoices &base)
{
    const CustChoices c = custChoices(base);
    TdmDeliveryCustFilter &m = module();
    // The rate is stored before the totals are opened below and before the customers and their
    // lines open.
    parseRebateRate(rebate->text(), &m.rebateRate);  // checked by presenceCheck
    const auto date = [](const QDate &d) {
        return platform::formatDateTime(QStringLiteral("dd/mm/yyyy"), d.startOfDay());
    };
    ReportCaptions captions;
    captions.sort = cbCustSort->currentText();
    captions.dateFrom = date(c.from);
    captions.dateTo = date(c.to);
    const QString customers = custCustomerSql(c);
    const QString lines = custLineSql(c);
    session::showSqlMessage(customers);
    session::showSqlMessage(lines);
    // The lines are closed and given their SQL but not opened: the handler set in the constructor
    // does that once the customers are open. It skips lines that are open, so without this close
    // the old rows would stay.
    m.tblSLedger->close();
    m.tblSLedger->setSql(lines);
    m.tblSLedgerT->close();
    m.tblSLedgerT->setSql(custTotalSql(c));
    m.tblSLedgerT->open();
    // Closing and opening again rereads the class and type lists from the database for this
    // Extract.
    m.tblClass->close();
    m.tblClass->open();
    m.tblType->close();
    m.tblType->open();
    // The customers' statement is returned unopened, together with the captions and the choices
    // that custReport later receives.
    return {{m.tblCustomer, customers, captions}, c};
}

}  // namespace sales
