// The designed template: edits, undo, saving and reloading.

#include "DesignerFixture.h"
#include "MessageRecorder.h"

#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/designer/ComponentKinds.h"
#include "platform/report/designer/DesignDocument.h"

#include <QDir>
#include <QFont>

using namespace report;
using namespace report::designer;
using designer_test::DesignerFixture;

namespace {

// A BandRef names the body first: a null string is the report's own body, a subreport's name is
// that subreport's body. The last field is a group index, used by group headers and footers (0 for
// the first group) and left at -1 for bands outside a group.
const BandRef kDetail{QString(), BandKind::Detail, -1};
const BandRef kSummary{QString(), BandKind::Summary, -1};

}  // namespace

using DesignDocumentTest = DesignerFixture;

// save() is called although nothing was edited, so whatever reaches the disk must equal the bytes
// that SetUp kept in `original`.
TEST_F(DesignDocumentTest, SavesUntouchedTemplateByteForByte)
{
    DesignDocument doc(file, {sales.get()});
    EXPECT_FALSE(doc.isModified());
    doc.save();
    EXPECT_EQ(dir.read(QStringLiteral("Designed.rtm")), original);
}

// The document lives in an inner scope and is gone before the reload, so the checks after it can
// only see what reached the file.
TEST_F(DesignDocumentTest, MovedComponentChangedCaptionAndFontSurviveSaveAndReload)
{
    {
        DesignDocument doc(file, {sales.get()});
        doc.select({QStringLiteral("ppDBTextItem")});
        // The item starts at 0, 0, so this offset is also the position read back below: left 250,
        // top 30.
        doc.moveSelection(250, 30);
        doc.select({QStringLiteral("ppLabel4")});
        doc.setProperty(QStringLiteral("caption"), QStringLiteral("Total of all stores"));
        QFont font(QStringLiteral("Courier New"));
        font.setPointSizeF(14);
        font.setItalic(true);
        doc.setProperty(QStringLiteral("font"), font);
        EXPECT_TRUE(doc.isModified());
        doc.save();
        // A successful save clears the modified state; the edits themselves stay in the document.
        EXPECT_FALSE(doc.isModified());
    }
    const Layout reloaded = loadTemplate(file);
    const Component *item = reloaded.find(QStringLiteral("ppDBTextItem"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->left, 250);
    EXPECT_EQ(item->top, 30);
    // dynamic_cast gives null both when the name is missing and when the component is not a Label,
    // so the ASSERT below covers both cases.
    auto *label = dynamic_cast<const Label *>(reloaded.find(QStringLiteral("ppLabel4")));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption, QStringLiteral("Total of all stores"));
    EXPECT_EQ(label->font.family, QStringLiteral("Courier New"));
    EXPECT_EQ(label->font.pointSize, 14);
    EXPECT_TRUE(label->font.italic);
    // The QFont above was never made bold, so the stored font must not gain a weight on the way
    // through the property and the file.
    EXPECT_FALSE(label->font.bold);
    // Handler names the designer does not edit are kept.
    EXPECT_EQ(reloaded.onPreviewFormCreate, QStringLiteral("ppRDesignedPreviewFormCreate"));
    EXPECT_EQ(reloaded.body->header->beforePrint, QStringLiteral("ppHeaderBeforePrint"));
    EXPECT_EQ(static_cast<const Variable *>(reloaded.find(QStringLiteral("ppVPeriod")))->onCalc,
              QStringLiteral("ppVPeriodCalc"));
}

// Program code may still name a component that was deleted from its template. The setter then
// returns false and leaves a warning with the component's name, and rendering still produces
// pages.
TEST_F(DesignDocumentTest, DeletedComponentLeavesReportPrintableWithMessageNamingIt)
{
    {
        DesignDocument doc(file, {sales.get()});
        doc.select({QStringLiteral("ppLblUser")});
        doc.deleteSelection();
        EXPECT_FALSE(doc.component(QStringLiteral("ppLblUser")));
        EXPECT_TRUE(doc.selection().isEmpty());
        doc.save();
    }
    Report report(QStringLiteral("ppRDesigned"));
    report.loadFromFile(file);
    report.registerPipeline(sales.get());
    EXPECT_FALSE(report.setCaption(QStringLiteral("ppLblUser"), QStringLiteral("Clerk")));
    EXPECT_TRUE(report.warnings().join('\n').contains(QStringLiteral("has no component \"ppLblUser\"")));
    const PageList pages = report.render();
    EXPECT_GT(pages.pages.size(), 0);
}

