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

enum { CustomerRange, ClassRange, TypeRange };

TdlgDeliveryCustFilter &self(TdlgExtractFilter &f) { return static_cast<TdlgDeliveryCustFilter &>(f); }
TdmDeliveryCustFilter &moduleOf(QObject &m) { return static_cast<TdmDeliveryCustFilter &>(m); }

}  // namespace

// The choice controls as the definition makes them, handed to the filter
// once the base has built them.
struct CustChoiceControls {
    QButtonGroup *status;
    QComboBox *customerSort, *ledgerSort, *groupBy;
    QDateEdit *from, *to;
    QLineEdit *rebate;
};

namespace {

CustChoiceControls addCustChoices(QWidget *box)
{
    CustChoiceControls c;
    auto *statusBox = new QGroupBox(QStringLiteral(" Status "), box);
    statusBox->setObjectName(QStringLiteral("rgStatus"));
    auto *statusRow = new QHBoxLayout(statusBox);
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
    c.status = group;
    c.customerSort = choiceCombo(choiceBox(box, QStringLiteral("GroupBoxCustSort"), QStringLiteral("Customer Sort By")),
                                 QStringLiteral("cbCustSort"), {QStringLiteral("Code"), QStringLiteral("Description")});
    c.ledgerSort = choiceCombo(choiceBox(box, QStringLiteral("GroupBoxLedgerSort"), QStringLiteral("Ledger Sort By")),
                               QStringLiteral("cbLedgerSort"),
                               {QStringLiteral("Ref.No."), QStringLiteral("Date"), QStringLiteral("Store"), QStringLiteral("Plu Code")});

    auto *dates = new QGroupBox(QStringLiteral("Date From"), box);
    dates->setObjectName(QStringLiteral("GroupBoxDate"));
    auto *dateRow = new QHBoxLayout(dates);
    auto *from = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker1"), false, nullptr));
    auto *to = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker2"), true, nullptr));
    const QDate today = platform::today();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    dateRow->addWidget(from);
    dateRow->addWidget(to);
    box->layout()->addWidget(dates);
    c.from = from;
    c.to = to;

    auto *rebate = new QGroupBox(QStringLiteral("Sales Rebate "), box);
    rebate->setObjectName(QStringLiteral("GroupBoxRebate"));
    auto *rebateRow = new QHBoxLayout(rebate);
    rebateRow->addWidget(new QLabel(QStringLiteral("Rebate Rate % : "), rebate));
    auto *edit = new QLineEdit(QStringLiteral("0"), rebate);
    edit->setObjectName(QStringLiteral("Edit1"));
    // Only digits and points get in; a text such as "1.2.3" is refused at Extract.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    rebateRow->addWidget(edit);
    box->layout()->addWidget(rebate);
    c.rebate = edit;

    c.groupBy = choiceCombo(choiceBox(box, QStringLiteral("GroupBox3"), QStringLiteral("Group By")), QStringLiteral("ComboBox1"),
                            {QStringLiteral("Group By Class"), QStringLiteral("Group By Type")});
    infoColour(c.groupBy);
    return c;
}

ExtractRange range(const char *label, const char *from, const char *to, const char *column, const char *error,
                   const char *criteria, data::Dataset *TdmDeliveryCustFilter::*list)
{
    return {QLatin1String(label), QLatin1String(from), QLatin1String(to),
            {RangeKind::Code, QLatin1String(column), QLatin1String(column), QLatin1String(error), QLatin1String(criteria)},
            [list](QObject &m) { return moduleOf(m).*list; }};
}

QDialog *custReport(TdlgDeliveryCustFilter &f);

ExtractFilterDefinition custDefinition(const std::shared_ptr<CustChoiceControls> &controls)
{
    ExtractFilterDefinition d;
    d.formName = QStringLiteral("dlgDeliveryCustFilter");
    d.caption = QLatin1String(DeliveryCustTitle);
    d.createModule = [] { return std::make_unique<TdmDeliveryCustFilter>(); };
    d.lists = [](QObject &o) {
        TdmDeliveryCustFilter &m = moduleOf(o);
        return ExtractLists{m.tblStore, m.tblRegion, m.qryStore};
    };
    d.addChoices = [controls](TdlgExtractFilter &, QWidget *box) { *controls = addCustChoices(box); };
    d.extract = [](TdlgExtractFilter &f, const ExtractChoices &c) { return self(f).extractCust(c); };
    d.ranges = {range("Customer", "LookupComboDg1", "LookupComboDg2", "M_Code", "Code : Error !", "Code        : ",
                      &TdmDeliveryCustFilter::qqryCustomer),
                range("Class", "wwDBLookupCombo1", "wwDBLookupCombo2", "M_Class", "Class : Error !", "Class       : ",
                      &TdmDeliveryCustFilter::tblClass),
                range("Type", "wwDBLookupCombo3", "wwDBLookupCombo4", "M_Type", "Type : Error !", "Type        : ",
                      &TdmDeliveryCustFilter::tblType)};
    d.activeRanges = [](const TdlgExtractFilter &f) {
        return static_cast<const TdlgDeliveryCustFilter &>(f).cbCustOnly->isChecked() ? QList<int>{CustomerRange}
                                                                                      : QList<int>{ClassRange, TypeRange};
    };
    d.createReport = [](TdlgExtractFilter &f) { return custReport(self(f)); };
    return d;
}

// The margin of the lines of the report's current customer.
QString customerMargin(const data::Dataset &lines)
{
    const int total = lines.fieldByName(QStringLiteral("S_TOTAL")).index();
    const int cost = lines.fieldByName(QStringLiteral("S_COSTTOTAL")).index();
    double profit = 0, sales = 0;
    for (int i = 0, n = lines.recordCount(); i < n; ++i) {
        const double t = lines.valueAtRecord(i, total).toDouble();
        profit += custFigures(0, t, lines.valueAtRecord(i, cost).toDouble(), 0, 0).profit;
        sales += t;
    }
    return QString::number(marginOf(profit, sales), 'f', 2);
}

QDialog *custReport(TdlgDeliveryCustFilter &f)
{
    using framework::Picture;
    const bool byType = f.groupBy() == 1;
    framework::analysis::AnalysisReportRow row;
    row.shortName = byType ? QStringLiteral("DeliveryCustT") : QStringLiteral("DeliveryCustC");
    row.docName = byType ? QStringLiteral("Delivery By Customer - Type") : QStringLiteral("Delivery By Customer - Class");
    row.folder = framework::TemplateFolder::Journal;
    row.documentPrefix = QStringLiteral("Sales/");
    TdmDeliveryCustFilter &m = f.dm();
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
    const TdlgDeliveryCustFilter *filter = &f;
    const data::Dataset *lines = m.tblSLedger;
    // The margin's variable is calculated at every line of a customer: the sum over the
    // customer's lines is taken once per opening of them.
    auto margin = std::make_shared<std::optional<QString>>();
    auto date = [](const QDateEdit *edit) {
        return platform::formatDateTime(QStringLiteral("dd/mm/yyyy"), edit->date().startOfDay());
    };
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [filter] { return filter->chosenStores().caption; }},
                         {QStringLiteral("ppVSortCalc"), [filter] { return filter->SortCaption; }},
                         {QStringLiteral("ppVariable1Calc"), [filter, date] { return date(filter->DateTimePicker1); }},
                         {QStringLiteral("ppVariable2Calc"), [filter, date] { return date(filter->DateTimePicker2); }},
                         {QStringLiteral("ppVariable3Calc"), [lines, margin] {
                              if (!*margin)
                                  *margin = customerMargin(*lines);
                              return **margin;
                          }}};
    data.criteria = [filter] { return filter->FilterCriteria; };
    QDialog *dialog = framework::analysis::createAnalysisReport(row, data);
    for (auto signal : {&data::Dataset::opened, &data::Dataset::closed, &data::Dataset::rowsChanged,
                        &data::Dataset::filterChanged})
        QObject::connect(lines, signal, dialog, [margin] { margin->reset(); });
    return dialog;
}

}  // namespace

