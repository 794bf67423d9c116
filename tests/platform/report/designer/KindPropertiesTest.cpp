// Every setting a component kind holds is edited in the property table,
// moved between bands, and survives a save of any shipped template.
#include "DesignerFixture.h"

#include "platform/report/TemplateFile.h"
#include "platform/report/designer/ComponentKinds.h"
#include "platform/report/designer/DesignDocument.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <functional>

using namespace report;
using namespace report::designer;
using designer_test::DesignerFixture;

namespace {

// Both references serve as drop targets and as the expected results of bandOf() and currentBand(),
// so they must compare equal to what the document reports for those bands.
const BandRef kDetail{QString(), BandKind::Detail, -1};
const BandRef kSummary{QString(), BandKind::Summary, -1};

// Encodes a small red picture in memory. Results of separate calls are compared byte for byte, so
// the same image has to encode to the same bytes each time.
QByteArray png()
{
    QImage image(2, 2, QImage::Format_RGB32);
    // A QImage built from a size starts with uninitialised pixels; without the fill, two calls
    // could return different bytes.
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One edit per kind: the property set in the designer, and the same change
// made straight on the model (what the saved file must then hold).
struct KindEdit {
    ComponentKind kind;
    const char *key;
    QVariant value;
    // Makes the change on a second layout that the designer never touches, so comparing the two
    // layouts checks setProperty() against an independent result.
    std::function<void(Component &)> expected;
};

// Adapts an edit of one component class to the common signature. The cast is unchecked, so T has
// to be the class that belongs to the kind in the same table row. T is named explicitly at each
// use because it can't be deduced from a lambda.
template <typename T>
std::function<void(Component &)> on(std::function<void(T &)> f)
{
    return [f](Component &c) { f(static_cast<T &>(c)); };
}

// The table is built once, on the first call, and shared by reference. Each kind may appear in one
// row only: the round-trip test compares the table's size with a set of kinds, which a duplicate
// would make unequal.
const std::vector<KindEdit> &kindEdits()
{
    static const std::vector<KindEdit> edits = {
        {ComponentKind::Label, "caption", QStringLiteral("Changed"), on<Label>([](Label &x) { x.caption = "Changed"; })},
        {ComponentKind::DataText, "transparent", false, [](Component &c) { c.transparent = false; }},
        {ComponentKind::Calc, "lookAhead", true, on<Calc>([](Calc &x) { x.lookAhead = true; })},
        {ComponentKind::Variable, "resetOn", QStringLiteral("pageStart"),
         on<Variable>([](Variable &x) { x.resetOn = Timing::PageStart; })},
        {ComponentKind::SystemVariable, "show", QStringLiteral("pageCount"),
         on<SystemVariable>([](SystemVariable &x) { x.what = SystemKind::PageCount; })},
        {ComponentKind::Memo, "lines", QStringList{"first", "second \"quoted\""},
         on<Memo>([](Memo &x) { x.lines = {"first", "second \"quoted\""}; })},
        {ComponentKind::Line, "style", QStringLiteral("dash"), on<Line>([](Line &x) { x.style = LineStyle::Dash; })},
        {ComponentKind::Shape, "shape", QStringLiteral("ellipse"),
         on<Shape>([](Shape &x) { x.shape = ShapeKind::Ellipse; })},
        {ComponentKind::Image, "picture", png(), on<Image>([](Image &x) { x.data = png(); })},
        {ComponentKind::DataImage, "keepAspect", false, on<DataImage>([](DataImage &x) { x.keepAspect = false; })},
        {ComponentKind::CheckBox, "checked", true, on<CheckBox>([](CheckBox &x) { x.checked = true; })},
        {ComponentKind::SubReport, "wordWrap", true, [](Component &c) { c.wordWrap = true; }},
        {ComponentKind::Crosstab, "values", QStringList{"AMOUNT | Sales | #,0.00;-#,0.00", "QTY"},
         on<Crosstab>([](Crosstab &x) {
             // A line splits at the bars into field, caption and format, while the semicolon stays
             // inside the format. "QTY" alone therefore gives a field with an empty caption and an
             // empty format.
             x.values = {{"AMOUNT", "Sales", "#,0.00;-#,0.00"}, {"QTY", QString(), QString()}};
         })},
    };
    return edits;
}

// The layout as its template text, which a failed comparison shows line by line.
std::string templateText(const DesignDocument &doc)
{
    return writeTemplate(doc.layout()).toStdString();
}

// Returns a pointer into the layout, which keeps ownership, or null when the layout holds no
// component of that kind. Callers have to check for null, since few templates need hold every
// kind.
Component *firstOfKind(const Layout &layout, ComponentKind kind)
{
    for (Component *c : layout.allComponents()) {
        if (c->kind() == kind)
            return c;
    }
    return nullptr;
}

}  // namespace

using KindPropertiesTest = DesignerFixture;

// Each kind's own settings are rows of the property table; setting one
// changes the layout exactly as the direct edit of the model does.
TEST_F(KindPropertiesTest, EveryKindsOwnSettingIsARowAndIsSet)
{
    DesignDocument doc(file);
    for (const KindEdit &e : kindEdits()) {
        SCOPED_TRACE(kindInfo(e.kind).caption.toStdString());
        // The new component becomes the selection, which is what properties() and setProperty()
        // below work on. Components from earlier passes stay in the layout.
        const QString name = doc.addComponent(e.kind, kSummary, {100, 50});
        const QList<PropertyRow> rows = doc.properties();
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const PropertyRow &r) { return r.key == e.key; }));
        // Writing and parsing gives a separate copy of the layout. It has to be taken before
        // setProperty(), or it would already hold the designer's change. Comparing whole layouts
        // also exposes an edit that strays to another component.
        Layout expected = parseTemplate(writeTemplate(doc.layout()), "expected");
        e.expected(*expected.find(name));
        doc.setProperty(QString::fromLatin1(e.key), e.value);
        EXPECT_EQ(writeTemplate(doc.layout()), writeTemplate(expected));
    }
}

