// The inactive, expire and package listing filters and their report dialogs.
#include "stockanalysis/listings/dlg_MasterListing.h"

#include "session/AppSettings.h"
#include "session/ReportCatalogue.h"
#include "framework/analysis/AnalysisReport.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace stockanalysis::listings {

namespace {

// The fixed texts in which the three listings differ. The constructor uses the first three,
// createListingReport the last two.
struct ListingShape {
    const char *objectName;
    const char *caption;
    const char *connection;
    const char *reportForm;
    const char *docName;
};

// Picks the entry by the enum's value, so the array must follow the order Inactive, Expire,
// Package: Expire has value 1 and gives "Stock Expire". A new listing without an entry would read
// past the end.
const ListingShape &shapeOf(MasterListing listing)
{
    static const ListingShape shapes[] = {
        {"dlgInActiveFilter", "Inactive Stock Filter", "CoInActiveAppDB", "dlgInActiveDoc", "Inactive Stock"},
        {"dlgExpireFilter", "Stock Expire Filter", "CoExpireAppDB", "dlgExpireDoc", "Stock Expire"},
        {"dlgPackageFilter", "Packaging Filter", "CoPackageAppDB", "dlgPackageDoc", "Stock Package"},
    };
    return shapes[int(listing)];
}

// Serves both as an entry of the list and as the text selected by default. The two must match
// exactly, because a combo box that is not editable ignores setCurrentText with a text it does not
// contain.
const QString kAllPackages = QStringLiteral("3. All Package");

// The listing's report over its rows (and the packages' components), with
// the captions and criteria OK worded.
QDialog *createListingReport(MasterListing listing, data::Dataset *rows, data::Dataset *components,
                             const framework::filter::ReportInputs &in)
{
    using namespace framework::analysis;
    const ListingShape &shape = shapeOf(listing);
    AnalysisReportRow row{QStringLiteral("Stock"), QLatin1String(shape.docName), QString(),
                          framework::TemplateFolder::Misc, {}, {}};
    AnalysisReportData data;
    data.dataset = rows;
    using Captions = framework::filter::ReportCaptions;
    // The handler names are shared between listings with different meanings: ppVariable1Calc
    // carries the "before" date for the expire listing but the package type for the package
    // listing.
    data.calcHandlers << framework::TextBinding{QStringLiteral("ppVSortCalc"), captionOf(in, &Captions::sort)};
    if (listing == MasterListing::Expire)
        data.calcHandlers << framework::TextBinding{QStringLiteral("ppVariable1Calc"), captionOf(in, &Captions::before)}
                          << framework::TextBinding{QStringLiteral("ppVariable2Calc"),
                                                    captionOf(in, &Captions::included)};
    if (listing == MasterListing::Package) {
        data.calcHandlers << framework::TextBinding{QStringLiteral("ppVariable1Calc"), captionOf(in, &Captions::type)};
        // Only the package listing has a component query; for the others the pointer is null, so
        // it must not be bound outside this branch.
        data.morePipelines << framework::PipelineBinding{QStringLiteral("ppDBStockHM"), components};
        data.pictures.insert(QStringLiteral("M_QTY"), framework::Picture::Qty);
    }
    // The lambda copies the inputs, so the report can ask for its criteria at any later time
    // without depending on the caller's object.
    data.criteria = [in] { return in.criteria; };
    framework::ReportDialogConfig config = analysisReportConfig(row, data);
    config.caption = QStringLiteral("Listing");
    if (listing == MasterListing::Expire)
        config.layoutBaseName = QStringLiteral("Stock Expire.rtm");  // saved layouts: "Stock Expire.rtm n.rtm"
    // Created without a parent, so the caller takes over the ownership.
    auto *dialog = new framework::TdlgReport(std::move(config));
    dialog->setObjectName(QLatin1String(shape.reportForm));
    return dialog;
}

}  // namespace