TdlgDeliveryCustFilter::TdlgDeliveryCustFilter(QWidget *parent)
    : TdlgDeliveryCustFilter(std::make_shared<CustChoiceControls>(), parent)
{
}

TdlgDeliveryCustFilter::TdlgDeliveryCustFilter(const std::shared_ptr<CustChoiceControls> &controls, QWidget *parent)
    : TdlgExtractFilter(custDefinition(controls), parent)
{
    rgStatus = controls->status;
    cbCustSort = controls->customerSort;
    cbLedgerSort = controls->ledgerSort;
    DateTimePicker1 = controls->from;
    DateTimePicker2 = controls->to;
    Edit1 = controls->rebate;
    ComboBox1 = controls->groupBy;
    cbCustOnly = new QCheckBox(QStringLiteral("Customer"), ranges());
    cbCustOnly->setObjectName(QStringLiteral("cbCustOnly"));
    static_cast<QGridLayout *>(ranges()->layout())->addWidget(cbCustOnly, CustomerRange, 4);
    cbCustOnlyClick();
    connect(cbCustOnly, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbCustOnlyClick(); }); });
    m_defaults.setPanel(ranges());
    m_defaults.addList(CustomerRange, [this] { return dm().qqryCustomer; });
    m_defaults.addList(ClassRange, [this] { return dm().tblClass; });
    m_defaults.addList(TypeRange, [this] { return dm().tblType; });
    connect(cbFilter, &QCheckBox::clicked, this, [this] {
        platform::runHandler([this] {
            if (cbFilter->isChecked())
                m_defaults.loadOnce();
        });
    });
    TdmDeliveryCustFilter &m = dm();
    m.rebateRate = [this] { return rebateRate; };
    // The lines follow the customers from their first opening on.
    connect(m.tblCustomer, &data::Dataset::opened, this, [&m] {
        if (!m.tblSLedger->isOpen())
            m.tblSLedger->open();
    });
}

