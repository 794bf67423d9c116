// The stock take variance filter, its variance export and report dialogs.

#include "stockanalysis/stocktake/dlg_StkTakeFilter.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/dlg_Memo.h"
#include "framework/dlg_SelctStore.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Paths.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "stockanalysis/stocktake/dm_StkTakeFilter.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace stockanalysis {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Lets the user choose a stock take variance and carries the choices along two paths. For the
// report, extractChoices opens the figures in the data module and hands back the item statement,
// and createStkTakeReport later sums the resulting rows into percentages. For the export,
// ExportStores runs the same kinds of statement store by store through datasets of its own and
// writes a CSV file for each. Both paths take their choices from choices() and share the module's
// check query. The export folder is kept in Report.ini.
const QString ExportSection = QStringLiteral("STOCK_TAKE_VARIANCE_REPORT");

QString reportIni() { return session::SettingsFilePath(session::appSettings().AppDir, QStringLiteral("Report.ini")); }

AnalysisFilterDefinition takeDefinition(TdmStkTakeFilter &m)
{
    AnalysisFilterDefinition d;
    d.formName = QStringLiteral("dlgStkTakeFilter");
    d.caption = QStringLiteral("Stock Take Variance Filter");
    d.lists = {m.tblStore, m.tblRegion,     m.qryStore,    m.tblBrand,  m.tblCategory,
               m.tblGroup, m.tblDepartment, m.tblSupplier, m.qqryStock, QStringLiteral("CoStkTakeFilterApp")};
    // One store at a time.
    d.storeBox = standardStoreBox({StoreOption::Store});
    // Both column lists of takeItemsSql select the two columns named here.
    d.alwaysTerms = QStringLiteral("(M_CS_Row >= 0) and (M_CS_Col >= 0)");
    return d;
}

}  // namespace

TdlgStkTakeFilter::TdlgStkTakeFilter(QWidget *parent)
    : FamilyFilter(std::make_unique<TdmStkTakeFilter>(), createStkTakeReport, takeDefinition, QString(), parent)
{
    auto combo = [this](const char *group, const QString &caption, const char *name, const QStringList &items) {
        return choiceRow(choicesBox(), QLatin1String(group), caption, QLatin1String(name), items);
    };
    // The entries of this combo and the next two stand in the order of TakePeriod, TakeStock and
    // TakeVariance, because choices() casts the index straight to the enum.
    cbPeriod = combo("GroupBoxPeriod", QStringLiteral("Period"), "cbPeriod",
                     {QStringLiteral("Before Month End Processing"), QStringLiteral("After Month End Processing")});
    stock = combo("GroupBoxStock", QStringLiteral("Stock Status"), "ComboBox4",
                  {QStringLiteral("All Prepared Stock"), QStringLiteral("Stock Keyed Only"),
                   QStringLiteral("Stock Not Keyed Yet")});
    variance = combo("GroupBoxVariance", QStringLiteral("Variance Status"), "ComboBox5",
                     {QStringLiteral("All Variance"), QStringLiteral("(>0) Variance"), QStringLiteral("(<0) Variance"),
                      QStringLiteral("(=0) Variance"), QStringLiteral("Variance Only")});
    // Items not keyed yet have no variance to choose by.
    connect(stock, &QComboBox::currentIndexChanged, variance, [this](int index) {
        // Index 2 is "Stock Not Keyed Yet". The combo itself is set back because the report's
        // status caption is made from its text, which would otherwise name a variance that was not
        // applied.
        if (index == 2)
            variance->setCurrentIndex(0);
        // Choosing another stock status enables the combo again but leaves it on "All Variance";
        // the earlier choice is not restored.
        variance->setEnabled(index != 2);
    });
    // The export's folder and button; usable while choosing, like the choices.
    auto *settings = new QGroupBox(QStringLiteral("Settings"), choicesBox());
    settings->setObjectName(QStringLiteral("GroupBoxSettings"));
    auto *layout = new QHBoxLayout(settings);
    layout->addWidget(new QLabel(QStringLiteral("File Directory"), settings));
    Edit1 = new QLineEdit(settings);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BtnSaveDir = new QPushButton(QStringLiteral("Save"), settings);
    BtnSaveDir->setObjectName(QStringLiteral("BtnSaveDir"));
    BbtnExcelOut = new QPushButton(QStringLiteral("Excel Out"), settings);
    BbtnExcelOut->setObjectName(QStringLiteral("BbtnExcelOut"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the folder field could
    // press one of them.
    for (QPushButton *b : {BtnSaveDir, BbtnExcelOut})
        b->setAutoDefault(false);
    layout->addWidget(Edit1);
    layout->addWidget(BtnSaveDir);
    layout->addWidget(BbtnExcelOut);
    choicesBox()->layout()->addWidget(settings);
    // A damaged Report.ini is named here; what it holds is read as usual and
    // Save writes nothing into it.
    session::CheckSettingsFile(reportIni());
    const QString folder =
        platform::IniFile(reportIni()).readString(ExportSection, QStringLiteral("FILE_DIRECTORY"), session::appSettings().AppDir);
    // The default passed to readString covers a missing entry; this covers one that is there but
    // blank.
    Edit1->setText(folder.trimmed().isEmpty() ? session::appSettings().AppDir : folder);
    connect(BtnSaveDir, &QPushButton::clicked, this, [this] { platform::runHandler([this] { SaveDirClick(); }); });
    connect(BbtnExcelOut, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ExcelOutClick(); }); });
}

