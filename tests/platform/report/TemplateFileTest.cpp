// Template files: byte-for-byte round trips and the errors of broken files.

#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "platform/report/TemplateFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Checks that templates survive saving and loading unchanged and that damaged ones are refused
// with an error useful to the person reading it. The round trips compare written text with the
// fixture file or with a second writing of a layout built in memory by everyKind(). The error
// tests run tables of small broken templates and look for the file name and a fragment of the
// message. Text goes either straight to parseTemplate, which accepts a missing end mark, or
// through a file to loadTemplate, which insists on one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One of every component kind, with properties away from their defaults.
Layout everyKind()
{
    Layout l;
    l.name = QStringLiteral("ppRAll");
    l.page.orientation = Orientation::Landscape;
    l.page.marginLeft = 375;
    l.onPreviewFormCreate = QStringLiteral("ppRAllPreviewFormCreate");
    l.body->pipeline = QStringLiteral("ppDBMain");
    l.body->detail = std::make_unique<Band>(BandKind::Detail);
    Band &band = *l.body->detail;
    band.height = 1234;
    band.stretch = true;
    band.beforePrint = QStringLiteral("ppDetailBand1BeforePrint");
    // Gives each component the same basic geometry, hands it to the band and returns a plain
    // pointer for setting the rest. The pointer stays valid while the vector grows, because only
    // the owning unique_ptrs move. Each static_cast below is right only as long as it names the
    // type created in the same statement.
    auto add = [&band](std::unique_ptr<Component> c, const char *name) {
        c->name = QLatin1String(name);
        c->left = 100;
        c->width = 2000;
        c->height = 150;
        band.components.push_back(std::move(c));
        return band.components.back().get();
    };
    auto *label = static_cast<Label *>(add(std::make_unique<Label>(), "ppLabel1"));
    // Holds the characters that are hard to store on one quoted line: the quote itself, a
    // backslash, a line break, a tab and a letter outside ASCII.
    label->caption = QStringLiteral("Quote \" back\\slash\nline\ttab é");
    // The half point shows whether sizes are kept as fractions, and the four flags are all
    // switched on.
    label->font = FontSpec{QStringLiteral("Times New Roman"), 8.5, true, true, true, true, QColor(200, 0, 0)};
    label->alignment = HAlign::Center;
    label->transparent = false;
    label->background = QColor(10, 20, 30);
    label->visible = false;
    auto *text = static_cast<DataText *>(add(std::make_unique<DataText>(), "ppDBText1"));
    text->pipeline = QStringLiteral("ppDBMain");
    text->field = QStringLiteral("Field With Blank");
    text->displayFormat = QStringLiteral("#,0.00;-#,0.00");
    auto *calc = static_cast<Calc *>(add(std::make_unique<Calc>(), "ppDBCalc1"));
    calc->function = CalcFunction::Average;
    calc->resetGroup = QStringLiteral("grp1");
    calc->lookAhead = true;
    auto *var = static_cast<Variable *>(add(std::make_unique<Variable>(), "ppVariable1"));
    var->onCalc = QStringLiteral("ppVariable1Calc");
    var->calcOn = Timing::GroupEnd;
    var->calcGroup = QStringLiteral("grp1");
    var->resetOn = Timing::PageStart;
    static_cast<SystemVariable *>(add(std::make_unique<SystemVariable>(), "ppSystemVariable1"))->what = SystemKind::PrintDate;
    auto *memo = static_cast<Memo *>(add(std::make_unique<Memo>(), "ppMemoSN"));
    // The empty middle line must come back as a line of its own, so three lines may not shrink to
    // two.
    memo->lines = {QStringLiteral("one"), QString(), QStringLiteral("three")};
    memo->stretch = true;
    memo->wordWrap = false;
    auto *line = static_cast<Line *>(add(std::make_unique<Line>(), "ppLine1"));
    line->style = LineStyle::Double;
    line->position = LinePosition::Bottom;
    // Partly transparent, so the alpha value has to be saved along with red, green and blue.
    line->color = QColor(0, 0, 255, 128);
    auto *shape = static_cast<Shape *>(add(std::make_unique<Shape>(), "ppShape1"));
    shape->shape = ShapeKind::RoundRect;
    shape->filled = true;
    auto *image = static_cast<Image *>(add(std::make_unique<Image>(), "ppImage1"));
    // The length is given outright, 15 bytes counting the leading 0x89. The bytes are not a real
    // picture, so loading has to keep them without decoding them.
    image->data = QByteArray("\x89PNG fake bytes", 15);
    image->keepAspect = false;
    static_cast<DataImage *>(add(std::make_unique<DataImage>(), "ppDBImage1"))->field = QStringLiteral("PHOTO");
    static_cast<CheckBox *>(add(std::make_unique<CheckBox>(), "myCheckBox1"))->checked = true;
    // A sub-report carries a complete body of its own, which makes the writer and the parser
    // handle nesting inside a band.
    auto *sub = static_cast<SubReport *>(add(std::make_unique<SubReport>(), "ppSubReport1"));
    sub->body->pipeline = QStringLiteral("ppDBLines");
    sub->body->summary = std::make_unique<Band>(BandKind::Summary);
    sub->body->summary->height = 200;
    auto *cross = static_cast<Crosstab *>(add(std::make_unique<Crosstab>(), "ppCrossTab1"));
    cross->pipeline = QStringLiteral("ppDBBal");
    // The two rows differ in their last value, the subtotal flag, so a reader that always took the
    // same value would be noticed.
    cross->rows = {{"Link", "Link", "", true}, {"M_PluCode", "Plu Code", "", false}};
    cross->columns = {{"S_Store", "Store", "", true}};
    cross->values = {{"TotalBal", "Qty", "#,0;-#,0"}};
    cross->columnGrandTotal = false;

    // The calc and the variable above refer to this group by name only, so it can be added after
    // them.
    auto group = std::make_unique<Group>();
    group->name = QStringLiteral("grp1");
    group->field = QStringLiteral("LINK");
    group->keepTogether = true;
    group->header = std::make_unique<Band>(BandKind::GroupHeader);
    group->header->height = 250;
    l.body->groups.push_back(std::move(group));
    return l;
}

}  // namespace