TEST_F(KindPropertiesTest, GroupsTimingsAndLinesOfferTheirChoices)
{
    DesignDocument doc(file);
    doc.addComponent(ComponentKind::Variable, kDetail, {0, 0});
    const QList<PropertyRow> rows = doc.properties();
    // A missing key yields a default row, so the checks below fail with an ordinary message
    // instead of dereferencing the end iterator.
    const auto row = [&](const QString &key) {
        auto it = std::find_if(rows.begin(), rows.end(), [&](const PropertyRow &r) { return r.key == key; });
        return it == rows.end() ? PropertyRow{} : *it;
    };
    EXPECT_TRUE(row("resetGroup").choices.contains("grpStore")) << row("resetGroup").choices.join(",").toStdString();
    // The whole list is compared, so a change in the order of the choices fails as well as a
    // missing one.
    EXPECT_EQ(row("calcOn").choices,
              (QStringList{"traversal", "groupStart", "groupEnd", "pageStart", "reportStart"}));
    EXPECT_EQ(row("onCalc").editor, PropertyRow::Editor::ReadOnly) << "handler names are not edited";

    doc.setProperty("resetGroup", "grpStore");
    doc.setProperty("calcOn", "groupEnd");
    // The cast holds because the variable added above is still the selected component.
    auto *v = static_cast<Variable *>(doc.component(doc.selection().front()));
    EXPECT_EQ(v->resetGroup, "grpStore");
    EXPECT_EQ(v->calcOn, Timing::GroupEnd);
}