TakeChoices TdlgStkTakeFilter::choices() const
{
    // The store stays empty here; extractChoices and ExportStores supply it themselves.
    TakeChoices c;
    // A combo without a selection reports -1, which the clamp turns into the first entry. The sort
    // index is passed on as it is, since takeOrderBy clamps it.
    c.grouping = TakeGroup(qBound(0, groupingIndex(), 4));
    c.sort = sortIndex();
    c.period = TakePeriod(qBound(0, cbPeriod->currentIndex(), 1));
    c.stock = TakeStock(qBound(0, stock->currentIndex(), 2));
    // Repeats the rule of the combo handler, so the statements do not depend on the state of the
    // disabled combo.
    c.variance =
        c.stock == TakeStock::NotKeyed ? TakeVariance::All : TakeVariance(qBound(0, variance->currentIndex(), 4));
    return c;
}

PresenceCheck TdlgStkTakeFilter::presenceCheck(const ExtractChoices &choices)
{
    // The parameter hides the member function of the same name, hence "this->"; the period comes
    // from this dialog's controls and the store from the parameter.
    return {module().qryCheckStk, takeCheckSql(this->choices().period, choices.store.code)};
}

ExtractionOf<TakeChoices> TdlgStkTakeFilter::extractChoices(const ExtractChoices &choices)
{
    TdmStkTakeFilter &m = module();
    // Both row datasets are reset, not just the one about to be used. A filter left on the figures
    // would make the lookup by link ID miss, and the items would show zeros.
    for (data::Dataset *d : {m.tblStock, m.tblStockSupp, m.qrySumBal}) {
        d->close();
        d->setFiltered(false);
        d->setFilter(QString());
    }
    TakeChoices c = this->choices();
    c.store = choices.store.code;
    m.qrySumBal->setSql(takeFiguresSql(c.period, c.stock, c.variance, c.store));
    // The figures must be open before any item row is read, because the module's calculated fields
    // look them up row by row and stay at zero while this query is closed.
    m.qrySumBal->open();
    // The column is named through "Mas", the alias that takeItemsSql gives to its item or supplier
    // table.
    const QString sql = takeItemsSql(c.grouping, c.sort, c.period, c.stock, c.variance, c.store,
                                     restrictionSqlTerm(QStringLiteral("Mas.M_Supplier")));
    // The status is taken from the combo texts, for example "Stock Keyed Only, (>0) Variance".
    const ReportCaptions captions{.period = c.period == TakePeriod::BeforeMonthEnd
                                                ? QStringLiteral("Before Month End processing")
                                                : QStringLiteral("After Month End Processing"),
                                  .status = stock->currentText() + QStringLiteral(", ") + variance->currentText()};
    // The item statement is returned with its dataset, not run here. The choices go along with the
    // store filled in, and createStkTakeReport picks the row dataset again by the same supplier
    // test.
    return {{m.itemRows(c.grouping == TakeGroup::Supplier), sql, captions}, c};
}

