#include "ReportDialogFixture.h"

#include "app/session/ActivityLog.h"
#include "app/session/AppSettings.h"
#include "app/session/CurrentUser.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"

#include <QDate>
#include <QFile>

namespace dlgreport_test {

using namespace framework;

StoreFilter::StoreFilter()
{
    data::ResultSet rs;
    rs.columns = {{QStringLiteral("S_STORE"), QMetaType::QString, 10, 0},
                  {QStringLiteral("S_NETTOTAL"), QMetaType::Double, 0, 2}};
    rs.rows = {{QStringLiteral("NORTH"), 10.5}, {QStringLiteral("SOUTH"), 1000.25}};
    rows = std::make_unique<data::Dataset>(rs);
}

StoreFilter::~StoreFilter() = default;

TdlgStoreJournalRpt::TdlgStoreJournalRpt(const StoreFilter &filter) : TdlgReport(config(filter)) {}

ReportDialogConfig TdlgStoreJournalRpt::config(const StoreFilter &filter)
{
    const bool outstanding = filter.ReportMode.startsWith(QLatin1String("OUT"));
    ReportDialogConfig c;
    c.caption = outstanding ? QStringLiteral("Outstanding Journal") : QStringLiteral("Journal");
    c.docName = outstanding ? DocNameOut : DocNameNorm;
    c.templateBaseName = outstanding ? QStringLiteral("OS Store Journal") : QStringLiteral("Store Journal");
    c.templateFolder = TemplateFolder::Journal;
    const QList<FormatBinding> amounts = {{"ppDBTextAmount", Picture::Amt}, {"ppDBCalcAmount", Picture::Amt}};
    c.reports = {
        {"ppRStoreJournal", {{"ppDBStore", filter.rows.get()}}, amounts, "ppRStoreJournalPreviewFormCreate"},
        {"ppROutStoreJournal", {{"ppDBOutStore", filter.rows.get()}}, amounts, "ppROutStoreJournalPreviewFormCreate"},
    };
    c.chosenReport = [outstanding] {
        return outstanding ? QStringLiteral("ppROutStoreJournal") : QStringLiteral("ppRStoreJournal");
    };
    c.calcHandlers = {{"ppVPeriodCalc", [&filter] { return filter.PeriodCaption; }}};
    c.filterCriteria = [&filter] { return filter.FilterCriteria; };
    return c;
}

ReportDialogEnv::ReportDialogEnv(const QString &group)
{
    dir.write("Register.ini", "[REPORT]\r\nPOSW_LOG=1\r\n");
    dbs.exec("POSSYS", "INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES ('ADM', 'Admin', 'F')");
    dbs.exec("POSSYS", "INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES ('CLERK', 'Clerks', 'F')");
    dbs.exec("POSSYS", "INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES ('ADM', 'SDESIG')");
    dbs.exec("POSSYS", "INSERT INTO MAS_USERGROUPACCESS (M_CODE, M_ACCESS) VALUES ('CLERK', 'QUOJOU')");
    platform::setAppDir(dir.path());

    app::AppSettings settings;
    settings.AppDir = dir.path();
    settings.JournalFolder = dir.file("Journal");
    settings.CompanyName = QStringLiteral("Kivo Retail Sdn Bhd");
    settings.CompanyRegNo = QStringLiteral("123-X");
    settings.Pictures.AmtPicture = QStringLiteral("0.000");
    app::setAppSettings(settings);

    app::CurrentUser user;
    user.UserCode = QStringLiteral("ADMIN");
    user.UserName = QStringLiteral("Administrator");
    user.UserGroup = group;
    user.UserLabel = app::UserLabel(group, user.UserName);
    app::setCurrentUser(user);

    QFile templ(testing_support::sourceDir() + QStringLiteral("/tests/framework/dlgreport/fixtures/Store Journal.rtm"));
    templ.open(QIODevice::ReadOnly);
    const QByteArray text = templ.readAll();
    dir.write("Journal/Store Journal.rtm", text);
    QByteArray outstanding = text;
    outstanding.replace("STORE JOURNAL", "OUTSTANDING STORE JOURNAL")
        .replace("ppRStoreJournal", "ppROutStoreJournal")
        .replace("ppDBStore", "ppDBOutStore");
    dir.write("Journal/OS Store Journal.rtm", outstanding);

    module = std::make_unique<app::TdmMMGroupAccess>();
    app::setDmMMGroupAccess(module.get());
}

ReportDialogEnv::~ReportDialogEnv()
{
    app::setDmMMGroupAccess(nullptr);
    module.reset();
    app::setCurrentUser({});
    app::setAppSettings({});
    platform::setAppDir({});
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
        app::LogFilePath(app::ActivityLogKind::BackEnd, module->logSettings(), dir.path(), QDate::currentDate());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

}  // namespace dlgreport_test
