// Loading and saving template files object by object.

#include "platform/report/TemplateFile.h"

#include "platform/core/AtomicFile.h"
#include "platform/report/TemplateArchive.h"

#include <QFile>
#include <QLocale>
#include <QSet>

namespace report {

namespace {

using template_detail::Archive;
using template_detail::Node;

// Bounds of the figures that are not lengths in general (see Archive::mils).
constexpr double kMinPaperInches = 0.1;
// Font sizes are in points, so they get their own limits instead of the inch bounds.
constexpr double kMinFontPoints = 1;
constexpr double kMaxFontPoints = 1000;

// These lists are the words of the file format, and Archive::choice uses the position of a word as
// the enum value. Reordering a list or inserting into its middle changes the meaning of existing
// files; a new word has to match the enumerator with the same number.
const QStringList kAlign = {"left", "center", "right", "justify"};
const QStringList kCalcFunction = {"sum", "count", "min", "max", "average"};
const QStringList kTiming = {"traversal", "groupStart", "groupEnd", "pageStart", "reportStart"};
const QStringList kSystemKind = {"printDate", "printTime", "printDateTime", "pageNumber", "pageCount", "pageNofM"};
const QStringList kLinePosition = {"top", "bottom", "left", "right"};
const QStringList kLineStyle = {"single", "double", "dash", "dot"};
const QStringList kShapeKind = {"rectangle", "roundRect", "ellipse", "circle", "square", "roundSquare"};
const QStringList kOrientation = {"portrait", "landscape"};
// Indexed by ComponentKind in both directions: writeBand turns a kind into its word and readBand
// turns the word back. "memo" is at index 5, so ComponentKind::Memo must have the value 5.
const QStringList kComponentKind = {"label", "dbtext", "calc", "variable", "sysvar", "memo", "line",
                                    "shape", "image", "dbimage", "checkbox", "subreport", "crosstab"};

// Also supplies the defaults: Mapper::component compares each object with a new one of its kind. A
// new kind needs a case here, a word in kComponentKind and a case in Mapper::component.
std::unique_ptr<Component> createComponent(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Label: return std::make_unique<Label>();
    case ComponentKind::DataText: return std::make_unique<DataText>();
    case ComponentKind::Calc: return std::make_unique<Calc>();
    case ComponentKind::Variable: return std::make_unique<Variable>();
    case ComponentKind::SystemVariable: return std::make_unique<SystemVariable>();
    case ComponentKind::Memo: return std::make_unique<Memo>();
    case ComponentKind::Line: return std::make_unique<Line>();
    case ComponentKind::Shape: return std::make_unique<Shape>();
    case ComponentKind::Image: return std::make_unique<Image>();
    case ComponentKind::DataImage: return std::make_unique<DataImage>();
    case ComponentKind::CheckBox: return std::make_unique<CheckBox>();
    case ComponentKind::SubReport: return std::make_unique<SubReport>();
    case ComponentKind::Crosstab: return std::make_unique<Crosstab>();
    }
    // Reached only by a value outside the enum. Callers use the result without a null test, so the
    // word list must not be longer than the enum.
    return nullptr;
}

// Walks a layout and a node tree side by side. Properties go through an Archive in both
// directions, but child objects need separate code: writing runs through the model and adds nodes,
// while reading runs through the nodes and creates model objects.
class Mapper {
public:
    Mapper(bool reading, const QString &source, QStringList *warnings)
        : m_reading(reading), m_source(source), m_warnings(warnings)
    {
    }

