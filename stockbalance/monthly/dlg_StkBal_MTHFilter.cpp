// The monthly stock balance window: grid, edits, carry forward, print, CSV.

#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "framework/ReportDialogConfig.h"
#include "framework/dlg_Report.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "stockbalance/monthly/MonthCalcRun.h"
#include "stockbalance/monthly/MonthFigures.h"
#include "stockbalance/monthly/MonthGridModel.h"
#include "stockbalance/monthly/dlg_StkBal_MTHCalc.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stockbalance::monthly {

namespace {

// Shows the monthly table for one month and year, optionally for one store, and lets the user edit
// its figures, carry closings forward, print, or write a CSV. The constructor opens the
// connections and the table, builds the controls and applies the first filter. Grid, export, carry
// forward and edits all work on the same dataset, tblMoveMONTH, so its filter decides which rows
// they see and each of them may move its current record. Data Calc and carry forward run between
// beginWrite and endWrite, and after a write the table is refreshed so that the grid shows what
// was stored.
QStringList yearTexts()
{
    QStringList years;
    for (int y = 2010; y <= 2025; ++y)
        years << QString::number(y);
    return years;
}

// The month and store combos are not editable, so their text is one of the items. The year combos
// are editable: their list is only a suggestion, and typed text goes through parseYear before it
// is used.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEditable(editable);
    return c;
}

// Auto-default is off so that Enter, pressed for instance after typing a year, does not click one
// of the dialog's buttons.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void yearError(const QString &text)
{
    platform::Messages::error(QStringLiteral("'%1' is not a valid year.").arg(text.trimmed()));
}

}  // namespace

// The position is the month number less one, and the combos are read by index, so the order must
// stay January to December. The texts themselves appear in the combos, the printed report and the
// carry forward question. The list is static because callers get a reference to it.
const QStringList &monthTexts()
{
    static const QStringList months = {"JANUANRY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                       "JULY",     "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return months;
}

// The order matters: the store query must be open before the lookup field uses it, the extra
// fields must be added before the table opens, and the controls need both datasets for the store
// list and the grid model.
TdlgStkBal_MTHFilter::TdlgStkBal_MTHFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgStkBal_MTHFilter"));
    setWindowTitle(QLatin1String(MonthlyTitle));
    // Opened for writing because edits, carry forward and the calculation window all write through
    // this connection; CoData3 only serves the store list here.
    CoData2 = m_module.connect("CoData2", QStringLiteral("CoData2"), "POSSTK", session::DataModule::ReadWrite);
    CoData3 = m_module.connect("CoData3", QStringLiteral("CoData3"), "POSSYS");
    qryStore = m_module.dataset("qryStore", QStringLiteral("CoData3"), {"Select M_Code, M_Desc From Mas_Store", "oRDER BY m_cODE"});
    qryStore->open();

    tblMoveMONTH = m_module.dataset("tblMoveMONTH", QStringLiteral("CoData2"));
    tblMoveMONTH->setTableName(QStringLiteral("STK_MOVEMENT_MONTH"));
    tblMoveMONTH->setIndexFieldNames(QStringLiteral("S_STORE"));
    // Shows the store's description beside its code by matching S_STORE with M_CODE in the store
    // query, so the monthly table need not hold it.
    tblMoveMONTH->addLookupField(QStringLiteral("StoreDesc"), QStringLiteral("S_STORE"), qryStore,
                                 QStringLiteral("M_CODE"), QStringLiteral("M_DESC"));
    // These six columns are not stored; tblMoveMONTHCalcFields works them out for each record.
    for (const char *name : {CostTotalIn, CostTotalOut, PriceTotalIn, PriceTotalOut, BalCost, BalTotl})
        tblMoveMONTH->addCalculatedField(QLatin1String(name), QMetaType::Double);
    tblMoveMONTH->setOnCalcFields([this](data::Dataset &d) { tblMoveMONTHCalcFields(d); });
    tblMoveMONTH->open();
    for (const GridColumn &c : gridColumns()) {
        data::Field &f = tblMoveMONTH->fieldByName(QLatin1String(c.field));
        f.setDisplayLabel(QLatin1String(c.title));
        // Amounts show two decimals, so 5 appears as 5.00. Month and year are numeric too but are
        // left out, or March would read 3.00.
        if (f.isNumeric() && f.fieldName() != u"S_MONTH" && f.fieldName() != u"S_YEAR")
            f.setDisplayFormat(QStringLiteral("#0.00"));
    }

    m_pipeline = std::make_unique<report::DatasetPipeline>(QStringLiteral("ppDBPipeline1"), tblMoveMONTH);
    m_report = std::make_unique<report::Report>(QStringLiteral("ppReport1"));
    m_report->setDocumentName(windowTitle());
    m_report->registerPipeline(m_pipeline.get());
    m_report->registerPreviewHandler(QStringLiteral("ppReport1PreviewFormCreate"),
                                     [](report::PreviewWindow &window) { window.maximiseAtPageWidth(); });
    buildControls();

    // FormCreate: this month of this year, the default store, the rows filtered.
    const QDate today = platform::today();
    wwDBLookupCombo1->setCurrentText(session::appSettings().DefaultStore.trimmed());
    // The index counts from 0, so July, month 7, selects item 6.
    wwDBComboBox1->setCurrentIndex(today.month() - 1);
    // The combo is editable, so a year outside the list is still set as its text.
    wwDBComboBox2->setCurrentText(QString::number(today.year()));
    // Called directly, not through a click, so the window opens already filtered to the current
    // month instead of showing every month in the table.
    cxButton1Click();
    LabelMsg->clear();
    m_templateFile = QDir(framework::templateFolderPath(framework::TemplateFolder::Analysis))
                         .filePath(QLatin1String(MonthlyTitle) + QStringLiteral(".rtm"));
}