// Values a setting cannot hold are refused with a message and change nothing:
// the crosstab keeps every line it held, and no undo step is added.
TEST_F(KindPropertiesTest, RefusedCrosstabLinesAndPicturesChangeNothing)
{
    DesignDocument doc(file, {sales.get()});
    doc.addComponent(ComponentKind::Crosstab, kSummary, {0, 0});
    // The pipeline is set before the lines, because field names are checked against the fields of
    // the crosstab's pipeline.
    doc.setProperty("pipeline", "ppDBSales");
    // Field names match the pipeline's in any letter case.
    doc.setProperty("rows", QStringList{"STORE | Store | | subtotal", "", "Item"});
    doc.setProperty("columns", QStringList{"ITEM"});
    doc.setProperty("values", QStringList{"AMOUNT | Sales | #,0.00"});
    const QString crosstab = doc.selection().front();
    auto *x = static_cast<Crosstab *>(doc.component(crosstab));
    // Three lines went in and two rows came out: the blank one is dropped. In "STORE | Store | |
    // subtotal" the third part is left empty so that the fourth can switch the subtotal on.
    ASSERT_EQ(x->rows.size(), 2u);
    EXPECT_TRUE(x->rows[0].subtotal);
    EXPECT_EQ(x->rows[0].caption, "Store");
    EXPECT_FALSE(x->rows[1].subtotal);
    // The text and the step count are taken once the crosstab is filled, so each refusal below is
    // measured against real content rather than an empty component.
    const std::string before = templateText(doc);
    const int steps = doc.undoStack().count();
    // Each case breaks one rule: no field name before the bar, a fourth part that is not
    // "subtotal", a fourth part on a value line, a good line followed by an unknown field, and a
    // name that merely begins like a known one. The messages are fragments, looked for inside the
    // full text.
    const struct {
        const char *key;
        QVariant value;
        const char *message;
    } refused[] = {
        {"rows", QStringList{" | Store"}, "is not a line of row fields"},
        {"columns", QStringList{"STORE | Store | | total"}, "is not a line of column fields"},
        {"values", QStringList{"AMOUNT | Sales | 0.00 | subtotal"}, "is not a line of values"},
        {"values", QStringList{"AMOUNT", "NoSuchField | Bad | #,0"},
         "\"NoSuchField\" in values is not a field of the pipeline (STORE, ITEM, AMOUNT)"},
        {"columns", QStringList{"STORES"}, "\"STORES\" in column fields is not a field"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.value.toStringList().join(u'/').toStdString());
        // The exception is caught by hand because its text is checked too. The checks after the
        // block run whether or not the value was refused.
        try {
            doc.setProperty(r.key, r.value);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(r.message)) << e.what();
        }
        EXPECT_EQ(templateText(doc), before);
        EXPECT_EQ(doc.undoStack().count(), steps);
    }

    // Refused for one component of the selection, the edit is undone on all.
    const QString other = doc.addComponent(ComponentKind::Crosstab, kSummary, {0, 500});  // no pipeline: any field
    const std::string withOther = templateText(doc);
    // The second crosstab has no pipeline and would take the field, so the refusal comes from the
    // first one, whose pipeline lacks it. An unchanged text shows that neither kept the value.
    doc.select({other, crosstab});
    EXPECT_THROW(doc.setProperty("values", QStringList{"NoSuchField"}), std::runtime_error);
    EXPECT_EQ(templateText(doc), withOther);
    // The one extra step is the adding of the second crosstab; the refused edit adds none.
    EXPECT_EQ(doc.undoStack().count(), steps + 1);
    doc.undoStack().undo();
    EXPECT_EQ(templateText(doc), before);

    doc.addComponent(ComponentKind::Image, kSummary, {0, 0});
    const QString text = dir.write("not-a-picture.png", "plain text");
    // One path leads to a file that is not a picture, the other to no file at all.
    for (const QVariant &value : {QVariant(text), QVariant(dir.file("missing.png"))}) {
        EXPECT_THROW(doc.setProperty("picture", value), std::runtime_error);
    }
    // Given a path, the property stores the bytes of the file; given an empty byte array, as
    // below, it clears the picture.
    doc.setProperty("picture", QVariant(dir.write("red.png", png())));
    EXPECT_EQ(static_cast<Image *>(doc.component(doc.selection().front()))->data, png());
    doc.setProperty("picture", QByteArray());
    EXPECT_TRUE(static_cast<Image *>(doc.component(doc.selection().front()))->data.isEmpty());
    // Three steps are taken back: clearing the picture, setting it, and adding the image. Had a
    // refused path left a step of its own, three undos would not reach the earlier text.
    doc.undoStack().undo();
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(templateText(doc), before);
}

