// The journals' scratch program folders: the quotation journal's and a journal family's.
#include "JournalFixture.h"
#include "CatalogueToPdf.h"
#include "PdfText.h"
#include "PreviewToPdf.h"

#include "framework/filter/FilterControls.h"
#include "journals/dlg_JournalFilter.h"
#include "session/ReportCatalogue.h"

#include <QPushButton>
#include <QRadioButton>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace journal_fixture {

namespace {

// Reads a template from the source tree's journal fixtures in one go; environment() writes it to
// the scratch folder as it is and in its outstanding forms.
QByteArray fixture(const QString &name)
{
    QFile file(testing_support::sourceDir() + QStringLiteral("/tests/support/fixtures/journal/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The outstanding form of a fixture template: its report and pipelines
// renamed, its title marked.
QByteArray outstandingForm(QByteArray text)
{
    // Matching is by case, so the first replacement leaves the mixed-case "ppRQuotation" and
    // "ppDBQuotation" for the two that follow.
    return text.replace("QUOTATION", "OUTSTANDING QUOTATION")
        .replace("ppRQuotation", "ppROutQuotation")
        .replace("ppDBQuotation", "ppDBOutQuotation");
}

}  // namespace

// environment() is static because it runs before the base class exists. The alias edit is added
// last here, but its place in the build is fixed by the builder: after the rows are written.
QuotationEnv::QuotationEnv(int linkType, bool supplierGroup,
                           std::function<void(const testing_support::TempAppDir &)> editAliases)
    : AppEnvironment(environment(linkType, supplierGroup).aliases(std::move(editAliases)))
{
}

testing_support::AppEnvironment::Builder QuotationEnv::environment(int linkType, bool supplierGroup)
{
    Builder builder;
    builder.file("Register.ini", "[REPORT]\r\n");
    // Each template gives three files: "X.rtm" as read, and "OS X.rtm" and "Partial OS X.rtm",
    // which share the outstanding form.
    for (const char *name : {"Quotation Journal Without PLU Details.rtm", "Quotation Journal With PLU Details.rtm"}) {
        const QByteArray text = fixture(QLatin1String(name));
        builder.file(QStringLiteral("Journal/") + QLatin1String(name), text);
        for (const char *prefix : {"OS ", "Partial OS "})
            builder.file(QStringLiteral("Journal/") + QLatin1String(prefix) + QLatin1String(name),
                         outstandingForm(text));
    }
    // supplierGroup is captured by value because the builder runs this only after environment()
    // has returned.
    builder.seed([supplierGroup](testing_support::Seed &seed) {
        // M_SUPPLIER has to agree with GroupIsSupplier set on the user below; both come from
        // supplierGroup.
        seed.sql("POSSYS", QStringLiteral("INSERT INTO MAS_USERGROUP (M_CODE, M_DESC, M_SUPPLIER) VALUES ('SALES', "
                                          "'Sales', '%1')").arg(supplierGroup ? "T" : "F"));
        seed.rights("SALES", {"QUOJOU"});
        seed.regions({{"NORTH", "Northern"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S1", "Harbour", "NORTH"}, {"S2", "Hill", "NORTH"}});
        seed.users({{"ANN", "Ann Lee", "SALES"}, {"BOB", "Bob Tan", "SALES"}});
        seed.codes("MAS_CUSTOMER", {{"C1", "Acme Trading"}, {"C2", "Best Foods"}});
        // The ledger lines below name an item by both its link and its code, so the pairs L1/P1
        // and L2/P2 must stay together.
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC"}, {{"L1", "P1", "Green Tea"}, {"L2", "P2", "Rice Bag"}});
        // Q1 and Q3 posted, Q2 on hold; Q3 partly settled.
        seed.rows("POSSTK", "STK_MLEDGER", {"S_ID", "S_STORE_FROM", "S_DOCUMENT", "S_REFNO", "S_DATE", "S_VALIDDATE",
                                            "S_STATUS", "S_SETTLE", "S_CUSTOMER", "S_USER", "S_SALESPERSON",
                                            "S_DISCOUNT", "S_TOTALDISC", "S_TOTAL", "S_NETTOTAL"},
                  {{"Q1", "S1", "Q", "0000000001", "03/05/2026", "04/05/2026", "P", "N", "C1", "ANN", "ANN", 30, 0, 300, 270},
                   {"Q2", "S1", "Q", "0000000002", "03/06/2026", "04/06/2026", "H", "N", "C2", "ANN", "BOB", 0, 0, 50, 50},
                   {"Q3", "S2", "Q", "0000000003", "03/07/2026", "04/07/2026", "P", "K", "C2", "BOB", "BOB", 0, 5, 125, 120}});
        // The lines add up to their document's S_TOTAL: Q1 has 10 x 12 + 3 x 60 = 300, less 30
        // gives its net 270; Q2 has 5 x 10 = 50; Q3 has 2 x 62.5 = 125, less 5 gives 120. Change a
        // line and its header row together.
        seed.ledger({"S_ID", "S_SEQNO", "S_PLUCODE", "S_PLULINKID", "S_QTY", "S_PRICE", "S_TOTAL"},
                    {{"Q1", 1, "P1", "L1", 10, 12, 120},
                     {"Q1", 2, "P2", "L2", 3, 60, 180},
                     {"Q2", 1, "P1", "L1", 5, 10, 50},
                     {"Q3", 1, "P2", "L2", 2, 62.5, 125}});
    });
    builder.settings([](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
        // The same "Journal" folder that the templates above are written to; the two names must
        // match.
        settings.JournalFolder = dir.file("Journal");
        settings.CompanyName = QStringLiteral("Kivo Retail");
        settings.CompanyRegNo = QStringLiteral("123-X");
        settings.DefaultStore = QStringLiteral("S1");
        settings.ValidDays = QStringLiteral("30");
        settings.ReportWithFilterCriteria = QStringLiteral("T");
    });
    // ANN and SALES repeat the codes seeded above, so the installed user has a row, a group and
    // that group's QUOJOU right in the databases.
    builder.user(QStringLiteral("ANN"), QStringLiteral("Ann Lee"), QStringLiteral("SALES"),
                 [linkType, supplierGroup](session::CurrentUser &user) {
                     user.UserLinkType = linkType;
                     user.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
                 });
    return builder.rights();
}

void QuotationEnv::installDefaultTemplates()
{
    // The leading wildcard also takes names with a prefix before "Quotation", such as "OS ".
    installJournalTemplates(*this, QStringLiteral("*Quotation*.rtm"));
}

// Works on an environment already built: the files go straight into its scratch folder under their
// own names. Only files directly in the source folder are taken, not those of subfolders.
void installJournalTemplates(testing_support::AppEnvironment &env, const QString &pattern)
{
    const QDir source(testing_support::sourceDir() + QStringLiteral("/templates/journal"));
    for (const QString &name : source.entryList({pattern}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        env.dir.write(QStringLiteral("Journal/") + name, file.readAll());
    }
}

namespace {

// The counterpart of QuotationEnv::environment() for a family: group, rights and rows come from
// `family`, while the user, the company and the store code S1 are fixed here. No template is added
// as a builder file; JournalEnv copies them in afterwards.
testing_support::AppEnvironment::Builder journalEnvironment(const JournalFamily &family, int linkType,
                                                            bool supplierGroup, bool serials)
{
    testing_support::AppEnvironment::Builder builder;
    builder.file("Register.ini", "[REPORT]\r\n");
    builder.seed([family, supplierGroup](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"},
                        {{family.group, family.groupName, supplierGroup ? "T" : "F"}});
        seed.rights(family.group, family.rights);
        // Called without a check, so a family must set `rows`, unlike `settings`. It runs after
        // the group and its rights are written.
        family.rows(seed);
    });
    builder.settings([family, serials](session::AppSettings &settings, const testing_support::TempAppDir &dir) {
        settings.JournalFolder = dir.file("Journal");
        settings.CompanyName = QStringLiteral("Kivo Retail");
        settings.DefaultStore = QStringLiteral("S1");
        settings.ReportWithFilterCriteria = QStringLiteral("T");
        settings.SerialNumberTracking = serials ? QStringLiteral("T") : QStringLiteral("F");
        settings.SnLength = QStringLiteral("6");
        settings.SnColumn = QStringLiteral("2");
        // Last, so that a family can override any value set above, for example SnLength.
        if (family.settings)
            family.settings(settings);
    });
    builder.user(QStringLiteral("ANN"), QStringLiteral("Ann Lee"), family.group,
                 [linkType, supplierGroup](session::CurrentUser &user) {
                     user.UserLinkType = linkType;
                     user.GroupIsSupplier = supplierGroup ? QStringLiteral("T") : QStringLiteral("F");
                 });
    return builder.rights();
}

}  // namespace

// The templates are copied in the body, once the base class has made the scratch folder they go
// into.
JournalEnv::JournalEnv(const JournalFamily &family, int linkType, bool supplierGroup, bool serials)
    : AppEnvironment(journalEnvironment(family, linkType, supplierGroup, serials))
{
    installJournalTemplates(*this, QStringLiteral("*.rtm"));
}

QString journalToPdf(testing_support::AppEnvironment &env, const QString &title,
                     std::function<void(journals::TdlgJournalFilter &)> choose)
{
    // Counts over the whole process, so calls get journal1.pdf, journal2.pdf and so on, and a
    // second report in one environment doesn't overwrite the first.
    static int n = 0;
    const QString pdf = env.dir.file(QStringLiteral("journal%1.pdf").arg(++n));
    const bool opened = testing_support::catalogueToPdf(
        env.messages, title, pdf,
        testing_support::asFilter<journals::TdlgJournalFilter>([choose](journals::TdlgJournalFilter &f) {
            // Before `choose`, so that a test can still pick other stores; the OK click must come
            // last, as it starts the report with whatever is set by then.
            allStores(f);
            choose(f);
            f.cxButton1->click();
        }));
    EXPECT_TRUE(opened) << title.toStdString();
    return testing_support::pdfText(pdf);
}

// Two scripted steps share the `filter` pointer: the first stores the dialog, the second changes
// it while the report dialog is up. Both capture the local by reference, which holds because
// open() runs them before this function returns.
QString previewAfterChange(testing_support::AppEnvironment &env, const QString &title,
                           std::function<void(QDialog &filter)> choose,
                           std::function<void(QDialog &filter)> whileReportIsOpen)
{
    const session::CatalogueEntry *entry = session::FindCatalogueEntry(title);
    const session::CatalogueOpener open = session::catalogueOpener(title);
    EXPECT_TRUE(entry && open) << title.toStdString();
    // EXPECT_TRUE only records the failure, so the function has to leave here before `entry` is
    // used.
    if (!entry || !open)
        return {};
    const QString pdf = env.dir.file(QStringLiteral("changed.pdf"));
    QDialog *filter = nullptr;
    env.messages.onNextModal([&filter, choose](QDialog *dialog) {
        // Stored before choose(), because the OK pressed in there opens the report dialog, whose
        // step already reads `filter`.
        filter = dialog;
        choose(*dialog);
        return int(QDialog::Rejected);
    });
    env.messages.onNextModal([&filter, whileReportIsOpen](QDialog *report) {
        whileReportIsOpen(*filter);
        report->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();  // Preview
        return int(QDialog::Rejected);
    });
    // Only the preview and print steps are queued, as the step above presses the report dialog's
    // Preview itself; queuePreviewToPdf would add a second report step and shift the rest by one.
    testing_support::queuePrintToPdf(env.messages, pdf);
    open({title, QLatin1String(entry->mode)});
    return testing_support::pdfText(pdf);
}

void allStores(journals::TdlgJournalFilter &f)
{
    // setChecked() emits toggled but not clicked, so only what listens to the former reacts.
    f.storeBox().radio(framework::filter::StoreOption::All)->setChecked(true);
}

}  // namespace journal_fixture