TdlgStkBal_MTHFilter::~TdlgStkBal_MTHFilter()
{
    // The report before its pipeline, both before the module's datasets.
    m_report.reset();
    m_pipeline.reset();
}

// Called once from the constructor, after the datasets are open. The signals are connected last,
// when every control they touch exists.
void TdlgStkBal_MTHFilter::buildControls()
{
    auto *top = new QGridLayout;
    cbStore = new QCheckBox(QStringLiteral("Select Store"), this);
    cbStore->setObjectName(QStringLiteral("cbStore"));
    QStringList stores;
    // Reads the codes through the shared cursor of qryStore, which is left at the end; the
    // calculation window later starts again from first().
    for (qryStore->first(); !qryStore->eof(); qryStore->next())
        stores << qryStore->fieldByName(QStringLiteral("M_CODE")).asString();
    wwDBLookupCombo1 = combo(this, "wwDBLookupCombo1", stores, false);
    wwDBComboBox1 = combo(this, "wwDBComboBox1", monthTexts(), false);
    wwDBComboBox2 = combo(this, "wwDBComboBox2", yearTexts(), true);
    cxButton1 = button(this, "cxButton1", "FILTER");
    cxButton2 = button(this, "cxButton2", "Excel Out");
    cxButton3 = button(this, "cxButton3", "Print");
    cbDesign = new QCheckBox(QStringLiteral("Designer"), this);
    cbDesign->setObjectName(QStringLiteral("cbDesign"));
    cxButton4 = button(this, "cxButton4", "Data Calc");
    cxButton5 = button(this, "cxButton5", "Close");
    top->addWidget(cbStore, 0, 0);
    top->addWidget(wwDBLookupCombo1, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Select MONTH"), this), 1, 0);
    top->addWidget(wwDBComboBox1, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("YEAR"), this), 1, 2);
    top->addWidget(wwDBComboBox2, 1, 3);
    top->addWidget(cxButton1, 1, 4);
    top->addWidget(cxButton2, 0, 5);
    top->addWidget(cxButton3, 0, 6);
    top->addWidget(cbDesign, 1, 6);
    top->addWidget(cxButton4, 0, 7);
    top->addWidget(cxButton5, 0, 8);

    LabelMsg = new QLabel(this);
    LabelMsg->setObjectName(QStringLiteral("LabelMsg"));
    LabelMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The model hands each typed figure to saveFigure. runHandler wraps the call as it does for
    // the buttons, and saved starts as false so that a save cut short by an exception does not
    // count as written.
    m_model = new MonthGridModel(
        tblMoveMONTH,
        [this](int row, const QString &field, const QString &text) {
            bool saved = false;
            platform::runHandler([&] { saved = saveFigure(row, field, text); });
            return saved;
        },
        this);
    wwDBGrid1 = new QTableView(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setModel(m_model);
    wwDBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    wwDBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    auto *bottom = new QHBoxLayout;
    DBText1 = new QLabel(this);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    cbEdit = new QCheckBox(QStringLiteral("EDIT"), this);
    cbEdit->setObjectName(QStringLiteral("cbEdit"));
    cxButton6 = button(this, "cxButton6", "C/Forward To");
    wwDBComboBox3 = combo(this, "wwDBComboBox3", monthTexts(), false);
    // The target month and year start empty, so the user has to choose both before anything can be
    // carried forward.
    wwDBComboBox3->setCurrentIndex(-1);
    wwDBComboBox4 = combo(this, "wwDBComboBox4", yearTexts(), true);
    wwDBComboBox4->setCurrentIndex(-1);
    bottom->addWidget(new QLabel(QStringLiteral("Change : "), this));
    bottom->addWidget(DBText1, 1);
    bottom->addWidget(cbEdit);
    bottom->addWidget(cxButton6);
    bottom->addWidget(wwDBComboBox3);
    bottom->addWidget(wwDBComboBox4);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LabelMsg);
    layout->addWidget(wwDBGrid1, 1);
    layout->addLayout(bottom);
    resize(1100, 600);

    // Gives the buttons one common path: the click runs the member function inside runHandler.
    // Close is connected straight to reject, as it does no work of its own.
    const auto handle = [this](QPushButton *b, void (TdlgStkBal_MTHFilter::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    handle(cxButton1, &TdlgStkBal_MTHFilter::cxButton1Click);
    handle(cxButton2, &TdlgStkBal_MTHFilter::cxButton2Click);
    handle(cxButton3, &TdlgStkBal_MTHFilter::cxButton3Click);
    handle(cxButton4, &TdlgStkBal_MTHFilter::cxButton4Click);
    handle(cxButton6, &TdlgStkBal_MTHFilter::cxButton6Click);
    connect(cxButton5, &QPushButton::clicked, this, &QDialog::reject);
    // Uses toggled, so a change of the box made in code would also run cbEditClick unless signals
    // are blocked.
    connect(cbEdit, &QCheckBox::toggled, this, [this] { platform::runHandler([this] { cbEditClick(); }); });
    // The selection model is created by setModel, so this connection must come after it and would
    // be lost if the grid were given another model.
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentRow(); });
    // A model reset clears the current cell without sending currentRowChanged, so the label below
    // the grid needs this second trigger.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { showCurrentRow(); });
}

