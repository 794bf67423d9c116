// The stock transfer journal as data: its ranges, the average-cost range
// shown with the item reports, and the lines it reads after the headers.

#include "journals/transfer/dlg_TransferFilter.h"

#include "journals/JournalReport.h"
#include "journals/adjust/dlg_AdjustFilter.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>

namespace journals {

namespace {

QString cost(double value)
{
    return QString::number(value, 'f', 2);
}

QDoubleSpinBox *costEdit(QWidget *parent, const char *name, double value)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDecimals(2);
    edit->setRange(0, 9999999999.0);
    edit->setValue(value);
    return edit;
}

// The cost range's row keeps its two edits, which give the control's value.
struct CostRangeRow : QWidget {
    using QWidget::QWidget;
    QDoubleSpinBox *from = nullptr;
    QDoubleSpinBox *to = nullptr;
};

ExtraControl averageCostRange()
{
    ExtraControl c;
    c.key = QStringLiteral("avgCost");
    c.create = [](QWidget *parent, TdmStockJournal &) -> QWidget * {
        auto *row = new CostRangeRow(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("Avg. Cost Range"), row);
        label->setObjectName(QStringLiteral("Label8"));
        auto *to = new QLabel(QStringLiteral("To"), row);
        to->setObjectName(QStringLiteral("Label9"));
        layout->addWidget(label);
        row->from = costEdit(row, "CurrencyEdit1", 0);
        row->to = costEdit(row, "CurrencyEdit2", 99999999.99);
        layout->addWidget(row->from);
        layout->addWidget(to);
        layout->addWidget(row->to);
        return row;
    };
    c.value = [](const QWidget *row) -> QVariant {
        const auto *range = static_cast<const CostRangeRow *>(row);
        return QVariantList{range->from->value(), range->to->value()};
    };
    c.criteriaLine = [](const QVariant &value) {
        const QVariantList range = value.toList();
        return QStringLiteral("Avg. Cost Range : ") + cost(range.value(0).toDouble()) + QStringLiteral(" To ") +
               cost(range.value(1).toDouble());
    };
    // Shown with the item reports only; it narrows the lines whatever the type.
    c.shownFor = [](int reportType) { return reportType > 0; };
    return c;
}

RangeDefinition unchecked(RangeDefinition range)
{
    range.errorLine.clear();
    return range;
}

}  // namespace

QString averageCostFilter(bool filter, double from, double to)
{
    if (!filter)
        return {};
    return QStringLiteral("(S_AvgCost >= ") + cost(from) + QStringLiteral(") and (S_AvgCost <= ") + cost(to) +
           QStringLiteral(")");
}

bool listsEveryTransfer(const JournalChoices &choices)
{
    return choices.scope == StoreScope::All && !choices.filter;
}

JournalDefinition transferJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgTransferFilter");
    j.caption = QStringLiteral("Stock Tranfer Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'O')");
    // In the order of the SQL and the criteria; "Process At" is never checked.
    const QList<RangeDefinition> stock = stockDocumentRanges();
    j.ranges = {
        stock.at(0),
        stock.at(1),
        codeRange("Transfer To", "wwDBLookupCombo7", "wwDBLookupCombo8", "S_Store_To", "S_Store_To",
                  "Transfer To   : ", [](TdmStockJournal &dm) { return dm.tblStore; }),
        unchecked(codeRange("Process At", "wwDBLookupCombo3", "wwDBLookupCombo4", "S_Store_Key", "S_Store_Key",
                            "Process At   : ", [](TdmStockJournal &dm) { return dm.tblStore; })),
        stock.at(2),
    };
    j.sorts = stockDocumentSorts();
    j.sorts.insert(3, {"Transfer To", "Transfer To", "ORDER BY S_STORE_TO,S_STORE_FROM,S_DATE"});
    j.reportTypes = documentReportTypes("Stock Transfer Journal", "Transfer", Figures::Cost);
    j.extraControls = {averageCostRange()};
    j.afterOpen = [documentTerm = j.documentTerm](TdmStockJournal &dm, const JournalChoices &c) {
        data::Dataset &lines = *dm.tmpPluLinkID;
        lines.close();
        lines.clearSql();
        lines.setSql(QLatin1String(TransferLineSql));
        // Every transfer listed: their lines are those of the document code,
        // read in one statement once the documents need more than a list of
        // keys; otherwise the listed documents' own, joined with the headers'
        // statement. Read whole either way, the lines give the sums too.
        const bool every = listsEveryTransfer(c);
        lines.setDetailCoversMaster(every, documentTerm);
        lines.setDetailReadWithMaster(!every);
        const QVariantList range = c.extras.value("avgCost").toList();
        const QString narrowing = averageCostFilter(c.filter, range.value(0).toDouble(), range.value(1).toDouble());
        lines.setFiltered(false);
        lines.setFilter(narrowing);
        lines.setFiltered(!narrowing.isEmpty());
        lines.open();
    };
    j.sumsFromLines = true;
    j.statusChoice = false;
    j.personRange = 4;  // prepare by
    return j;
}

}  // namespace journals
