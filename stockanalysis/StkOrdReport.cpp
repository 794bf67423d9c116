// The reorder and alert report dialogs: their table and configuration.

#include "stockanalysis/StkOrdReport.h"

#include "stockanalysis/dm_StkOrdFilter.h"

namespace stockanalysis {

namespace {

// Generates the table of reorder and alert reports from two modes and five groupings, and builds a
// report dialog from one of its rows. The table is made once and looked up by arithmetic on the
// mode and grouping, so the order in which rows are appended is part of the lookup. Creating a
// dialog picks the row, takes the module's query for the same grouping, and adds number formats,
// caption handlers and the criteria text.
QList<StkOrdReportRow> makeRows()
{
    struct Group {
        StkOrdGrouping grouping;
        const char *letter, *word, *field, *desc;
    };
    // The entries must follow the order of StkOrdGrouping, because the lookup uses the enum value
    // as an offset into each block of five.
    const Group groups[] = {{StkOrdGrouping::Brand, "B", "Brand", "M_BRAND", "BrandDesc"},
                            {StkOrdGrouping::Category, "C", "Category", "M_CATEGORY", "CatDesc"},
                            {StkOrdGrouping::Group, "G", "Group", "M_GROUP", "GroupDesc"},
                            {StkOrdGrouping::Department, "D", "Department", "M_DEPARTMENT", "DeptDesc"},
                            {StkOrdGrouping::Supplier, "S", "Supplier", "M_SUPPLIER", "SuppDesc"}};
    QList<StkOrdReportRow> rows;
    // Reorder comes first and fills rows 0 to 4; Alert fills rows 5 to 9.
    for (const StkOrdMode mode : {StkOrdMode::Reorder, StkOrdMode::Alert}) {
        const bool alert = mode == StkOrdMode::Alert;
        for (const Group &g : groups) {
            const QString word = QLatin1String(g.word);
            framework::analysis::AnalysisReportRow dialog;
            // The letter completes the short name: "StkOrdB" for reorder by brand, "StkAlertS" for
            // alert by supplier.
            dialog.shortName = (alert ? QStringLiteral("StkAlert") : QStringLiteral("StkOrd")) + QLatin1String(g.letter);
            dialog.docName = (alert ? QStringLiteral("Stock Alert By ") : QStringLiteral("Stock Reorder By ")) + word;
            rows << StkOrdReportRow{mode,
                                    g.grouping,
                                    dialog,
                                    QLatin1String(g.field),
                                    QLatin1String(g.desc),
                                    alert ? QStringLiteral("TotalMinLevel") : QStringLiteral("TotalOrdQty"),
                                    (alert ? QStringLiteral("Stock Alert Report By ") : QStringLiteral("Stock Reorder Report By ")) + word};
        }
    }
    return rows;
}

}  // namespace

const QList<StkOrdReportRow> &stkOrdReports()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const QList<StkOrdReportRow> rows = makeRows();
    return rows;
}

const StkOrdReportRow &stkOrdReportOf(StkOrdMode mode, StkOrdGrouping grouping)
{
    // Alert by Category is 5 + 1, row 6. The 5 and the 4 depend on there being five groupings and
    // must change with them; the bound keeps a grouping outside the enum within its mode's block.
    return stkOrdReports().at((mode == StkOrdMode::Alert ? 5 : 0) + qBound(0, int(grouping), 4));
}

QDialog *createStkOrdReport(TdmStkOrdFilter &module, const StkOrdChoices &choices,
                            const framework::filter::ReportInputs &in)
{
    using framework::Picture;
    const StkOrdReportRow &row = stkOrdReportOf(choices.mode, choices.grouping);
    framework::analysis::AnalysisReportData data;
    data.dataset = module.reportQuery(choices.grouping);
    // Both level fields are listed whatever the mode, so the same formats serve reorder and alert
    // rows.
    for (const char *qty : {"TotalBal", "TotalCmIn", "TotalCmOut", "SuggOrd", "M_NormLevel", "TotalOrdQty", "TotalMinLevel"})
        data.pictures.insert(QLatin1String(qty), Picture::Qty);
    for (const char *cost : {"TotalBalVal", "SuggOrdVal"})
        data.pictures.insert(QLatin1String(cost), Picture::Cos);
    // The handlers capture the inputs by value, because they can run after this function has
    // returned and the caller's reference may be gone by then.
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVariable2Calc"), [in] { return in.captions.sort; }}};
    data.criteria = [in] { return in.criteria; };
    return framework::analysis::createAnalysisReport(row.dialog, data);
}

}  // namespace stockanalysis
