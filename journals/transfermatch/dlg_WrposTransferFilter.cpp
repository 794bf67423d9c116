// The transfer matching window and its fixed-template report.

#include "journals/transfermatch/dlg_WrposTransferFilter.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "framework/ReportDialogConfig.h"
#include "framework/dlg_Report.h"
#include "framework/filter/FilterControls.h"
#include "framework/LookCboDlg2.h"
#include "journals/dm_StockJournal.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace journals {

namespace fl = framework::filter;

namespace {

// All stores, or a range of sending stores (ticked at first).
fl::StoreBoxLayout transferStoreBox()
{
    fl::StoreBoxLayout layout;
    layout.items = {{fl::StoreOption::All, QStringLiteral("RadioButton1"), QStringLiteral("All Store")},
                    {fl::StoreOption::Range, QStringLiteral("RadioButton2"), QStringLiteral("Select By Store"),
                     QStringLiteral("wwDBLookupCombo17"), QStringLiteral("wwDBLookupCombo18")}};
    layout.ticked = fl::StoreOption::Range;
    return layout;
}

}  // namespace

TdlgWrposTransferFilter::TdlgWrposTransferFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWrposTransferFilter"));
    setWindowTitle(QStringLiteral("Wrpos Transfer -Matching"));
    // Comes first, since the connection name and the store table used below belong to the module.
    m_module = std::make_unique<TdmStockJournal>();
    const QString stk = m_module->dbStk->databaseName();
    // The receivings that carry an upload reference, for the lookups below.
    tblRECV = data::makeDataset(this, "tblRECV", stk, {transferReceivingsSql()});
    tblRECV->setOpenOnDemand(true);
    tblRECV->open();
    tblTRFsend = data::makeDataset(this, "tblTRFsend", stk);
    // The lookups form a chain: S_SHIP2 finds the receiving's S_ID as S_DOWNLOAD_ID, and the last
    // two entries use that as their own key. If the receiving of a reference has S_ID 7, then 7
    // leads to its number and date.
    const session::LookupField lookups[] = {
        {"STOREDESC", "S_STORE_FROM", m_module->tblStore, "M_CODE", "M_DESC"},
        {"STORE_TODESC", "S_STORE_TO", m_module->tblStore, "M_CODE", "M_DESC"},
        {"S_DOWNLOAD_ID", "S_SHIP2", tblRECV, "S_SHIP2", "S_ID"},
        {"RECV_REFNO", "S_DOWNLOAD_ID", tblRECV, "S_ID", "S_REFNO"},
        {"RECV_DATE", "S_DOWNLOAD_ID", tblRECV, "S_ID", "S_DATE"},
    };
    for (const session::LookupField &l : lookups)
        tblTRFsend->addLookupField(QLatin1String(l.name), QLatin1String(l.key), l.source, QLatin1String(l.sourceKey),
                                   QLatin1String(l.result));
    // These two fields are filled by tblTRFsendCalcFields and not by the query. They and the
    // handler are in place before bitbtn1Click first opens the dataset.
    tblTRFsend->addCalculatedField(QStringLiteral("S_DOWNLOAD"), QMetaType::QString, 40);
    tblTRFsend->addCalculatedField(QStringLiteral("MATCHING_STATUS"), QMetaType::QString, 10);
    tblTRFsend->setOnCalcFields([this](data::Dataset &d) { tblTRFsendCalcFields(d); });

    m_pipeline = std::make_unique<report::DatasetPipeline>(QStringLiteral("ppDBPipeline1"), tblTRFsend);
    m_report = std::make_unique<report::Report>(QStringLiteral("ppReport1"));
    m_report->setDocumentName(windowTitle());
    // The report gets a plain pointer and m_pipeline keeps the ownership, so the pipeline has to
    // outlive the report.
    m_report->registerPipeline(m_pipeline.get());
    // Needs the module's store table, and must run before the default store is put into the combos
    // it creates.
    buildControls();
    const QString store = session::appSettings().DefaultStore;
    // Both ends of the range start at the default store, but only if the store table knows its
    // code; otherwise the combos stay as they were built. The text comes from the table's own
    // M_CODE, not from the setting.
    if (m_module->tblStore->locate(QStringLiteral("M_CODE"), store))
        for (const bool to : {false, true})
            storeBox->combo(fl::StoreOption::Range, to)
                ->setText(m_module->tblStore->fieldByName(QStringLiteral("M_CODE")).asString());
}

