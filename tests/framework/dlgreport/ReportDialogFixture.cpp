// A scratch program folder and a small journal dialog for the report dialog tests.

#include "ReportDialogFixture.h"

#include "session/ActivityLog.h"
#include "session/dm_MMGroupAccess.h"
#include "platform/data/Dataset.h"

#include <QDate>
#include <QFile>

namespace dlgreport_test {

using namespace framework;

// Builds what the report dialog tests run on: a filter with two journal rows, a small dialog
// configured from it, and a scratch program folder with settings, rights and templates.
// StoreFilter owns the dataset, while the dialog's configuration keeps a plain pointer to it and a
// reference to the filter, so the filter has to outlive the dialog. ReportDialogEnv fills the
// folder through its builder, and its small methods then read or write the files the dialog works
// on.
StoreFilter::StoreFilter()
{
    data::ResultSet rs;
    rs.columns = {{QStringLiteral("S_STORE"), QMetaType::QString, 10, 0},
                  {QStringLiteral("S_NETTOTAL"), QMetaType::Double, 0, 2}};
    rs.rows = {{QStringLiteral("NORTH"), 10.5}, {QStringLiteral("SOUTH"), 1000.25}};
    rows = std::make_unique<data::Dataset>(rs);
}

// Defined here, where Dataset.h is included, because deleting through std::unique_ptr needs the
// complete type.
StoreFilter::~StoreFilter() = default;

TdlgStoreJournalRpt::TdlgStoreJournalRpt(const StoreFilter &filter) : TdlgReport(config(filter)) {}

ReportDialogConfig TdlgStoreJournalRpt::config(const StoreFilter &filter)
{
    // A prefix is enough, so "OUT_PARTIAL" counts as outstanding and "NORM" does not. The mode is
    // read once here; changing it later has no effect on this configuration.
    const bool outstanding = filter.ReportMode.startsWith(QLatin1String("OUT"));
    ReportDialogConfig c;
    c.caption = outstanding ? QStringLiteral("Outstanding Journal") : QStringLiteral("Journal");
    c.docName = outstanding ? DocNameOut : DocNameNorm;
    c.templateBaseName = outstanding ? QStringLiteral("OS Store Journal") : QStringLiteral("Store Journal");
    c.templateFolder = TemplateFolder::Journal;
    const QList<FormatBinding> amounts = {{"ppDBTextAmount", Picture::Amt}, {"ppDBCalcAmount", Picture::Amt}};
    // Both reports are configured in either mode; chosenReport picks the one to run.
    c.reports = {
        {"ppRStoreJournal", {{"ppDBStore", filter.rows.get()}}, amounts, "ppRStoreJournalPreviewFormCreate"},
        {"ppROutStoreJournal", {{"ppDBOutStore", filter.rows.get()}}, amounts, "ppROutStoreJournalPreviewFormCreate"},
    };
    c.chosenReport = [outstanding] {
        return outstanding ? QStringLiteral("ppROutStoreJournal") : QStringLiteral("ppRStoreJournal");
    };
    // Period and criteria are read through the reference when the callback runs, so a later change
    // of the filter shows, unlike the mode.
    c.calcHandlers = {{"ppVPeriodCalc", [&filter] { return filter.PeriodCaption; }}};
    c.filterCriteria = [&filter] { return filter.FilterCriteria; };
    return c;
}

ReportDialogEnv::ReportDialogEnv(const QString &group) : AppEnvironment(environment(group)) {}

testing_support::AppEnvironment::Builder ReportDialogEnv::environment(const QString &group)
{
    QFile templ(testing_support::sourceDir() + QStringLiteral("/tests/framework/dlgreport/fixtures/Store Journal.rtm"));
    templ.open(QIODevice::ReadOnly);
    const QByteArray text = templ.readAll();
    QByteArray outstanding = text;
    // The outstanding template is derived from the normal one. The report and data names have to
    // match those in the dialog's configuration, and the heading differs so that a printed text
    // tells the two apart.
    outstanding.replace("STORE JOURNAL", "OUTSTANDING STORE JOURNAL")
        .replace("ppRStoreJournal", "ppROutStoreJournal")
        .replace("ppDBStore", "ppDBOutStore");
    return Builder()
        .file("Register.ini", "[REPORT]\r\nPOSW_LOG=1\r\n")
        .file("Journal/Store Journal.rtm", text)
        .file("Journal/OS Store Journal.rtm", outstanding)
        .seed([](testing_support::Seed &seed) {
            seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"ADM", "Admin", "F"}, {"CLERK", "Clerks", "F"}});
            seed.rows("POSSYS", "MAS_USERGROUPACCESS", {"M_CODE", "M_ACCESS"},
                      {{"ADM", "SDESIG"},
                       {"CLERK", "QUOJOU"}});
        })
        .settings([](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
            settings.JournalFolder = dir.file("Journal");
            settings.CompanyName = QStringLiteral("Kivo Retail Sdn Bhd");
            settings.CompanyRegNo = QStringLiteral("123-X");
            // Three decimals, so 10.5 prints as 10.500 and an amount printed without this picture
            // would differ.
            settings.Pictures.AmtPicture = QStringLiteral("0.000");
        })
        .user(QStringLiteral("ADMIN"), QStringLiteral("Administrator"), group)
        .rights();
}

QString ReportDialogEnv::journalFile(const QString &name) const
{
    return dir.file(QStringLiteral("Journal/") + name);
}

QString ReportDialogEnv::reportIni() const
{
    return QString::fromUtf8(dir.read("Report.ini"));
}

void ReportDialogEnv::writeReportIni(const QByteArray &text) const
{
    dir.write("Report.ini", text);
}

bool ReportDialogEnv::reportIniExists() const
{
    return QFile::exists(dir.file("Report.ini"));
}

QStringList ReportDialogEnv::backEndLog() const
{
    const QString path =
        session::LogFilePath(session::ActivityLogKind::BackEnd, rights->logSettings(), dir.path(), QDate::currentDate());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, as a line break after the last line would otherwise add an empty
    // entry.
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace dlgreport_test
