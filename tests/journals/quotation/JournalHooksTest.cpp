// What a journal adds through its definition's hooks rather than a copied
// dialog: its own terms and their order, extra controls, report types shown
// by a setting, calculation handlers, the saved layouts' base name, and the
// outstanding-mode table every journal reads.

#include "JournalFixture.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "journals/JournalSql.h"
#include "journals/OutstandingModes.h"
#include "journals/quotation/dlg_QuotationFilter.h"
#include "platform/core/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace journals;

namespace {

// The select text that journalSql extends with its WHERE and ORDER BY parts.
const QString base = QStringLiteral("Select \r\n*\r\nFrom Stk_MLedger\r\n");

// Describes a tick box as a journal would add it: how to create it, how to read its value and how
// to word it in the criteria text. The value is stored under the key avgCost, which
// averageCostTerm reads back, so the two must use the same spelling.
ExtraControl averageCostBox()
{
    ExtraControl c;
    c.key = "avgCost";
    c.create = [](QWidget *parent, TdmStockJournal &) {
        auto *box = new QCheckBox("Average Cost", parent);
        box->setObjectName("cbAvgCost");
        return box;
    };
    // The cast is unchecked and relies on create above having made a QCheckBox; changing the
    // widget type there means changing it here.
    c.value = [](const QWidget *w) { return QVariant(static_cast<const QCheckBox *>(w)->isChecked()); };
    c.criteriaLine = [](const QVariant &v) { return QString("Average Cost  : ") + (v.toBool() ? "Yes" : "No"); };
    return c;
}

// Gives a condition only when the box was ticked. A missing key reads as an invalid QVariant,
// which converts to false, so choices without this control yield an empty term.
JournalTerm averageCostTerm()
{
    return [](const JournalDefinition &, const JournalChoices &c) {
        return c.extras.value("avgCost").toBool() ? QString("(S_AvgCost > 0)") : QString();
    };
}

}  // namespace

TEST(JournalHooks, OutstandingModesComeFromOneTable)
{
    const QList<OutstandingMode> &modes = outstandingModes();
    ASSERT_EQ(modes.size(), 4);
    // Each row's position is also the index of its choice, so the lookups by index and by code
    // must both lead back to the same row. Reordering the table changes what each index means.
    for (int i = 0; i < modes.size(); ++i) {
        const OutstandingMode &m = modes.at(i);
        EXPECT_EQ(outstandingMode(i, "NORM"), m.code);
        EXPECT_EQ(settleTerm(m.code), m.settleTerm);
        EXPECT_TRUE(isOutstandingMode(m.code));
        EXPECT_EQ(modeNames(m.code).captionPrefix, m.captionPrefix);
        EXPECT_EQ(modeNames(m.code).namePrefix, m.namePrefix);
        // The generator writes each mode's templates from the same table.
        for (const char *kind : {"Without", "With"})
            EXPECT_TRUE(QFile::exists(testing_support::sourceDir() + "/templates/journal/" + m.namePrefix +
                                      "Quotation Journal " + kind + " PLU Details.rtm"))
                << m.code.toStdString() << " " << kind;
    }
    // NORM is not an outstanding mode and has no row. Asking for the names of an unknown code such
    // as HOLD still gives an answer, with an empty prefix.
    EXPECT_EQ(findOutstandingMode("NORM"), nullptr);
    EXPECT_EQ(modeNames("HOLD").namePrefix, "");
}

TEST(JournalHooks, TermsRunInTheDefinitionsOrderWithTheJournalsOwn)
{
    JournalDefinition j = quotationJournal();
    JournalChoices c;
    c.scope = StoreScope::Store;
    c.storeCode = "S1";
    // The mode OUT is what brings in the settle condition (S_Settle <> 'Y') expected below.
    c.reportMode = "OUT";
    c.extras.insert("avgCost", true);
    // The cases rely on positions in this list: the first term gives the store condition and the
    // second the ranges with the document type. The third case leaves out the settle term, so its
    // expected text has no S_Settle although the mode is still OUT.
    const QList<JournalTerm> standard = standardTerms();
    struct Case {
        const char *name;
        QList<JournalTerm> terms;
        QString where;
    };
    const Case cases[] = {
        {"standard", standard, "Where \r\n(S_Store_From = 'S1') and \r\n(S_Document = 'Q') and \r\n(S_Settle <> 'Y')"},
        {"an extra term last", standard + QList<JournalTerm>{averageCostTerm()},
         "Where \r\n(S_Store_From = 'S1') and \r\n(S_Document = 'Q') and \r\n(S_Settle <> 'Y') and \r\n(S_AvgCost > 0)"},
        {"ranges first, then the extra term, then the store",
         {standard.at(1), averageCostTerm(), standard.at(0)},
         "Where \r\n(S_Document = 'Q') and \r\n(S_AvgCost > 0) and \r\n(S_Store_From = 'S1')"},
    };
    for (const Case &k : cases) {
        // Only the list of terms changes between cases; the choices stay the same, so any
        // difference in the text comes from the order or number of terms.
        j.terms = k.terms;
        EXPECT_EQ(whereText(j, c), k.where) << k.name;
    }
    // With the box unticked the extra term is empty. The text must equal the standard one, with no
    // dangling "and" left where the term would have been.
    c.extras.insert("avgCost", false);
    j.terms = cases[1].terms;
    EXPECT_EQ(whereText(j, c), cases[0].where) << "an empty term adds nothing";
}