    void layout(Node &node, Layout &l)
    {
        // A freshly constructed layout provides the page defaults, so the defaults live only in
        // the model.
        const Layout d;
        {
            Archive a(node, m_reading, m_source, m_warnings);
            // Paper needs a real size, so the lower bound is 0.1 inch here, while margins may even
            // be negative within the general bounds.
            a.mils("paperWidth", l.page.paperWidth, d.page.paperWidth, kMinPaperInches);
            a.mils("paperHeight", l.page.paperHeight, d.page.paperHeight, kMinPaperInches);
            a.choice("orientation", l.page.orientation, d.page.orientation, kOrientation);
            a.mils("marginLeft", l.page.marginLeft, d.page.marginLeft);
            a.mils("marginRight", l.page.marginRight, d.page.marginRight);
            a.mils("marginTop", l.page.marginTop, d.page.marginTop);
            a.mils("marginBottom", l.page.marginBottom, d.page.marginBottom);
            a.name("onPreviewFormCreate", l.onPreviewFormCreate);
            // Reads the children while the layout's Archive is still open, as the body's pipeline
            // is a property of this same node.
            body(a, node, *l.body);
        }
    }

private:
    // The owner's Archive is passed in because a body has no node of its own. A second Archive on
    // the node would not know which keys the owner has read and would warn about them as unknown.
    void body(Archive &a, Node &node, Body &b)
    {
        a.name("pipeline", b.pipeline);
        // The sections are written in this fixed order, but reading accepts them in any order.
        // Only the order among the groups carries meaning, and they are stored as they appear.
        if (!m_reading) {
            writeBand(node, QStringLiteral("title"), b.title);
            writeBand(node, QStringLiteral("header"), b.header);
            for (auto &g : b.groups) {
                Node &child = node.add(QStringLiteral("group"), g->name);
                group(child, *g);
            }
            writeBand(node, QStringLiteral("detail"), b.detail);
            writeBand(node, QStringLiteral("summary"), b.summary);
            writeBand(node, QStringLiteral("footer"), b.footer);
            return;
        }
        static const QStringList bands = {"title", "header", "detail", "summary", "footer"};
        for (Node &child : node.children) {
            if (child.kind == QLatin1String("group")) {
                // The name comes from the node's heading and is not a property, so group() does
                // not set it.
                auto g = std::make_unique<Group>();
                g->name = child.name;
                group(child, *g);
                b.groups.push_back(std::move(g));
            } else if (child.kind == QLatin1String("band") && bands.contains(child.name)) {
                // The three lists run in parallel: "detail" is at index 2, which selects
                // BandKind::Detail and the slot b.detail. A new band has to be added at the same
                // place in each.
                const int i = int(bands.indexOf(child.name));
                static const BandKind kinds[] = {BandKind::Title, BandKind::Header, BandKind::Detail, BandKind::Summary,
                                                 BandKind::Footer};
                // A band given twice replaces the one read before it.
                std::unique_ptr<Band> *targets[] = {&b.title, &b.header, &b.detail, &b.summary, &b.footer};
                *targets[i] = readBand(child, kinds[i]);
            } else {
                skipped(child, node);
            }
        }
    }

    // A group has a node of its own and so opens its own Archive. Its two bands use the same words
    // as the body's header and footer but get the group kinds, decided by the node they stand in.
    void group(Node &node, Group &g)
    {
        Archive a(node, m_reading, m_source, m_warnings);
        a.name("pipeline", g.pipeline);
        a.name("field", g.field);
        a.flag("keepTogether", g.keepTogether, false);
        a.flag("newPage", g.newPage, false);
        if (!m_reading) {
            writeBand(node, QStringLiteral("header"), g.header);
            writeBand(node, QStringLiteral("footer"), g.footer);
            return;
        }
        for (Node &child : node.children) {
            if (child.kind == QLatin1String("band") && child.name == QLatin1String("header"))
                g.header = readBand(child, BandKind::GroupHeader);
            else if (child.kind == QLatin1String("band") && child.name == QLatin1String("footer"))
                g.footer = readBand(child, BandKind::GroupFooter);
            else
                skipped(child, node);
        }
    }

    void writeBand(Node &parent, const QString &name, std::unique_ptr<Band> &band)
    {
        // A missing band leaves no node, whereas a band that is present but empty still writes
        // one. That keeps the two cases apart on the next load, where a band without a node stays
        // null.
        if (!band)
            return;
        Node &node = parent.add(QStringLiteral("band"), name);
        bandProps(node, *band);
        for (auto &c : band->components) {
            Node &child = node.add(kComponentKind.value(int(c->kind())), c->name);
            component(child, *c);
        }
    }