void TdlgStkTakeFilter::SaveDirClick()
{
    // The confirmation appears only when WriteSetting reports success. Saving is not needed for an
    // export, which reads the folder from the edit field.
    if (session::WriteSetting(reportIni(), ExportSection, QStringLiteral("FILE_DIRECTORY"), Edit1->text().trimmed()))
        platform::Messages::plain(QStringLiteral("Save Done."));
}

void TdlgStkTakeFilter::ExcelOutClick()
{
    framework::TdlgSelctStore select;
    const QStringList stores = select.SelectStores();
    if (stores.isEmpty())
        return;
    ExportStores(stores);
}

// Each store is handled on its own: missing data, a database error or a failed write becomes a
// note, and the loop goes on with the next store. A store's lines are all collected before its
// file is written, so a database error halfway through leaves no partial file. The result lists
// only the files that were written.
QStringList TdlgStkTakeFilter::ExportStores(const QStringList &stores)
{
    const TakeChoices chosen = choices();
    QStringList written, notes;
    // Stays disabled until the loop has ended, so that the button cannot start a second export
    // meanwhile.
    BbtnExcelOut->setEnabled(false);
    auto *memo = new framework::TdlgMemo;
    const QString folder = Edit1->text().trimmed().isEmpty() ? session::appSettings().AppDir : Edit1->text().trimmed();
    // Each store's own extraction, apart from the report's datasets: the items
    // (never the supplier rows) and their figures for that store only.
    data::Dataset items, sums;
    // No database name is set for the items, as their statement names the database of each table
    // itself. The figure statement has a bare table name and needs the connection set on its
    // dataset.
    items.setObjectName(QStringLiteral("qryExportItems"));
    sums.setObjectName(QStringLiteral("qryExportSums"));
    sums.setDatabaseName(QStringLiteral("CoStkTakeFilterStk"));
    // The supplier statement selects no description, group, department, category or brand, all of
    // which the CSV line needs, so a supplier choice is exported in brand order.
    const TakeGroup group = chosen.grouping == TakeGroup::Supplier ? TakeGroup::Brand : chosen.grouping;
    for (const QString &store : stores) {
        try {
            // This is the query that presenceCheck also hands out, so its SQL is set anew for each
            // store and it is closed again at once.
            data::Dataset &check = *module().qryCheckStk;
            check.close();
            check.setSql(takeCheckSql(chosen.period, store));
            check.open();
            const bool found = !check.isEmpty();
            check.close();
            if (!found) {
                notes << store + QStringLiteral(" : ") + framework::filter::noDataFoundText();
                memo->AddLine(notes.last());
                continue;
            }
            items.close();
            items.setSql(takeItemsSql(group, chosen.sort, chosen.period, chosen.stock, chosen.variance, store,
                                      itemRestrictionSqlTerm(takeAppTable(QStringLiteral("Mas_Stock_Supp")))));
            items.open();
            sums.close();
            sums.setSql(takeFiguresSql(chosen.period, chosen.stock, chosen.variance, store));
            sums.open();
            QString desc;
            // A store missing from the list is still exported, with an empty description in its
            // heading.
            if (module().tblStore->locate(QStringLiteral("M_CODE"), store))
                desc = module().tblStore->fieldByName(QStringLiteral("M_DESC")).asString();
            QStringList lines = takeExportHeading(store, desc, platform::now());
            memo->AddLine(QStringLiteral("STOCK TAKE VARIANCE REPORT - ") + store);
            for (items.first(); !items.eof(); items.next()) {
                TakeExportRow r;
                auto text = [&items](const char *f) { return items.fieldByName(QLatin1String(f)).asString(); };
                r.code = text("M_PLUCODE");
                r.description = text("M_DESC");
                r.group = text("M_GROUP");
                r.department = text("M_DEPARTMENT");
                r.category = text("M_CATEGORY");
                r.brand = text("M_BRAND");
                // An item without a figure row keeps the zeros that TakeExportRow starts with and
                // is still written.
                if (sums.locate(QStringLiteral("S_PLULINKID"), text("M_PLULINKID"))) {
                    // The pointers follow columns 1 to 6 of takeFiguresSql; field 0 is the link
                    // ID, hence i + 1. Reordering either side alone would put figures under the
                    // wrong headings.
                    double *v[] = {&r.prevQty, &r.prevVal, &r.physQty, &r.physVal, &r.varQty, &r.varVal};
                    for (int i = 0; i < 6; ++i)
                        *v[i] = sums.field(i + 1).asFloat();
                }
                // Worked out from the two quantities, not the values: 10 in the book and 12
                // counted is a variance of 2, so 20.
                r.varPercent = variancePercent(r.prevQty, r.varQty);
                lines << takeExportLine(r);
                memo->AddLine(store + QStringLiteral(" > ") + r.code + u' ' + r.description);
            }
            const QString file = takeExportFileName(folder, store, platform::today());
            try {
                // The text is UTF-8 without a byte order mark, and the last line ends with a line
                // break too.
                platform::writeFileAtomically(
                    file, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
            } catch (const platform::FileWriteError &e) {
                notes << QString::fromUtf8(e.what());
                memo->AddLine(notes.last());
                // Skips the entry in the written list below; the note has already been made.
                continue;
            }
            written << file;
        } catch (const data::DatabaseError &e) {
            notes << store + QStringLiteral(" : ") + QString::fromUtf8(e.what());
            memo->AddLine(notes.last());
        }
    }
    BbtnExcelOut->setEnabled(true);
    memo->BtnCloseClick();
    // An export without notes ends with no message. Otherwise one message gives all notes and, if
    // there are any, the files that were still written.
    if (!notes.isEmpty())
        platform::Messages::error(QStringLiteral("Stock Take Variance Export:\r\n") + notes.join(QStringLiteral("\r\n")) +
                                  (written.isEmpty() ? QString() : QStringLiteral("\r\n\r\nWritten:\r\n") +
                                                                       written.join(QStringLiteral("\r\n"))));
    return written;
}

// --- report dialogs --------------------------------------------------------

const QList<TakeReportRow> &takeReports()
{
    // Built once, on the first call, and shared afterwards.
    static const QList<TakeReportRow> rows = [] {
        QList<TakeReportRow> r;
        // Must stay in the order of TakeGroup, since createStkTakeReport uses the grouping's value
        // as the index into this list.
        const struct {
            TakeGroup g;
            const char *letter, *word, *field, *text;
        } groups[] = {{TakeGroup::Brand, "B", "Brand", "M_BRAND", "BrandDesc"},
                      {TakeGroup::Category, "C", "Category", "M_CATEGORY", "CatDesc"},
                      {TakeGroup::Group, "G", "Group", "M_GROUP", "GroupDesc"},
                      {TakeGroup::Department, "D", "Department", "M_DEPARTMENT", "DeptDesc"},
                      {TakeGroup::Supplier, "S", "Supplier", "M_SUPPLIER", "SuppDesc"}};
        // Brand, for example, becomes "StkTakeB" with the document name "Stock Take Variance By
        // Brand".
        for (const auto &g : groups)
            r << TakeReportRow{g.g, QStringLiteral("StkTake") + QLatin1String(g.letter),
                               QStringLiteral("Stock Take Variance By ") + QLatin1String(g.word),
                               QLatin1String(g.field), QLatin1String(g.text),
                               QStringLiteral("Stock Take Variance Report By ") + QLatin1String(g.word)};
        return r;
    }();
    return rows;
}

QDialog *createStkTakeReport(TdmStkTakeFilter &module, const TakeChoices &choices, const ReportInputs &in)
{
    using framework::Picture;
    // The clamp keeps the index within the five rows, as at() requires.
    const TakeReportRow &row = takeReports().at(qBound(0, int(choices.grouping), 4));
    AnalysisReportRow dialog;
    dialog.shortName = row.shortName;
    dialog.docName = row.docName;
    AnalysisReportData data;
    data::Dataset *rows = module.itemRows(row.grouping == TakeGroup::Supplier);
    data.dataset = rows;
    // These names, and those of the values below, must match the calculated fields that the data
    // module adds.
    for (const char *q : {"TotalPrevBal", "TotalBal", "TotalLost"})
        data.pictures.insert(QLatin1String(q), Picture::Qty);
    for (const char *v : {"TotalPrevBalVal", "TotalBalVal", "TotalLostVal"})
        data.pictures.insert(QLatin1String(v), Picture::Cos);
    data.pictures.insert(QStringLiteral("TotalVariance"), Picture::Var);
    // The variance percentage of the summed figures of each group and of the
    // report, from the rows OK has just filtered.
    struct Sums {
        // Quantities are summed and the percentage is taken once at the end, because row
        // percentages cannot be added. Books of 10 and 90 with variances of 1 and -1 give 0 in
        // total, although the rows show 10 and about -1.11.
        double book = 0, variance = 0;
    };
    auto percentText = [](const Sums &s) {
        return platform::formatFloat(framework::pictureFormat(Picture::Var), variancePercent(s.book, s.variance));
    };
    QHash<QString, Sums> groups;
    Sums all;
    // The fields read here are calculated ones, so the module's figure query must still be open
    // during this pass.
    for (rows->first(); !rows->eof(); rows->next()) {
        const double book = rows->fieldByName(QStringLiteral("TotalPrevBal")).asFloat();
        const double variance = rows->fieldByName(QStringLiteral("TotalLost")).asFloat();
        // The first row of a group creates its entry with zero sums; rows with a blank group field
        // are collected under the empty key.
        Sums &g = groups[rows->fieldByName(row.groupField).asString()];
        g.book += book;
        g.variance += variance;
        all.book += book;
        all.variance += variance;
    }
    // Puts the dataset back on its first row after the pass has run it to the end.
    rows->first();
    QHash<QString, QString> groupTexts;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        groupTexts.insert(it.key(), percentText(it.value()));
    const QString total = percentText(all);
    const QString groupField = row.groupField;
    // The group footer prints with the group's last row current.
    auto groupPercent = [rows, groupTexts, groupField] {
        // The group is looked up from the current row at print time; a closed dataset gives an
        // empty text instead of a field access.
        return rows->isOpen() ? groupTexts.value(rows->fieldByName(groupField).asString()) : QString();
    };
    // The handlers outlive this call, so they hold copies of the inputs and texts. The row dataset
    // is held only as a pointer, so the module must live as long as the dialog.
    data.calcHandlers = {{QStringLiteral("ppVStoreFromCalc"), [in] { return in.stores.caption; }},
                         {QStringLiteral("ppVPeriodCalc"), [in] { return in.captions.period; }},
                         {QStringLiteral("ppVariable4Calc"), [in] { return in.captions.sort; }},
                         {QStringLiteral("ppVariable3Calc"), [in] { return in.captions.status; }},
                         {QStringLiteral("ppVariable2Calc"), [total] { return total; }},
                         {QStringLiteral("ppVariable1Calc"), groupPercent}};
    data.criteria = [in] { return in.criteria; };
    return createAnalysisReport(dialog, data);
}

}  // namespace stockanalysis