// Three steps are built up, undone one at a time back to the start, and the first is then redone.
// The component starts at left 3000 with width 1500.
TEST_F(DesignDocumentTest, UndoRestoresEachStepAndKeyboardStepsMerge)
{
    DesignDocument doc(file, {sales.get()});
    // The whole layout is kept as template text, so one comparison after the last undo covers
    // every property and not just those checked singly.
    const QByteArray start = writeTemplate(doc.layout());
    doc.select({QStringLiteral("ppDBTextAmount")});
    // The third argument lets repeated moves merge into one undo step: 3000 + 3 x 10 = 3030,
    // reached by three calls but undone by one.
    for (int i = 0; i < 3; ++i)
        doc.moveSelection(10, 0, true);
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->left, 3030);
    doc.resizeSelection(-5000, 0);  // never below the smallest size
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->width, DesignDocument::kMinSize);
    doc.deleteSelection();
    // Five calls changed the layout, but the count is 3: the merged moves, the resize and the
    // delete.
    EXPECT_EQ(doc.undoStack().count(), 3);

    doc.undoStack().undo();  // the delete; the selection comes back with the component
    ASSERT_TRUE(doc.component(QStringLiteral("ppDBTextAmount")));
    doc.undoStack().undo();
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->width, 1500);
    doc.undoStack().undo();  // the three moves at once
    EXPECT_EQ(writeTemplate(doc.layout()), start);
    // Undoing every step makes the document unmodified again without a save, and the redo below
    // makes it modified once more.
    EXPECT_FALSE(doc.isModified());

    doc.undoStack().redo();
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->left, 3030);
    EXPECT_TRUE(doc.isModified());
}

// The limit applies to each component on its own, not to the selection as a block. The item is
// already at 0, 0 and stays there, while the amount goes from 3000 to 2800, so the distance
// between them shrinks by 200.
TEST_F(DesignDocumentTest, MovesStayInsideTheBand)
{
    DesignDocument doc(file);
    doc.select({QStringLiteral("ppDBTextItem"), QStringLiteral("ppDBTextAmount")});
    doc.moveSelection(-200, -100);
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextItem"))->left, 0);
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextItem"))->top, 0);
    EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->left, 2800);
}

TEST_F(DesignDocumentTest, EveryComponentKindOfThePaletteIsAddedSavedAndReloaded)
{
    // addComponent chooses the names, so they are kept with their kinds to find the components
    // again after the reload.
    std::vector<std::pair<QString, ComponentKind>> added;
    {
        DesignDocument doc(file);
        for (const KindInfo &info : componentKinds())
            added.emplace_back(doc.addComponent(info.kind, kSummary, {100, 50}), info.kind);
        doc.save();
    }
    // This count takes Crosstab as the last kind, with values running from 0. A kind added after
    // it to the enum and the palette makes this line fail until it is adapted.
    EXPECT_EQ(added.size(), size_t(ComponentKind::Crosstab) + 1);
    const Layout reloaded = loadTemplate(file);
    for (const auto &[name, kind] : added) {
        const Component *c = reloaded.find(name);
        ASSERT_TRUE(c) << name.toStdString();
        EXPECT_EQ(c->kind(), kind);
        EXPECT_EQ(c->rect().topLeft(), QPoint(100, 50));
    }
    EXPECT_TRUE(reloaded.find(QStringLiteral("ppLabel2")));  // ppLabel1 is taken
}

// Names must be unique across the report and all its subreport bodies. Label numbers 1, 2 and 4
// are taken, so the first paste uses 3 for the outer label and 5 for the nested one, and the
// second uses 6 and 7.
TEST_F(DesignDocumentTest, CopyPasteGivesFreshNamesIncludingInsideSubreports)
{
    DesignDocument doc(file);
    const QString sub = doc.addComponent(ComponentKind::SubReport, kSummary, {0, 300});
    const BandRef subDetail{sub, BandKind::Detail, -1};
    doc.addComponent(ComponentKind::Label, subDetail, {0, 0});  // ppLabel2, inside the subreport

    doc.select({QStringLiteral("ppLabel1"), sub});
    doc.copySelection();
    doc.paste(kDetail);
    // The second paste needs no new copy: what was copied stays available, and the selection moves
    // on to the newest top-level components.
    doc.paste(kDetail);
    // Two pastes of ppLabel1 and of the subreport with its ppLabel2.
    EXPECT_EQ(doc.selection(), (QStringList{"ppLabel6", "ppSubReport3"}));
    QSet<QString> names;
    for (const Component *c : doc.layout().allComponents()) {
        // Names are compared in lower case because two that differ only in letter case count as
        // the same name.
        EXPECT_FALSE(names.contains(c->name.toLower())) << c->name.toStdString();
        names.insert(c->name.toLower());
    }
    // There are 13 components before pasting, the subreport and its label included. Each paste
    // adds three: a label, a subreport and the label inside it.
    EXPECT_EQ(doc.layout().allComponents().size(), size_t(13 + 2 * 3));
    EXPECT_EQ(doc.component(QStringLiteral("ppLabel6"))->left, 100);
    EXPECT_EQ(doc.component(QStringLiteral("ppLabel6"))->top, 100);
    EXPECT_EQ(doc.body(QStringLiteral("ppSubReport3"))->detail->components.size(), 1u);
    EXPECT_EQ(doc.bandOf(QStringLiteral("ppLabel6")), kDetail);
}