TEST(TemplateFile, SampleTemplateLoadsAndSavesBackByteForByte)
{
    const QString path = report_test::fixture(QStringLiteral("Store Sales.rtm"));
    QStringList warnings;
    const Layout layout = loadTemplate(path, &warnings);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // The fixture must be laid out exactly as writeTemplate would lay it out, including order and
    // spacing. A change to the writer's format therefore means changing the fixture too. Comparing
    // as std::string lets a failure print readable text.
    EXPECT_EQ(writeTemplate(layout).toStdString(), readFile(path).toStdString());
    ASSERT_NE(layout.find(QStringLiteral("ppdbcalcstore")), nullptr);  // names match case-insensitively
    EXPECT_EQ(static_cast<Calc *>(layout.find(QStringLiteral("ppDBCalcStore")))->resetGroup, "grpStore");
}

TEST(TemplateFile, EveryKindAndPropertySurvivesSaveAndLoad)
{
    const QByteArray first = writeTemplate(everyKind());
    const Layout loaded = parseTemplate(first, QStringLiteral("mem"));
    // A property the writer left out would be absent from both texts and the comparison would
    // still hold, which is why values are checked as well.
    EXPECT_EQ(writeTemplate(loaded).toStdString(), first.toStdString());
    // Spot checks that values came back, not only the text.
    auto *label = dynamic_cast<Label *>(loaded.find(QStringLiteral("ppLabel1")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->caption, QStringLiteral("Quote \" back\\slash\nline\ttab é"));
    EXPECT_EQ(label->font.pointSize, 8.5);
    EXPECT_EQ(loaded.page.orientation, Orientation::Landscape);
    auto *memo = dynamic_cast<Memo *>(loaded.find(QStringLiteral("ppMemoSN")));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->lines, (QStringList{"one", "", "three"}));
    auto *cross = dynamic_cast<Crosstab *>(loaded.find(QStringLiteral("ppCrossTab1")));
    ASSERT_NE(cross, nullptr);
    // Must stop the test on failure, since rows[0] and rows[1] are read next.
    ASSERT_EQ(cross->rows.size(), 2u);
    EXPECT_EQ(cross->rows[1].caption, "Plu Code");
    EXPECT_TRUE(cross->rows[0].subtotal);
    EXPECT_EQ(dynamic_cast<Image *>(loaded.find(QStringLiteral("ppImage1")))->data, QByteArray("\x89PNG fake bytes", 15));
}