    // Builds the band with its properties first and then its components, in file order.
    std::unique_ptr<Band> readBand(Node &node, BandKind kind)
    {
        auto band = std::make_unique<Band>(kind);
        bandProps(node, *band);
        for (Node &child : node.children) {
            const qsizetype k = kComponentKind.indexOf(child.kind);
            // A component of an unknown kind is dropped together with everything inside it, and
            // the rest of the band still loads.
            if (k < 0) {
                skipped(child, node);
                continue;
            }
            // The word's index is the kind, and the check above has ruled out -1. "line" at index
            // 6 thus creates a Line.
            auto c = createComponent(ComponentKind(k));
            c->name = child.name;
            component(child, *c);
            band->components.push_back(std::move(c));
        }
        return band;
    }

    // Kept apart from the children so that the Archive closes, and reports unknown properties,
    // before the components are handled.
    void bandProps(Node &node, Band &b)
    {
        Archive a(node, m_reading, m_source, m_warnings);
        // The last argument is the lower bound: a band may have height 0, which is also the
        // default, but a negative height ends the load.
        a.mils("height", b.height, 0, 0);
        a.flag("stretch", b.stretch, false);
        a.flag("visible", b.visible, true);
        a.name("beforePrint", b.beforePrint);
    }

    // Handles the properties common to all components first and then those of the kind. The keys
    // and defaults used here are the file format, so renaming a key makes old files lose that
    // value with a warning.
    void component(Node &node, Component &c)
    {
        // The defaults are what the constructor of this kind sets. Changing a constructor's
        // default therefore also changes how existing files load, since they leave out the values
        // that were equal to it.
        const auto d = createComponent(c.kind());
        Archive a(node, m_reading, m_source, m_warnings);
        a.mils("left", c.left, d->left);
        a.mils("top", c.top, d->top);
        a.mils("width", c.width, d->width);
        a.mils("height", c.height, d->height);
        a.flag("visible", c.visible, d->visible);
        a.text("fontName", c.font.family, d->font.family);
        a.number("fontSize", c.font.pointSize, d->font.pointSize, kMinFontPoints, kMaxFontPoints);
        a.flag("bold", c.font.bold, d->font.bold);
        a.flag("italic", c.font.italic, d->font.italic);
        a.flag("underline", c.font.underline, d->font.underline);
        a.flag("strikeOut", c.font.strikeOut, d->font.strikeOut);
        a.color("fontColor", c.font.color, d->font.color);
        a.choice("alignment", c.alignment, d->alignment, kAlign);
        a.flag("wordWrap", c.wordWrap, d->wordWrap);
        a.flag("transparent", c.transparent, d->transparent);
        a.color("background", c.background, d->background);
        a.text("format", c.displayFormat, d->displayFormat);
        // Asked by type, as the pipeline and field belong to a shared base and not to a single
        // kind.
        if (auto *dc = dynamic_cast<DataComponent *>(&c)) {
            a.name("pipeline", dc->pipeline);
            a.name("field", dc->field);
        }
        // The defaults below are spelled out instead of taken from d, so they hold whatever the
        // constructors set. A property left out of the file gets the value written here.
        switch (c.kind()) {
        case ComponentKind::Label: a.text("caption", static_cast<Label &>(c).caption, QString()); break;
        case ComponentKind::Calc: {
            auto &x = static_cast<Calc &>(c);
            a.choice("function", x.function, CalcFunction::Sum, kCalcFunction);
            a.name("resetGroup", x.resetGroup);
            a.flag("lookAhead", x.lookAhead, false);
            break;
        }
        case ComponentKind::Variable: {
            auto &x = static_cast<Variable &>(c);
            a.name("onCalc", x.onCalc);
            a.choice("calcOn", x.calcOn, Timing::Traversal, kTiming);
            a.name("calcGroup", x.calcGroup);
            // Unlike calcOn, this falls back to the start of the report, so a variable without
            // either property is calculated on traversal and reset once per report.
            a.choice("resetOn", x.resetOn, Timing::ReportStart, kTiming);
            a.name("resetGroup", x.resetGroup);
            break;
        }
        case ComponentKind::SystemVariable:
            a.choice("show", static_cast<SystemVariable &>(c).what, SystemKind::PageNofM, kSystemKind);
            break;
        case ComponentKind::Memo: {
            auto &x = static_cast<Memo &>(c);
            a.flag("stretch", x.stretch, false);
            // One "line" property per memo line, in order. An empty memo writes none and reads
            // back as an empty list.
            a.list("line", x.lines);
            break;
        }
        case ComponentKind::Line: {
            auto &x = static_cast<Line &>(c);
            a.choice("position", x.position, LinePosition::Top, kLinePosition);
            a.choice("style", x.style, LineStyle::Single, kLineStyle);
            // The default is in mils and the bound in inches: 10 mils is 0.01 inch and is not
            // written, while 20 mils is written as "0.02".
            a.mils("weight", x.weight, 10, 0);
            a.color("color", x.color, Qt::black);
            break;
        }
        case ComponentKind::Shape: {
            auto &x = static_cast<Shape &>(c);
            a.choice("shape", x.shape, ShapeKind::Rectangle, kShapeKind);
            a.mils("penWidth", x.penWidth, 10, 0);
            a.color("penColor", x.penColor, Qt::black);
            a.flag("filled", x.filled, false);
            a.color("brushColor", x.brushColor, Qt::white);
            break;
        }
        case ComponentKind::Image: {
            auto &x = static_cast<Image &>(c);
            a.flag("stretch", x.stretch, true);
            a.flag("keepAspect", x.keepAspect, true);
            // The picture is stored in the template itself, as Base64 text in one property.
            a.bytes("data", x.data);
            break;
        }
        case ComponentKind::DataImage: {
            auto &x = static_cast<DataImage &>(c);
            a.flag("stretch", x.stretch, true);
            a.flag("keepAspect", x.keepAspect, true);
            break;
        }
        case ComponentKind::CheckBox: {
            auto &x = static_cast<CheckBox &>(c);
            a.flag("checked", x.checked, false);
            a.color("color", x.color, Qt::black);
            break;
        }
        // A subreport holds a full body, so this recurses through body(), readBand() and
        // component() to any depth of nesting. It shares this Archive for the body's pipeline.
        case ComponentKind::SubReport: body(a, node, *static_cast<SubReport &>(c).body); break;
        case ComponentKind::Crosstab: crosstab(a, node, static_cast<Crosstab &>(c)); break;
        // Has no properties beyond those handled before the switch; the case is listed so that the
        // switch names every kind.
        case ComponentKind::DataText: break;
        }
    }