// Connects the item database and creates the listing's query without a statement; BitBtn1Click
// supplies and opens it. Controls that belong to another listing are not created and stay null, so
// later code must test the listing or the pointer first.
TdlgMasterListingFilter::TdlgMasterListingFilter(MasterListing listing, QWidget *parent)
    : QDialog(parent), m_listing(listing), m_module(this)
{
    const ListingShape &shape = shapeOf(listing);
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(QLatin1String(shape.caption));

    const QString appDb = QLatin1String(shape.connection);
    m_module.connect("dbStock", appDb, "POSAPP");
    qryStock = m_module.dataset("qryStock", appDb);
    if (listing == MasterListing::Package) {
        data::Dataset *search = m_module.dataset(
            "qryStockSearch", appDb,
            {QStringLiteral("Select M_PluLinkID, M_Desc, M_Color, M_Size, M_StockPack From Mas_Stock"),
             QStringLiteral("Order By M_PluLinkID")});
        // The packages' items look up their parts there when the report
        // prints: read on a worker meanwhile.
        search->openAhead();
        // Holds the components of one package. The parameter has the name of the item key, and
        // BitBtn1Click links this query to qryStock before opening it, so it stays closed here.
        qryStockHM = m_module.dataset("qryStockHM", appDb,
                                      {QStringLiteral("Select * From Mas_Stock_HM Where M_PluLinkID = :M_PLULINKID")});
        // Each lookup matches the component's M_HMPLULINKID with M_PLULINKID in the item list and
        // brings in one column, so a component shows its own description and not that of the
        // package.
        session::DataModule::addLookups(qryStockHM, {{"Description", "M_HMPLULINKID", search, "M_PLULINKID", "M_DESC"},
                                                 {"Attribute", "M_HMPLULINKID", search, "M_PLULINKID", "M_COLOR"},
                                                 {"Size", "M_HMPLULINKID", search, "M_PLULINKID", "M_SIZE"},
                                                 {"StockPack", "M_HMPLULINKID", search, "M_PLULINKID", "M_STOCKPACK"}});
    }

    auto *form = new QFormLayout;
    if (listing == MasterListing::Expire) {
        SpinEdit1 = new QSpinBox(this);
        SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
        // Negative days are allowed and move the date into the past: -7 gives the day a week ago.
        SpinEdit1->setRange(-99999, 99999);
        SpinEdit1->setValue(30);
        auto *days = new QHBoxLayout;
        days->addWidget(SpinEdit1);
        days->addWidget(new QLabel(QStringLiteral("Days."), this));
        form->addRow(QStringLiteral("Stock Expiry Date Within"), days);
        CheckBox1 = new QCheckBox(QStringLiteral("Include Expired Stock"), this);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        form->addRow(CheckBox1);
    }
    if (listing == MasterListing::Package) {
        ComboBox1 = new QComboBox(this);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems({QStringLiteral("1. Un-Countable Package"), QStringLiteral("2. Countable Package"),
                             kAllPackages});
        ComboBox1->setCurrentText(kAllPackages);
        form->addRow(QStringLiteral("Package Type"), ComboBox1);
    }
    // sort() casts the index of this list to ListingSort, so the entries must keep the enum's
    // order. "Expiry Date" is added last and only for the expire listing, which leaves the first
    // two indexes the same for all.
    cbSort = new QComboBox(this);
    cbSort->setObjectName(QStringLiteral("cbSort"));
    cbSort->addItems({QStringLiteral("Sku Code"), QStringLiteral("Description")});
    if (listing == MasterListing::Expire)
        cbSort->addItem(QStringLiteral("Expiry Date"));
    form->addRow(QStringLiteral("Stock Sort By"), cbSort);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(framework::filter::okCloseRow(this, BitBtn1, BitBtn2));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { reject(); }); });
}

TdlgMasterListingFilter::~TdlgMasterListingFilter() = default;

// Sets the package type back to all packages whenever the window is shown. The sort, the days and
// the check box keep what was chosen before.
void TdlgMasterListingFilter::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ComboBox1)
        ComboBox1->setCurrentText(kAllPackages);
}

// A combo box without a selection reports -1, which is raised to 0 and so gives the first sort.
ListingSort TdlgMasterListingFilter::sort() const { return ListingSort(std::max(0, cbSort->currentIndex())); }

// Reads the controls and the restriction term afresh on each call and stores nothing, so the
// result follows the choices of the moment.
QString TdlgMasterListingFilter::statement() const
{
    const QString restriction = listingRestrictionTerm();
    switch (m_listing) {
    case MasterListing::Inactive: return inactiveSql(sort(), restriction);
    case MasterListing::Expire:
        return expireSql({SpinEdit1->value(), CheckBox1->isChecked(), sort(), platform::today()}, restriction);
    case MasterListing::Package: return packageSql(ComboBox1->currentText(), sort(), restriction);
    }
    return {};
}

// Takes the choices in one go: first the statement, then captions and criteria, then the queries,
// and finally the report over them. An error while opening leaves before any report is created.
void TdlgMasterListingFilter::BitBtn1Click()
{
    const QString sql = statement();
    const bool withCriteria = session::appSettings().ReportWithFilterCriteria == u"T";
    // Starts from empty inputs, so that no criteria of an earlier OK remain when the setting is
    // off. The inactive listing gets no criteria at all.
    m_inputs = {};
    m_inputs.captions.sort = cbSort->currentText();
    if (m_listing == MasterListing::Expire) {
        if (withCriteria)
            m_inputs.criteria = expireCriteria({SpinEdit1->value(), CheckBox1->isChecked(), sort(), platform::today()});
        // The last day of the span as printed: with 30 days on 10 March the text is the 9 April
        // date, day first.
        m_inputs.captions.before = platform::today()
                                                               .addDays(SpinEdit1->value())
                                                               .toString(QStringLiteral("dd/MM/yyyy"));
        m_inputs.captions.included = CheckBox1->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    if (m_listing == MasterListing::Package) {
        if (withCriteria)
            m_inputs.criteria = packageCriteria(ComboBox1->currentText());
        m_inputs.captions.type = ComboBox1->currentText();
    }
    if (m_listing == MasterListing::Package)
        session::showSqlMessage(sql);
    // From the second OK on, this query is still linked to qryStock, so it is closed before the
    // rows of its master are replaced.
    if (qryStockHM)
        qryStockHM->close();
    qryStock->close();
    qryStock->setSql(sql);
    qryStock->open();
    if (qryStockHM) {
        // The link comes before the opening, since the statement needs a value for :M_PLULINKID
        // from the current item.
        qryStockHM->setMasterSource(qryStock);
        qryStockHM->open();
    }
    // The pointer deletes the dialog after the modal run, also when an exception ends it. The
    // queries stay open until the next OK, and the dialog reads them while it is shown.
    std::unique_ptr<QDialog> report(createListingReport(m_listing, qryStock, qryStockHM, m_inputs));
    platform::Modal::exec(report.get());
}

}  // namespace stockanalysis::listings