TEST_F(DesignDocumentTest, BandsAndGroupsAreAddedRemovedAndSized)
{
    DesignDocument doc(file, {sales.get()});
    EXPECT_TRUE(doc.missingBands({}).isEmpty());
    // Removing a band takes its components with it. Adding the band again below brings back only
    // the band, not ppLblName.
    doc.removeBand({QString(), BandKind::Title, -1});
    EXPECT_FALSE(doc.component(QStringLiteral("ppLblName")));
    EXPECT_EQ(doc.missingBands({}), QList<BandKind>{BandKind::Title});
    doc.addBand({}, BandKind::Title);
    doc.setBandHeight({QString(), BandKind::Title, -1}, 750);

    // The new group goes behind grpStore, so it has index 1 until grpStore is removed.
    const QString group = doc.addGroup({}, QStringLiteral("ITEM"));
    EXPECT_EQ(group, QStringLiteral("ppGroup1"));
    // With no component selected, setProperty works on the current band. A group's footer gives
    // access to the group's own settings, which is how keepTogether and groupField reach ppGroup1.
    doc.setCurrentBand(BandRef{QString(), BandKind::GroupFooter, 1});
    doc.setProperty(QStringLiteral("keepTogether"), true);
    doc.setProperty(QStringLiteral("groupField"), QStringLiteral("AMOUNT"));
    // The template's seven bands plus the header and footer of the new group make nine.
    EXPECT_EQ(doc.bands({}).size(), 9);
    doc.removeGroup({}, 0);  // grpStore and its bands
    EXPECT_FALSE(doc.component(QStringLiteral("ppDBCalcStore")));
    // ppGroup1 slides from index 1 to 0, so a reference to footer 1 no longer names a band. The
    // current band is cleared rather than pointed at another one.
    EXPECT_FALSE(doc.currentBand());  // its index moved
    doc.save();

    const Layout reloaded = loadTemplate(file);
    ASSERT_EQ(reloaded.body->groups.size(), 1u);
    EXPECT_EQ(reloaded.body->groups[0]->name, QStringLiteral("ppGroup1"));
    EXPECT_EQ(reloaded.body->groups[0]->field, QStringLiteral("AMOUNT"));
    EXPECT_TRUE(reloaded.body->groups[0]->keepTogether);
    ASSERT_TRUE(reloaded.body->title);
    EXPECT_EQ(reloaded.body->title->height, 750);
}

// A new subreport starts with a detail band alone. Title and summary can be added to it, but a
// page footer is ignored without an exception and the band count stays at 1.
TEST_F(DesignDocumentTest, SubreportBodiesOfferNoPageBands)
{
    DesignDocument doc(file);
    const QString sub = doc.addComponent(ComponentKind::SubReport, kDetail, {0, 0});
    EXPECT_EQ(doc.subreports(), QStringList{sub});
    EXPECT_EQ(doc.missingBands(sub), (QList<BandKind>{BandKind::Title, BandKind::Summary}));
    doc.addBand(sub, BandKind::Footer);  // refused
    EXPECT_EQ(doc.bands(sub).size(), 1);
}

TEST_F(DesignDocumentTest, PropertiesOfferRegisteredPipelinesAndTheirFields)
{
    // Declared before the document, which is given its address, so it is destroyed after it.
    report::MemoryPipeline lines(QStringLiteral("ppDBLines"), {"QTY", "PRICE"});
    DesignDocument doc(file, {sales.get(), &lines});
    doc.select({QStringLiteral("ppDBTextItem")});
    // Reads the rows afresh on each call, because they depend on the selection and on values set
    // in between. An unknown key gives an empty row, so the comparison fails instead of the test
    // crashing.
    auto row = [&doc](const QString &key) {
        for (const PropertyRow &r : doc.properties()) {
            if (r.key == key)
                return r;
        }
        return PropertyRow{};
    };
    // The leading empty entry stands for no pipeline. ppDBLines is listed before ppDBSales
    // although it was passed second.
    EXPECT_EQ(row("pipeline").choices, (QStringList{"", "ppDBLines", "ppDBSales"}));
    // No pipeline of its own: the fields of the report's pipeline.
    EXPECT_EQ(row("field").choices, (QStringList{"", "STORE", "ITEM", "AMOUNT"}));
    // Changing the pipeline does not touch the field: ITEM stays the value even though ppDBLines
    // has no such field.
    doc.setProperty(QStringLiteral("pipeline"), QStringLiteral("ppDBLines"));
    EXPECT_EQ(row("field").choices, (QStringList{"", "QTY", "PRICE", "ITEM"}));  // the current one kept
    EXPECT_EQ(row("field").value.toString(), QStringLiteral("ITEM"));

    doc.select({QStringLiteral("ppVPeriod")});
    EXPECT_EQ(row("onCalc").editor, PropertyRow::Editor::ReadOnly);
    // With nothing selected and no current band, the rows are those of the report itself.
    doc.select({});
    EXPECT_EQ(row("onPreviewFormCreate").value.toString(), QStringLiteral("ppRDesignedPreviewFormCreate"));
}