// Gives monthTotals a reader that fetches a column of the record being calculated, then stores the
// six results in the added fields. The grid and the CSV can show them like stored columns, and
// BalCost is the value that carry forward sends on.
void TdlgStkBal_MTHFilter::tblMoveMONTHCalcFields(data::Dataset &d)
{
    const MonthTotals t = monthTotals([&d](const char *column) { return d.fieldByName(QLatin1String(column)).asFloat(); });
    d.fieldByName(QLatin1String(CostTotalIn)).setValue(t.costIn);
    d.fieldByName(QLatin1String(CostTotalOut)).setValue(t.costOut);
    d.fieldByName(QLatin1String(PriceTotalIn)).setValue(t.priceIn);
    d.fieldByName(QLatin1String(PriceTotalOut)).setValue(t.priceOut);
    d.fieldByName(QLatin1String(BalCost)).setValue(t.balCost);
    d.fieldByName(QLatin1String(BalTotl)).setValue(t.balTotl);
}

// Moves the dataset to the grid's current row and shows its S_UPDATE. The row is checked against
// the record count because a filter or refresh may have left fewer rows than the grid's old
// position.
void TdlgStkBal_MTHFilter::showCurrentRow()
{
    const QModelIndex current = wwDBGrid1->currentIndex();
    if (!current.isValid() || current.row() >= tblMoveMONTH->recordCount()) {
        DBText1->clear();
        return;
    }
    // Grid rows count from 0, record numbers from 1.
    tblMoveMONTH->setRecNo(current.row() + 1);
    DBText1->setText(tblMoveMONTH->fieldByName(QStringLiteral("S_UPDATE")).asString());
}