    // Rows, columns and values are child nodes whose heading names the field, which is why no
    // "field" property appears here.
    void crosstab(Archive &a, Node &node, Crosstab &x)
    {
        a.name("pipeline", x.pipeline);
        a.flag("rowGrandTotal", x.rowGrandTotal, true);
        a.flag("columnGrandTotal", x.columnGrandTotal, true);
        // Serves rows and columns in both directions. Its Archive closes when the lambda returns,
        // so unknown properties are reported once all three have been asked for.
        auto dimension = [this](Node &n, CrosstabDimension &dim) {
            Archive da(n, m_reading, m_source, m_warnings);
            da.text("caption", dim.caption, QString());
            da.text("format", dim.displayFormat, QString());
            da.flag("subtotal", dim.subtotal, false);
        };
        // Written as rows, then columns, then values. In a file the three kinds may be mixed,
        // because each child goes to the end of its own list and only the order within a list
        // counts.
        if (!m_reading) {
            for (auto &dim : x.rows)
                dimension(node.add(QStringLiteral("row"), dim.field), dim);
            for (auto &dim : x.columns)
                dimension(node.add(QStringLiteral("column"), dim.field), dim);
            for (auto &v : x.values) {
                Archive va(node.add(QStringLiteral("value"), v.field), false, m_source, m_warnings);
                va.text("caption", v.caption, QString());
                va.text("format", v.displayFormat, QString());
            }
            return;
        }
        for (Node &child : node.children) {
            if (child.kind == QLatin1String("row") || child.kind == QLatin1String("column")) {
                CrosstabDimension dim;
                dim.field = child.name;
                dimension(child, dim);
                (child.kind == QLatin1String("row") ? x.rows : x.columns).push_back(dim);
            } else if (child.kind == QLatin1String("value")) {
                CrosstabValue v;
                v.field = child.name;
                Archive va(child, true, m_source, m_warnings);
                va.text("caption", v.caption, QString());
                va.text("format", v.displayFormat, QString());
                x.values.push_back(v);
            } else {
                skipped(child, node);
            }
        }
    }