TEST(TemplateFile, MissingFileRaisesTheLoadersErrorNamingIt)
{
    testing_support::TempAppDir dir;
    const QString path = dir.file(QStringLiteral("Journal -1.rtm"));
    try {
        loadTemplate(path);
        // Reached only if nothing was thrown. FAIL returns from the test and is not itself a
        // TemplateError, so the handler below does not swallow it.
        FAIL() << "no error";
    } catch (const TemplateError &e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(path)) << e.what();
    }
}

TEST(TemplateFile, BrokenFilesRaiseAnErrorWithFileAndLine)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"", "line 1: not a report template"},
        {"report-template 1\nband detail\n", "line 2: a template holds one \"report\" object"},
        {"report-template 1\nreport r\n   height = 1\n", "line 3: the indentation"},
        {"report-template 1\nreport r\n      band detail\n", "line 3: indented too deep"},
        {"report-template 1\nreport r\n  band detail\n    label a\n      caption = \"open\n", "line 5: unterminated"},
        {"report-template 1\nreport r\n  band detail\n    label a\n      caption = \"a\\q\"\n", "line 5: unknown escape"},
        {"report-template 1\nreport r\n  band detail\n    label a\n      left = wide\n", "line 4: \"left\" is not a number"},
        {"report-template 1\nreport r\n  band detail\n    label a\n      alignment = middle\n", "unknown value \"middle\""},
        {"report-template 1\nreport r\n  band detail\n    label a\n      visible = yes\n", "must be true or false"},
    };
    for (const auto &c : cases) {
        try {
            parseTemplate(c.text, QStringLiteral("broken.rtm"));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const TemplateError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains("broken.rtm") && message.contains(QLatin1String(c.expected)))
                << message.toStdString() << "\nexpected: " << c.expected;
        }
    }
}

TEST(TemplateFile, UnknownNamesAreWarnedAboutAndSkipped)
{
    QStringList warnings;
    // Holds three oddities: the property colour, the object gadget, and label A, which repeats
    // label a because names are compared without regard to case.
    const Layout l = parseTemplate("report-template 1\nreport r\n  band detail\n    label a\n      colour = red\n"
                                   "    gadget g\n    label A\n",
                                   QStringLiteral("t.rtm"), &warnings);
    // The entries are indexed below, so a shorter list has to end the test here.
    ASSERT_EQ(warnings.size(), 3) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("unknown property \"colour\""));
    EXPECT_TRUE(warnings[1].contains("unknown object \"gadget\""));
    EXPECT_TRUE(warnings[2].contains("used twice"));
    // Only the gadget is dropped. Both labels stay in the band, the second one in spite of its
    // repeated name.
    EXPECT_EQ(l.body->detail->components.size(), 2u);
}