TEST(JournalHooks, ExtraControlsFeedTheTermsAndTheCriteria)
{
    journal_fixture::QuotationEnv env;
    JournalDefinition j = quotationJournal();
    // The control and its term are added separately and meet only through the choices: f.choices()
    // stores the box's value, then the SQL and the criteria text read it from there.
    j.extraControls = {averageCostBox()};
    j.terms << averageCostTerm();
    TdlgJournalFilter f(j);
    auto *box = f.findChild<QCheckBox *>("cbAvgCost");
    ASSERT_NE(box, nullptr);
    box->setChecked(true);
    // The filter is switched on because the criteria text is empty while it is off. The extra line
    // is expected after the range lines.
    f.cbFilter->click();
    const JournalChoices c = f.choices();
    EXPECT_EQ(c.extras.value("avgCost"), QVariant(true));
    EXPECT_TRUE(journalSql(base, j, c).contains("(S_AvgCost > 0)"));
    EXPECT_TRUE(filterCriteria(j, c).endsWith("\r\nAverage Cost  : Yes"));
}

TEST(JournalHooks, ReportTypesListedBySettingAndTheOutstandingItemsByTheTable)
{
    journal_fixture::QuotationEnv env;
    JournalDefinition j = quotationJournal();
    // The third report type carries a condition that decides whether it is listed, here one that
    // depends on the serial number setting.
    j.reportTypes << ReportTypeDefinition{"3. Quotation Journal With Serial Number", {}, serialNumberTypeAvailable};
    for (const char *setting : {"F", "T"}) {
        session::AppSettings s = session::appSettings();
        s.SerialNumberTracking = setting;
        // The setting is stored before the dialog is built, and each round builds a new dialog, so
        // the type list reflects the current value: three entries for T, two for F.
        session::setAppSettings(s);
        TdlgJournalFilter f(j);
        EXPECT_EQ(f.ComboBox1->count(), QLatin1String(setting) == "T" ? 3 : 2) << setting;
        QStringList items;
        for (int i = 0; i < f.ComboBox2->count(); ++i)
            items << f.ComboBox2->itemText(i);
        // The four items do not depend on the setting and stand in the same order as the
        // outstanding modes, so the item index can pick the mode.
        EXPECT_EQ(items, (QStringList{"All", "Un-Retrieve", "Partial", "Cancelled"}));
    }
}

TEST(JournalHooks, CalculationHandlersAndTheLayoutBaseNameOfAReport)
{
    journal_fixture::QuotationEnv env;
    TdlgQuotationFilter f;
    JournalReportDefinition d = quotationReport();
    // This replaces the definition's own handlers with a single one. The configuration below still
    // has three, so two others come first and this one is at index 2.
    d.calcHandlers = {
        {"ppVariable1Calc", [](const TdmStockJournal &, const JournalChoices &c) { return c.reportMode + "!"; }}};
    JournalChoices choices;
    // Only the journal's own mode keeps its saved layouts under another name.
    d.layoutBase = [](const QString &mode, const QString &templateBase) {
        return mode == u"NORM" ? QString("Quotation JOurnal Without PLU Details") : templateBase;
    };
    for (const char *mode : {"NORM", "OUT"}) {
        choices.reportMode = mode;
        // A handler takes the module and the choices, but the configuration exposes it as text()
        // without arguments, so the choices are bound here. For OUT the result is "OUT!".
        const framework::ReportDialogConfig c = journalReportConfig(d, f.module(), choices, {});
        ASSERT_EQ(c.calcHandlers.size(), 3) << mode;
        EXPECT_EQ(c.calcHandlers.at(2).name, "ppVariable1Calc");
        EXPECT_EQ(c.calcHandlers.at(2).text(), QString(mode) + "!");
        TdlgJournalReport rpt(d, f.module(), choices, {}, "dlgQuotationRpt");
        const bool norm = QLatin1String(mode) == "NORM";
        // The hook changes the name of saved layouts only. In NORM the prefix takes the hook's
        // spelling with the capital O, while the default template keeps the ordinary name; in OUT
        // both follow the OS name.
        EXPECT_TRUE(rpt.LayoutPrefix().endsWith(norm ? "/Quotation JOurnal Without PLU Details "
                                                     : "/OS Quotation Journal Without PLU Details "))
            << rpt.LayoutPrefix().toStdString();
        EXPECT_TRUE(rpt.DefaultTemplate().endsWith(norm ? "/Quotation Journal Without PLU Details.rtm"
                                                        : "/OS Quotation Journal Without PLU Details.rtm"));
    }
}

TEST(JournalHooks, ARegionWithoutStoresStopsOkWithAMessage)
{
    journal_fixture::QuotationEnv env;
    // A region is added that no store belongs to, so choosing it resolves to an empty store list.
    env.dbs.exec("POSSYS", "INSERT INTO MAS_REGION (M_CODE, M_DESC) VALUES ('EMPTY', 'No Stores')");
    TdlgQuotationFilter f;
    f.storeBox().radio(framework::filter::StoreOption::Region)->setChecked(true);
    f.storeBox().combo(framework::filter::StoreOption::Region)->setText("EMPTY");
    f.cxButton1->click();
    EXPECT_EQ(env.messages.texts(), QStringList{"No Store Specified !\r\nPlease select at least one store."});
    // No dialog may have opened: OK has to stop at the message instead of going on to the report.
    EXPECT_TRUE(env.messages.modalNames().isEmpty());
    // The caption is built even though no store was found, from the region's code and description.
    EXPECT_EQ(f.inputs().stores.caption, "All Store In EMPTY (No Stores)");
}