    // Shared by all levels of the tree. An unknown object does not stop the load, but the layout
    // keeps no trace of it, so saving that layout again drops it from the file.
    void skipped(const Node &child, const Node &parent)
    {
        const QString text = QStringLiteral("Report template \"%1\", line %2: unknown object \"%3\" in %4 %5 skipped")
                                 .arg(m_source)
                                 .arg(child.line)
                                 .arg(child.kind, parent.kind, parent.name);
        qWarning().noquote() << text;
        if (m_warnings)
            m_warnings->append(text);
    }

    bool m_reading;
    QString m_source;
    QStringList *m_warnings;
};

// The tree is taken by value because the mapper needs a node it may change, even though reading
// leaves it as it is.
Layout layoutOf(Node root, const QString &source, QStringList *warnings)
{
    Layout layout;
    layout.name = root.name;
    Mapper(true, source, warnings).layout(root, layout);
    // Repeated names are looked for after the whole tree is mapped, so that components in
    // different bands are compared too. They only cause a warning.
    QSet<QString> seen;
    for (const Component *c : layout.allComponents()) {
        const QString key = c->name.toLower();
        // Case does not tell names apart: "Total", "total" and "TOTAL" give two warnings, one for
        // each after the first. Unnamed components are let through in any number.
        if (key.isEmpty() || !seen.contains(key)) {
            seen.insert(key);
            continue;
        }
        const QString text = QStringLiteral("Report template \"%1\": component name \"%2\" is used twice; "
                                            "the first one is bound")
                                 .arg(source, c->name);
        qWarning().noquote() << text;
        if (warnings)
            warnings->append(text);
    }
    return layout;
}

}  // namespace

// For text already in memory. Unlike loadTemplate, it does not ask the parser to insist on the end
// mark.
Layout parseTemplate(const QByteArray &text, const QString &source, QStringList *warnings)
{
    return layoutOf(template_detail::parseNodes(text, source), source, warnings);
}

Layout loadTemplate(const QString &fileName, QStringList *warnings)
{
    QFile file(fileName);
    // A file that cannot be opened raises the same exception type as one that cannot be parsed, so
    // callers need a single handler.
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("Cannot open the report template \"%1\": %2")
                                .arg(fileName, file.errorString())
                                .toStdString());
    // Requiring the end mark makes a file that was cut short fail, where it might otherwise load
    // as a smaller but valid template.
    return layoutOf(template_detail::parseNodes(file.readAll(), fileName, template_detail::EndMark::Required), fileName,
                    warnings);
}

QByteArray writeTemplate(const Layout &layout)
{
    // The mapper fills in only properties and children, so the root's kind and name are set here.
    Node root;
    root.kind = QStringLiteral("report");
    root.name = layout.name;
    // The writing direction of the mapper only reads the layout.
    Mapper(false, QString(), nullptr).layout(root, const_cast<Layout &>(layout));
    // The mapper has no source name or warning list in this direction, as it reports problems only
    // while reading.
    return template_detail::writeNodes(root);
}

void saveTemplate(const Layout &layout, const QString &fileName)
{
    try {
        // The text is complete before the file is touched, so a failure while building it leaves
        // the existing template as it was.
        platform::writeFileAtomically(fileName, writeTemplate(layout));
    } catch (const platform::FileWriteError &e) {
        // Turned into the exception type that loading uses, so that callers of the template
        // functions need not know the file writer's own.
        throw TemplateError(e.what());
    }
}

}  // namespace report