// Reads the year first and reports a bad one; a month combo without a selection has index -1,
// gives month 0 and returns false without a message. Use the two results only when this returns
// true.
bool TdlgStkBal_MTHFilter::chosenMonth(int *month, int *year) const
{
    if (!parseYear(wwDBComboBox2->currentText(), year)) {
        yearError(wwDBComboBox2->currentText());
        return false;
    }
    *month = wwDBComboBox1->currentIndex() + 1;
    return *month >= 1;
}

// With store HQ01, March and 2024 the filter reads S_Store='HQ01' And S_MONTH=3 And S_YEAR=2024.
// If the choice is not valid the earlier filter stays in force.
void TdlgStkBal_MTHFilter::cxButton1Click()
{
    int month = 0, year = 0;
    if (!chosenMonth(&month, &year))
        return;
    QString text = QStringLiteral("S_MONTH=%1 And S_YEAR=%2").arg(month).arg(year);
    if (cbStore->isChecked())
        text = QStringLiteral("S_Store=") + data::quotedStr(wwDBLookupCombo1->currentText()) + QStringLiteral(" And ") + text;
    // The filter is off while its text changes and is switched on again with the new condition
    // complete.
    tblMoveMONTH->setFiltered(false);
    tblMoveMONTH->setFilter(text);
    tblMoveMONTH->setFiltered(true);
    // Kept for the report: the combos may be changed without pressing FILTER, and the printout
    // must name the month of the rows it holds.
    m_shownMonth = wwDBComboBox1->currentText();
    m_shownYear = wwDBComboBox2->currentText();
}

// Writes the rows that pass the current filter, with the titles as first line and the columns in
// grid order. The whole text is built in memory and written at the end in one call.
void TdlgStkBal_MTHFilter::ExportGridToCsv(const QString &fileName)
{
    const std::vector<GridColumn> &columns = gridColumns();
    QStringList titles;
    for (const GridColumn &c : columns)
        titles << QLatin1String(c.title);
    QByteArray out = csvLine(titles);
    // The fields are looked up once before the loop, in the same order as the titles, so each
    // value stands under its own heading.
    std::vector<data::Field *> fields;
    for (const GridColumn &c : columns)
        fields.push_back(&tblMoveMONTH->fieldByName(QLatin1String(c.field)));
    // The loop moves the shared record position, so it is noted here and restored afterwards. With
    // no rows there is no record to return to, hence the test for a number above 0.
    const int current = tblMoveMONTH->recNo();
    for (tblMoveMONTH->first(); !tblMoveMONTH->eof(); tblMoveMONTH->next()) {
        QStringList values;
        for (data::Field *f : fields)
            values << csvValue(f->value(), f->isNumeric());
        out += csvLine(values);
    }
    if (current > 0)
        tblMoveMONTH->setRecNo(current);
    platform::writeFileAtomically(fileName, out);
}

void TdlgStkBal_MTHFilter::cxButton2Click()
{
    QFileDialog SaveDialog1(this, QStringLiteral("Excel Out"));
    SaveDialog1.setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1.setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1.setNameFilters({QStringLiteral("CSV (MS-DOS) (*.csv)"), QStringLiteral("All Files (*.*)")});
    // Added by the dialog when the user types a name without an extension.
    SaveDialog1.setDefaultSuffix(QStringLiteral("CSV"));
    SaveDialog1.setOption(QFileDialog::DontUseNativeDialog);
    // The second test covers an accepted dialog with no file, where constFirst() would have
    // nothing to return.
    if (platform::Modal::exec(&SaveDialog1) != QDialog::Accepted || SaveDialog1.selectedFiles().isEmpty())
        return;
    ExportGridToCsv(SaveDialog1.selectedFiles().constFirst());
    // Reached only when the export returned normally; an exception from it skips this message.
    platform::Messages::plain(QStringLiteral("Excel Out Done."));
}