TdlgWrposTransferFilter::~TdlgWrposTransferFilter()
{
    // The report before its pipeline, the datasets before the module's connections.
    m_report.reset();
    m_pipeline.reset();
    // Left to their parent, the datasets would be deleted by the QObject destructor, which runs
    // after the members, m_module included, are gone. tblTRFsend goes first because its lookups
    // point to tblRECV.
    delete tblTRFsend;
    delete tblRECV;
}

void TdlgWrposTransferFilter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    storeBox = new fl::StoreBox(this, m_module->tblStore, nullptr, transferStoreBox());
    layout->addWidget(storeBox);

    auto *dates = new QGroupBox(QStringLiteral("Document Date - TRANSFER"), this);
    auto *dateRow = new QHBoxLayout(dates);
    // The cast relies on rangeControl creating a QDateEdit for RangeKind::Date.
    wwDBDateTimePicker1 = static_cast<QDateEdit *>(
        framework::filter::rangeControl(dates, framework::filter::RangeKind::Date, "wwDBDateTimePicker1", false, nullptr));
    wwDBDateTimePicker2 = static_cast<QDateEdit *>(
        framework::filter::rangeControl(dates, framework::filter::RangeKind::Date, "wwDBDateTimePicker2", true, nullptr));
    dateRow->addWidget(wwDBDateTimePicker1);
    dateRow->addWidget(new QLabel(QStringLiteral("To"), dates));
    dateRow->addWidget(wwDBDateTimePicker2);
    layout->addWidget(dates);

    auto *status = new QGroupBox(QStringLiteral("Matching Status"), this);
    cbStatus = new QComboBox(status);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->setEditable(true);
    cbStatus->addItems({QStringLiteral("All"), QStringLiteral("Pass"), QStringLiteral("Missing")});
    (new QHBoxLayout(status))->addWidget(cbStatus);
    layout->addWidget(status);

    cbDesigner = new QCheckBox(QStringLiteral("Report Designer"), this);
    cbDesigner->setObjectName(QStringLiteral("cbDesigner"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbDesigner);
    buttons->addStretch();
    bitbtn1 = new QPushButton(QStringLiteral("OK"), this);
    bitbtn1->setObjectName(QStringLiteral("bitbtn1"));
    bitbtn2 = new QPushButton(QStringLiteral("Close"), this);
    bitbtn2->setObjectName(QStringLiteral("bitbtn2"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them and could start the report.
    bitbtn1->setAutoDefault(false);
    bitbtn2->setAutoDefault(false);
    buttons->addWidget(bitbtn1);
    buttons->addWidget(bitbtn2);
    layout->addLayout(buttons);

    // bitbtn1Click catches database errors itself; other exceptions pass through it to runHandler.
    connect(bitbtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { bitbtn1Click(); }); });
    connect(bitbtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the controls into plain values, so the query, the filter and the captions of one OK agree
// with each other. With all stores chosen the two codes are ignored later on.
TransferMatchChoices TdlgWrposTransferFilter::choices() const
{
    TransferMatchChoices c;
    const fl::StoreChoice store = storeBox->choice();
    c.allStores = store.scope == fl::StoreScope::All;
    c.storeFrom = store.code;
    c.storeTo = store.codeTo;
    c.dateFrom = wwDBDateTimePicker1->date();
    c.dateTo = wwDBDateTimePicker2->date();
    c.status = cbStatus->currentText();
    return c;
}

QString TdlgWrposTransferFilter::templateFile() const
{
    // The lookup ignores case because a template's file name may be spelled differently on a file
    // system that tells cases apart.
    return platform::findCaseInsensitive(framework::templateFolderPath(framework::TemplateFolder::Journal) +
                                         QStringLiteral("/WRPOS Stock Transfer Journal - Matching.rtm"));
}

void TdlgWrposTransferFilter::tblTRFsendCalcFields(data::Dataset &d)
{
    // A null S_DOWNLOAD_ID means that the lookup found no receiving with this transfer's
    // reference.
    const bool missing = d.fieldByName(QStringLiteral("S_DOWNLOAD_ID")).isNull();
    // This is the value matchStatusFilter tests. Reference "U1" with a receiving gives "U1" and
    // "*Pass*"; without one it gives an empty text and "*Miss*". The query leaves out transfers
    // with an empty S_Ship2, so a matched row does not look like a missing one.
    d.fieldByName(QStringLiteral("S_DOWNLOAD")).setValue(missing ? QString() : d.fieldByName(QStringLiteral("S_SHIP2")).asString());
    d.fieldByName(QStringLiteral("MATCHING_STATUS")).setValue(missing ? QStringLiteral("*Miss*") : QStringLiteral("*Pass*"));
}

void TdlgWrposTransferFilter::bitbtn1Click()
{
    const TransferMatchChoices c = choices();
    // The captions of this OK, whatever the controls say when the report prints.
    m_report->registerCalcHandler(
        QStringLiteral("ppStoreCalc"),
        [text = transferStoreCaption(c)](report::Variable &, QVariant &value) { value = text; });
    m_report->registerCalcHandler(
        QStringLiteral("ppDateCalc"),
        [text = transferDateCaption(c)](report::Variable &, QVariant &value) { value = text; });
    // Built outside the try block so that the catch below can show the statement with the error.
    const QString sql = transferMatchSql(c);
    try {
        tblTRFsend->close();
        // The dataset is reused for each OK, so the filter of the previous one is switched off
        // before the new query opens.
        tblTRFsend->setFiltered(false);
        tblTRFsend->setSql(sql);
        tblTRFsend->open();
        const QString filter = matchStatusFilter(c.status);
        // The filter works on the calculated S_DOWNLOAD, so the status never enters the SQL. An
        // empty text, as for "All", leaves filtering off.
        tblTRFsend->setFilter(filter);
        tblTRFsend->setFiltered(!filter.isEmpty());

        // Applied to the template loaded here and to the designer's edited copy.
        const auto prepare = [](report::Report &r) {
            const session::AppSettings &settings = session::appSettings();
            r.setPrinterName(settings.DefaultPrinter);
            r.setCaption(QStringLiteral("ppLblName"), settings.CompanyName + u' ' + settings.CompanyRegNo);
            r.setCaption(QStringLiteral("ppLblUser"), session::currentUser().UserLabel);
            r.setDevice(report::Device::Screen);
            r.setAllowPrintToFile(true);
        };
        // The template is loaded before prepare runs, because the captions set there belong to
        // labels of the loaded template.
        m_report->loadFromFile(templateFile());
        prepare(*m_report);
        // The access right matters only when the designer is ticked; plain printing does not ask
        // for it.
        if (cbDesigner->isChecked()) {
            if (session::UserHasAccess(framework::DesignRight))
                framework::openReportDesigner(*m_report, templateFile(), [prepare](report::Report &r) {
                    prepare(r);
                    r.print();
                });
            else
                platform::Messages::information(
                    QStringLiteral("Access Denied !\r\nUser was not allow to entry this section (LEVEL)."));
            // Leaves in both cases: the designer prints through its callback, and a refused user
            // gets the message without a printout.
            return;
        }
        m_report->print();
    } catch (const data::DatabaseError &e) {
        platform::Messages::error(data::errorWithStatement(e, QStringLiteral("\n\r"), sql));
    }
}

}  // namespace journals
