// The stock-take adjustment journal as data: sub-document AT, the price
// level choice (cboPrice) applied before the range check, its own layouts.

#include "journals/adjust/dlg_AdjustFilterStkTake.h"

#include "journals/adjust/dlg_AdjustFilter.h"
#include "journals/dm_StockJournal.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <memory>

namespace journals {

namespace {

// Defines the stock adjustment journal limited to sub-document AT, together with its three
// reports. adjustStockTakeJournal ties the parts together: the price level combo supplies its text
// under the key "priceLevel", and the beforeCheck hook reads that same key back to filter the
// module's tblPrice, so the two spellings must stay identical. adjustStockTakeReport turns a
// report kind into document name, template base and pipelines, with Headers on a path of its own
// and the other kinds sharing one.
ExtraControl priceLevelChoice()
{
    ExtraControl c;
    c.key = QStringLiteral("priceLevel");
    c.create = [](QWidget *parent, TdmStockJournal &) -> QWidget * {
        auto *row = new QWidget(parent);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("Price Level"), row));
        auto *levels = new QComboBox(row);
        levels->setObjectName(QStringLiteral("cboPrice"));
        // A level can be typed as well as picked, so the choice still works when the list could
        // not be read.
        levels->setEditable(true);
        layout->addWidget(levels, 1);
        // A level list that cannot be read is said once; the filter opens with what was read.
        std::unique_ptr<data::Dataset> query(
            data::makeDataset(nullptr, QStringLiteral("qryTmp1"), QStringLiteral("CoStkJournalAppDB"), {QLatin1String(PriceLevelSql)}));
        try {
            query->open();
            for (query->first(); !query->eof(); query->next())
                levels->addItem(query->fieldByName(QStringLiteral("M_CODE")).asString());
        } catch (const std::exception &e) {
            platform::Messages::error(QString::fromUtf8(e.what()));
        }
        if (levels->count() > 0)
            levels->setCurrentIndex(0);
        return row;
    };
    // Takes the first combo box found below the row, so a second combo in this row would make the
    // lookup ambiguous. The row must hold one, as the pointer is used unchecked. currentText also
    // returns a typed level that is not in the list.
    c.value = [](const QWidget *row) -> QVariant { return row->findChild<QComboBox *>()->currentText(); };
    return c;
}

}  // namespace

QString priceLevelFilter(const QString &level)
{
    return QStringLiteral("M_LEVEL=") + data::quotedStr(level);
}

void applyPriceLevel(data::Dataset &prices, const QString &level)
{
    // Filtering is off while the expression changes and comes on again with the new one. The new
    // level replaces the former one, so levels do not add up over repeated runs.
    prices.setFiltered(false);
    prices.setFilter(priceLevelFilter(level));
    prices.setFiltered(true);
}

JournalDefinition adjustStockTakeJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgAdjustFilterStkTake");
    j.caption = QStringLiteral("Stock Adjustment - Stock Take Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'A')");
    // The text begins with "and" and ends with a space: it continues a condition and cannot stand
    // alone.
    j.documentSuffix = [](const JournalChoices &) { return QStringLiteral("and S_Sub_Document = 'AT' "); };
    j.ranges = stockDocumentRanges();
    j.sorts = stockDocumentSorts();
    const QString title = QStringLiteral("Stock Adjustment Journal - Stock Take");
    auto type = [](AdjustReport kind, const char *form) {
        return journalReport(adjustStockTakeReport(kind), QLatin1String(form));
    };
    // Only the serial number entry carries an availability condition; the other two leave theirs
    // empty.
    j.reportTypes = {
        {"1. " + title + " Without Sku Details", type(AdjustReport::Headers, "dlgAdjustStkTakeRpt"), {}},
        {"2. " + title + " With Sku Details", type(AdjustReport::Lines, "dlgAdjustStkTakeDRpt"), {}},
        {"3. " + title + " With Serial Number", type(AdjustReport::Serials, "dlgAdjustStkTakeSRpt"),
         serialNumberTypeAvailable},
    };
    j.extraControls = {priceLevelChoice()};
    j.beforeCheck = [](TdmStockJournal &dm, const JournalChoices &c) {
        applyPriceLevel(*dm.tblPrice, c.extras.value("priceLevel").toString());
    };
    j.statusChoice = false;
    j.personRange = stockDocumentPersonRange();
    return j;
}

JournalReportDefinition adjustStockTakeReport(AdjustReport kind)
{
    // Their own saved layouts, listed and stored under their own names.
    const QString title = QStringLiteral("Stock Adjustment Journal - Stock Take");
    const QString base = QStringLiteral("Stock Adjustment Journal Stock Take");
    JournalReportDefinition d;
    if (kind == AdjustReport::Headers) {
        d.docName = title + QStringLiteral(" Without Sku Details");
        d.templateBase = base + QStringLiteral(" Without PLU Details");
        d.journal = {"ppRAdjustML", {{"ppDBAdjustML", JournalData::Headers}}, {}, {}};
        return d;
    }
    // A kind that is neither Headers nor Serials ends up as the Sku details report.
    const bool serials = kind == AdjustReport::Serials;
    d.docName = title + (serials ? QStringLiteral(" With Serial Number") : QStringLiteral(" With Sku Details"));
    // The template base says PLU where the document name says Sku. Layouts are stored under these
    // names, so rewording one would part the report from its saved layouts.
    d.templateBase = base + (serials ? QStringLiteral(" With Serial Number") : QStringLiteral(" With PLU Details"));
    d.journal = {"ppRAdjustSL", {{"ppDBAdjustML", JournalData::Headers}, {"ppDBAdjustSL", JournalData::Lines}},
                 {"S_FOC"}, {}};
    d.costFields = {"VarianceCost"};
    if (serials)
        d.costFields << QStringLiteral("S_SENTQTY");
    d.serialNumbers = serials;
    return d;
}

}  // namespace journals