// Loads the template, fills in its captions and then either prints it or opens it in the designer.
// With Designer ticked, nothing is printed from here: printing is left to the callback given to
// the designer.
void TdlgStkBal_MTHFilter::cxButton3Click()
{
    // Applied to the template loaded here and to the designer's edited copy.
    const auto prepare = [this](report::Report &r) {
        const session::AppSettings &settings = session::appSettings();
        r.setPrinterName(settings.DefaultPrinter);
        r.setCaption(QStringLiteral("ppLblName"), settings.CompanyName + u' ' + settings.CompanyRegNo);
        r.setCaption(QStringLiteral("ppLblUser"), session::currentUser().UserLabel);
        r.setCaption(QStringLiteral("ppLabelMonth"), m_shownMonth);
        r.setCaption(QStringLiteral("ppLabelYear"), m_shownYear);
        r.setDevice(report::Device::Screen);
        r.setAllowPrintToFile(true);
    };
    // The file is read again on each print, so changes saved to the template are picked up without
    // reopening the window. prepare must follow the load, since it sets captions in the layout
    // just read.
    m_report->loadFromFile(platform::findCaseInsensitive(m_templateFile));
    prepare(*m_report);
    if (cbDesign->isChecked()) {
        if (session::UserHasAccess(framework::DesignRight))
            framework::openReportDesigner(*m_report, platform::findCaseInsensitive(m_templateFile),
                                          [prepare](report::Report &r) {
                                              prepare(r);
                                              r.print();
                                          });
        else
            platform::Messages::information(
                QStringLiteral("Access Denied !\r\nUser was not allow to entry this section (LEVEL)."));
        return;
    }
    m_report->print();
}

// Call endWrite only after this has returned true; on false nothing was changed, and the caller
// must simply leave. A call while a write is under way returns false without a message, a missing
// right is reported.
bool TdlgStkBal_MTHFilter::beginWrite()
{
    if (m_busy)
        return false;
    if (!mayWriteMonthFigures()) {
        platform::Messages::error(QStringLiteral("Access Denied !\r\nUser was not allow to change the monthly figures."));
        return false;
    }
    m_busy = true;
    // FILTER is disabled too, because a new filter would change the rows a running write works
    // from. Close stays enabled.
    for (QPushButton *b : {cxButton1, cxButton2, cxButton3, cxButton4, cxButton6})
        b->setEnabled(false);
    return true;
}

void TdlgStkBal_MTHFilter::endWrite()
{
    m_busy = false;
    for (QPushButton *b : {cxButton1, cxButton2, cxButton3, cxButton4, cxButton6})
        b->setEnabled(true);
}

// The buttons stay disabled for as long as the calculation window is open, because Done calls
// endWrite only when this function ends.
void TdlgStkBal_MTHFilter::cxButton4Click()
{
    if (!beginWrite())
        return;
    struct Done {
        TdlgStkBal_MTHFilter *self;
        ~Done() { self->endWrite(); }
    } done{this};
    {
        TdlgStkBal_MTHCalc calc(*this);
        platform::Modal::exec(&calc);
    }
    // The calculation wrote through the connection, not through this dataset, so the new figures
    // appear only after a refresh. The filter is then set anew from the combos.
    tblMoveMONTH->refresh();
    cxButton1Click();
}