// A refused value must raise an exception before anything is altered: no changed layout and no
// modified state may remain.
TEST_F(DesignDocumentTest, RefusedValuesChangeNothing)
{
    struct Case {
        const char *component;
        const char *key;
        QVariant value;
        const char *message;
    };
    // The first name differs from ppDBTextAmount only in letter case and is still refused as a
    // duplicate. The -1.0 shows that a proper number can be refused too, not just text that is no
    // number.
    const Case cases[] = {
        {"ppDBTextItem", "name", QStringLiteral("ppdbtextamount"), "already exists"},
        {"ppDBTextItem", "name", QStringLiteral("my text"), "not a valid component name"},
        {"ppDBTextItem", "name", QString(), "not a valid component name"},
        {"ppDBTextItem", "alignment", QStringLiteral("middle"), "not an alignment"},
        {"ppDBTextItem", "height", QStringLiteral("tall"), "not a length"},
        {"ppDBTextItem", "left", -1.0, "not a length"},
        {"", "orientation", QStringLiteral("sideways"), "not a page orientation"},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh document, so a change that slipped through in one cannot affect
        // the next.
        DesignDocument doc(file);
        doc.select({QString::fromLatin1(c.component)});
        try {
            doc.setProperty(QString::fromLatin1(c.key), c.value);
            ADD_FAILURE() << c.key << " accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.message))) << e.what();
        }
        // Writing an unedited layout gives the file's exact bytes, so comparing with `original`
        // shows any change at all.
        EXPECT_EQ(writeTemplate(doc.layout()), original) << c.key;
        EXPECT_FALSE(doc.isModified());
    }
}

TEST_F(DesignDocumentTest, RenameKeepsTheSelectionAndPageSettingsChangeTheBandWidth)
{
    DesignDocument doc(file);
    doc.select({QStringLiteral("ppDBTextItem")});
    doc.setProperty(QStringLiteral("name"), QStringLiteral("ppDBTextName"));
    // The selection is a list of names, so a rename has to update it or it would point at a
    // component that no longer exists.
    EXPECT_EQ(doc.selection(), QStringList{"ppDBTextName"});
    doc.select({});
    const Mils portrait = doc.pageWidth();
    doc.setProperty(QStringLiteral("orientation"), QStringLiteral("landscape"));
    doc.setProperty(QStringLiteral("marginLeft"), 0.5);
    // pageWidth() is the width between the margins, in thousandths of an inch. Landscape adds
    // 11693 - 8268 = 3425; the left margin, entered as 0.5 inch, goes from 250 to 500 and takes
    // 250 off again, leaving 3175 more than before.
    EXPECT_EQ(doc.pageWidth(), portrait + (11693 - 8268) - 250);
    doc.save();
    const Layout reloaded = loadTemplate(file);
    EXPECT_EQ(reloaded.page.orientation, Orientation::Landscape);
    EXPECT_EQ(reloaded.page.marginLeft, 500);
    EXPECT_TRUE(reloaded.find(QStringLiteral("ppDBTextName")));
}

TEST_F(DesignDocumentTest, UnreadableTemplatesAndFailedSavesRaiseTheLoadersMessage)
{
    EXPECT_THROW(DesignDocument{dir.file(QStringLiteral("missing.rtm"))}, TemplateError);
    const QString broken = dir.write(QStringLiteral("broken.rtm"), "this is not a template\n");
    // The braces matter: with parentheses, `DesignDocument(broken)` as a statement would declare a
    // variable called broken instead of opening the file.
    EXPECT_THROW(DesignDocument{broken}, TemplateError);

    DesignDocument doc(file);
    doc.select({QStringLiteral("ppLabel1")});
    doc.moveSelection(10, 0);
    // The document was loaded before this and goes on working from memory. The file has to go
    // first, since a folder cannot be created under a name that is in use.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkdir(file));  // a folder where the file was: it cannot be written
    EXPECT_THROW(doc.save(), TemplateError);
    // A failed save must not count as saved, or the edit could be lost without a question on
    // closing.
    EXPECT_TRUE(doc.isModified());
}