TEST_F(KindPropertiesTest, SelectionMovesIntoAnotherBandAsOneUndoStep)
{
    DesignDocument doc(file);
    doc.select({QStringLiteral("ppDBTextItem"), QStringLiteral("ppDBTextAmount")});
    const QByteArray start = writeTemplate(doc.layout());
    const Mils itemLeft = doc.component("ppDBTextItem")->left;
    const Mils amountLeft = doc.component("ppDBTextAmount")->left;
    // The sideways offset of 100 applies to each component, which keeps their spacing. The upward
    // offset of 5000 would put them above the band, so the top stops at 0.
    doc.moveSelectionToBand(kSummary, 100, -5000);
    EXPECT_EQ(doc.bandOf("ppDBTextItem"), kSummary);
    EXPECT_EQ(doc.bandOf("ppDBTextAmount"), kSummary);
    EXPECT_EQ(doc.component("ppDBTextItem")->left, itemLeft + 100);
    EXPECT_EQ(doc.component("ppDBTextAmount")->left, amountLeft + 100);
    EXPECT_EQ(doc.component("ppDBTextItem")->top, 0) << "kept inside the band";
    EXPECT_EQ(doc.currentBand(), kSummary);
    // A single undo has to bring back both components; a step for each would leave one of them in
    // the summary.
    doc.undoStack().undo();
    EXPECT_EQ(writeTemplate(doc.layout()), start);
    EXPECT_EQ(doc.bandOf("ppDBTextItem"), kDetail);
}

// Every template the program ships opens in the designer, takes one change
// per component kind it holds, is saved, and loads back with exactly those
// changes (a template with every kind stands in for kinds none ships yet).
TEST_F(KindPropertiesTest, ShippedTemplatesRoundTripWithOneChangePerKind)
{
    {
        // Saving overwrites the fixture's file with one that holds each kind the designer offers.
        // The block closes this document before the file is read again below.
        DesignDocument doc(file);
        for (const KindInfo &info : componentKinds())
            doc.addComponent(info.kind, kSummary, {100, 50});
        doc.save();
    }
    QStringList files{file};
    QDirIterator it(testing_support::sourceDir() + "/templates", {"*.rtm"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Guards against a wrong source folder, where the loop would find next to nothing to test.
    ASSERT_GT(files.size(), 100);
    QSet<ComponentKind> covered;
    for (const QString &source : files) {
        SCOPED_TRACE(source.toStdString());
        QFile in(source);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // The designer saves in place, so it works on a copy and the shipped template stays
        // untouched. The name is reused, each round replacing the last copy.
        const QString copy = dir.write("RoundTrip.rtm", in.readAll());
        // Loaded before the designer opens and saves the copy, so it holds the template's original
        // content plus the direct edits made below.
        Layout expected = loadTemplate(copy);
        {
            DesignDocument doc(copy);
            for (const KindEdit &e : kindEdits()) {
                Component *target = firstOfKind(doc.layout(), e.kind);
                if (!target)
                    continue;
                covered.insert(e.kind);
                doc.select({target->name});
                doc.setProperty(QString::fromLatin1(e.key), e.value);
                // The component is found by name because the two layouts are separate objects; a
                // pointer from one means nothing in the other.
                e.expected(*expected.find(target->name));
            }
            doc.save();
        }
        // Both sides pass through the same writer, so the layout of the source file's text does
        // not matter, only its content.
        EXPECT_EQ(writeTemplate(loadTemplate(copy)), writeTemplate(expected));
    }
    EXPECT_EQ(covered.size(), kindEdits().size());
}