// Takes BalCost of each row that passes the current filter and hands the list to carryForward for
// the target month. With one store filtered, only that store is carried. The target is exactly
// what the user chose: nothing moves it on from the shown month, so after December the next year
// has to be chosen as well.
void TdlgStkBal_MTHFilter::cxButton6Click()
{
    int year = 0;
    // April is item 3 and gives month 4; with no choice the index is -1, giving 0, which is
    // refused.
    const int month = wwDBComboBox3->currentIndex() + 1;
    if (month < 1) {
        platform::Messages::error(QStringLiteral("Please choose the month to bring the closing values forward to."));
        return;
    }
    if (!parseYear(wwDBComboBox4->currentText(), &year)) {
        yearError(wwDBComboBox4->currentText());
        return;
    }
    // Comes after the input checks, which can then return without releasing anything, and before
    // the question, so the filter buttons are already disabled while the user decides.
    if (!beginWrite())
        return;
    struct Done {
        TdlgStkBal_MTHFilter *self;
        ~Done() { self->endWrite(); }
    } done{this};
    if (!platform::Messages::confirm(QStringLiteral("Are you sure bring [CLOSING] forward to ") +
                                     wwDBComboBox3->currentText() + u'/' + wwDBComboBox4->currentText()))
        return;
    // The closings are collected completely before the first write, so the values sent do not
    // depend on rows the run itself changes.
    QList<QPair<QString, double>> closing;
    for (tblMoveMONTH->first(); !tblMoveMONTH->eof(); tblMoveMONTH->next())
        closing.append({tblMoveMONTH->fieldByName(QStringLiteral("S_STORE")).asString(),
                        tblMoveMONTH->fieldByName(QLatin1String(BalCost)).asFloat()});
    try {
        const QStringList sent = carryForward(*CoData2, closing, month, year);
        // Shows the last statement sent. An empty list is tested first, since constLast() needs at
        // least one element.
        LabelMsg->setText(sent.isEmpty() ? QString() : sent.constLast());
    } catch (const data::DatabaseError &e) {
        LabelMsg->clear();
        platform::Messages::error(QStringLiteral("Nothing was brought forward:\r\n") + QString::fromStdString(e.what()));
        return;
    }
    tblMoveMONTH->refresh();
    LabelMsg->setText(QStringLiteral("Done!"));
    platform::Messages::plain(QStringLiteral("Done."));
}

void TdlgStkBal_MTHFilter::cbEditClick()
{
    const bool editing = cbEdit->isChecked();
    if (editing && !mayWriteMonthFigures()) {
        // Unticking the box would send toggled and call this function again; the blocker keeps
        // that second call away. The model is not touched, so editing stays off.
        const QSignalBlocker quiet(cbEdit);
        cbEdit->setChecked(false);
        platform::Messages::error(QStringLiteral("Access Denied !\r\nUser was not allow to change the monthly figures."));
        return;
    }
    m_model->setEditable(editing);
}

// Stores one typed figure and returns true only when it is committed. The checks run from the
// cheapest to the database: column and row, rights, number, then the write.
bool TdlgStkBal_MTHFilter::saveFigure(int row, const QString &column, const QString &text)
{
    bool known = false;
    // The column name goes into editFigureSql and not into the parameters, so it must be one of
    // the grid's editable columns; calculated or unknown names end here without a message.
    for (const GridColumn &c : gridColumns())
        known = known || (c.editable && column == QLatin1String(c.field));
    if (!known || row < 0 || row >= tblMoveMONTH->recordCount())
        return false;
    // The right is checked again for each figure, as it was last checked when EDIT was ticked.
    if (!m_model->isEditable() || !mayWriteMonthFigures()) {
        platform::Messages::error(QStringLiteral("Access Denied !\r\nUser was not allow to change the monthly figures."));
        return false;
    }
    bool ok = false;
    // The C locale makes the dot the decimal sign whatever the system setting, so 12.5 is read the
    // same everywhere. Empty text is not a number and is refused, not taken as 0.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        platform::Messages::error(QStringLiteral("'%1' is not a valid number.").arg(text.trimmed()));
        return false;
    }
    // The record must be current before the parameters are built, because store, month and year
    // are read from it. They come from the row and not from the combos, which may have changed
    // since the last filter.
    tblMoveMONTH->setRecNo(row + 1);
    const QVariantMap params{{QStringLiteral("VALUE"), value},
                             {QStringLiteral("STORE"), tblMoveMONTH->fieldByName(QStringLiteral("S_STORE")).asString()},
                             {QStringLiteral("MONTH"), tblMoveMONTH->fieldByName(QStringLiteral("S_MONTH")).asInteger()},
                             {QStringLiteral("YEAR"), tblMoveMONTH->fieldByName(QStringLiteral("S_YEAR")).asInteger()}};
    try {
        // An exception from exec skips the commit and goes to the handler, which returns false so
        // that the model does not take the edit as saved.
        data::WriteTransaction write(*CoData2);
        CoData2->exec(editFigureSql(column), params);
        write.commit();
    } catch (const data::DatabaseError &e) {
        platform::Messages::error(QStringLiteral("The change was not saved:\r\n") + QString::fromStdString(e.what()));
        return false;
    }
    // Reads the row back so that the calculated totals follow the new figure.
    tblMoveMONTH->refresh();
    return true;
}

}  // namespace stockbalance::monthly