TdmDeliveryCustFilter &TdlgDeliveryCustFilter::dm() const { return moduleOf(module()); }

int TdlgDeliveryCustFilter::groupBy() const { return qBound(0, ComboBox1->currentIndex(), 1); }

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
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    c.store = base.store;
    c.status = SalesStatus(qBound(0, rgStatus->checkedId(), 3));
    c.groupBy = groupBy();
    c.customerSort = qMax(0, cbCustSort->currentIndex());
    c.ledgerSort = qMax(0, cbLedgerSort->currentIndex());
    c.supplierLogin = app::currentUser().isSupplierLogin();
    if (c.supplierLogin) {
        data::Dataset items;
        items.setDatabaseName(QStringLiteral("CoDeliveryCustFilterApp"));
        items.setSql(QStringLiteral("Select M_PluCode From Mas_Stock Where M_Default_Supplier = ") +
                     data::quotedStr(app::currentUser().UserCode));
        items.open();
        for (items.first(); !items.eof(); items.next())
            c.supplierItems << items.field(0).asString();
    }
    return c;
}

Extraction TdlgDeliveryCustFilter::extractCust(const ExtractChoices &base)
{
    const CustChoices c = custChoices(base);
    if (c.from > c.to) {
        platform::Messages::error(rangeErrorMessage(QStringLiteral("Document Date : Error !\r\n")));
        return {};
    }
    double rate = 0;
    if (!parseRebateRate(Edit1->text(), &rate)) {
        platform::Messages::error(rangeErrorMessage(QStringLiteral("Rebate Rate % : Error !\r\n")));
        return {};
    }
    TdmDeliveryCustFilter &m = dm();
    m.qryCheckStk->close();
    m.qryCheckStk->setSql(custCheckSql(c.store));
    m.qryCheckStk->open();
    const bool found = !m.qryCheckStk->isEmpty();
    m.qryCheckStk->close();
    if (!found) {
        platform::Messages::information(QStringLiteral("Stock Inventory : No Data Found !"));
        return {};
    }
    rebateRate = rate;
    SortCaption = cbCustSort->currentText();
    const QString customers = custCustomerSql(c);
    const QString lines = custLineSql(c);
    app::showSqlMessage(customers);
    app::showSqlMessage(lines);
    m.tblSLedger->close();
    m.tblSLedger->setSql(lines);
    m.tblSLedgerT->close();
    m.tblSLedgerT->setSql(custTotalSql(c));
    m.tblSLedgerT->open();
    m.tblClass->close();
    m.tblClass->open();
    m.tblType->close();
    m.tblType->open();
    return {m.tblCustomer, customers};
}

}  // namespace sales