TEST(TemplateFile, AFileCutShortIsRefusedNamingIt)
{
    testing_support::TempAppDir dir;
    const QString path = dir.file(QStringLiteral("Journal.rtm"));
    saveTemplate(everyKind(), path);
    const QByteArray whole = readFile(path);
    // The cases below are cut from this text at its end mark, so they make sense only if the mark
    // is the last line.
    ASSERT_TRUE(whole.endsWith("\nend report-template\n"));
    // Shows that the uncut file loads, so the refusals below come from the damage alone.
    EXPECT_NO_THROW(loadTemplate(path));

    // Each case harms the end of the file in a different way. The mark counts only when it starts
    // in the first column and nothing but blank lines follow it. A file with a wrong first line is
    // reported as no template at all, not as an incomplete one.
    const struct {
        const char *name;
        QByteArray text;
        const char *expected;
    } cases[] = {
        {"end mark missing", whole.left(whole.lastIndexOf("end report-template")), "is incomplete: it has no end mark."},
        {"cut inside a line", whole.left(whole.size() / 2), "is incomplete: it has no end mark."},
        {"header only", "report-template 1\n", "is incomplete: it has no end mark."},
        {"indented end mark", whole.left(whole.lastIndexOf("end report-template")) + "  end report-template\n",
         "is incomplete"},
        {"text after the end mark", whole + "report again\n", "is incomplete"},
        {"not a template at all", "hello\n", "not a report template"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so the message can be checked against one path
        // throughout.
        dir.write(QStringLiteral("Journal.rtm"), c.text);
        try {
            loadTemplate(path);
            ADD_FAILURE() << "no error";
        } catch (const TemplateError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(path) && message.contains(QLatin1String(c.expected))) << e.what();
        }
    }
    // Windows line ends and blank lines after the end mark are fine.
    QByteArray relaxed = whole;
    // Converts the line ends of the whole file, end mark included; the blank lines added next also
    // contain spaces, which must not count as text.
    relaxed.replace('\n', "\r\n");
    dir.write(QStringLiteral("Journal.rtm"), relaxed + "\r\n  \r\n");
    EXPECT_NO_THROW(loadTemplate(path));
    EXPECT_THROW(
        {
            try {
                // Given the text directly, the parser names the cause, text after the end mark,
                // where loadTemplate calls the same content incomplete.
                parseTemplate(whole + "report again\n", QStringLiteral("mem"));
            } catch (const TemplateError &e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains("text after the end mark")) << e.what();
                // Passed on so that EXPECT_THROW sees the exception. Without this the inner
                // handler would consume it and the outer check would fail.
                throw;
            }
        },
        TemplateError);
}

TEST(TemplateFile, FiguresOutOfRangeAreRefusedBeforeTheyReachPainting)
{
    // Wraps one object and one property in a complete template. Both arguments bring their own
    // indentation, and an empty property merely leaves a blank line.
    const auto withProperty = [](const char *object, const char *property) {
        return QByteArray("report-template 1\nreport r\n") + object + "\n" + property + "\nend report-template\n";
    };
    // The label sits four blanks deep, so the properties given with it have to start with six.
    const char *label = "  band detail\n    label a";
    // The figures lie just outside a bound, far outside it, or are not finite. A height of 1000.5
    // exceeds the limit of 1000 by a little, while 1e100 could not be held as an integer at all.
    // NaN needs its own cases because every ordering comparison with it is false, so a plain test
    // for too small or too large would let it through.
    const struct {
        QByteArray text;
        const char *expected;
    } cases[] = {
        {withProperty(label, "      left = 1e100"), "\"left\" is out of range: 1e+100"},
        {withProperty(label, "      width = nan"), "\"width\" is out of range"},
        {withProperty(label, "      top = -inf"), "\"top\" is out of range"},
        {withProperty(label, "      height = 1000.5"), "\"height\" is out of range"},
        {withProperty(label, "      fontSize = 0"), "\"fontSize\" is out of range: 0 (allowed 1 to 1000)"},
        {withProperty(label, "      fontSize = 1e9"), "\"fontSize\" is out of range"},
        {withProperty(label, "      fontSize = nan"), "\"fontSize\" is out of range"},
        {withProperty("  paperWidth = 0", ""), "\"paperWidth\" is out of range"},
        {withProperty("  paperHeight = -11", ""), "\"paperHeight\" is out of range"},
        {withProperty("  band detail", "    height = -1"), "\"height\" is out of range"},
        {withProperty("  band detail\n    line l", "      weight = -0.01"), "\"weight\" is out of range"},
    };
    for (const auto &c : cases) {
        try {
            parseTemplate(c.text, QStringLiteral("range.rtm"));
            ADD_FAILURE() << "no error for: " << c.text.toStdString();
        } catch (const TemplateError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains("range.rtm") && message.contains(QLatin1String(c.expected)))
                << message.toStdString() << "\nexpected: " << c.expected;
        }
    }
    // The bounds themselves still load.
    const Layout edge = parseTemplate(withProperty(label, "      left = -1000\n      width = 1000\n      fontSize = 1"),
                                      QStringLiteral("edge.rtm"));
    // Positions are stored as whole thousandths of the figure in the file, so -1000 becomes
    // -1000000. Negative positions are allowed here, unlike the negative band height refused
    // above.
    EXPECT_EQ(edge.body->detail->components.front()->left, -1000000);
    EXPECT_EQ(edge.body->detail->components.front()->font.pointSize, 1);
}
