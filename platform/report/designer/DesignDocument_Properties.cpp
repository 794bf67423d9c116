// The property editor's side of DesignDocument: which properties a
// component, band or the report shows, and setting them.

#include "platform/report/designer/DesignDocument.h"

#include "platform/report/TemplateNodes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QFont>
#include <stdexcept>

namespace report::designer {

namespace {

using Editor = PropertyRow::Editor;

// Turns the current selection into rows for the property editor and writes an edited value back
// into the layout. properties() shows the selected component, failing that the current band,
// failing that the page and main body; setProperty() chooses its target in the same order and
// makes the change inside edit(). The key string of a row links the two directions, so a new
// editable row needs a branch under the same key in the matching setter. Choices, lengths,
// pictures and crosstab lines that cannot be used throw std::runtime_error with a readable
// message. Lengths are shown in inches and kept as Mils.
const QStringList kAlignments = {"left", "center", "right", "justify"};
// The position of a name in each of these lists is the numeric value of its enum: "pageStart" is
// entry 3 of kTimings and is stored as Timing(3). Lists and enums must keep the same order, or
// existing layouts show and save the wrong choice.
const QStringList kFunctions = {"sum", "count", "min", "max", "average"};
const QStringList kSystemKinds = {"printDate", "printTime", "printDateTime", "pageNumber", "pageCount", "pageNofM"};
const QStringList kOrientations = {"portrait", "landscape"};
const QStringList kTimings = {"traversal", "groupStart", "groupEnd", "pageStart", "reportStart"};
const QStringList kLinePositions = {"top", "bottom", "left", "right"};
const QStringList kLineStyles = {"single", "double", "dash", "dot"};
const QStringList kShapeKinds = {"rectangle", "roundRect", "ellipse", "circle", "square", "roundSquare"};

// A crosstab's rows, columns and values as lines of the property table:
// "field | caption | format", rows and columns with "| subtotal" last when
// they have one. "|" since display formats use ";" between their sections.
QString dimensionLine(const QString &field, const QString &caption, const QString &format, bool subtotal)
{
    QStringList parts{field, caption, format};
    // Added before the trimming below, so that the empty cells in front of it survive and the flag
    // stays in the fourth cell, where parseDimensions looks for it.
    if (subtotal)
        parts << QStringLiteral("subtotal");
    // Drops empty cells from the end only. A field with just a format keeps its empty caption,
    // while a field with neither becomes the bare field name. The field itself always stays, even
    // when empty.
    while (parts.size() > 1 && parts.back().isEmpty())
        parts.removeLast();
    return parts.join(QStringLiteral(" | "));
}

// One parsed line, used for dimensions and values alike; for values the subtotal stays false,
// because parseDimensions refuses the flag there.
struct DimensionLine {
    QString field, caption, format;
    bool subtotal = false;
};

// `fields`: the crosstab pipeline's fields; empty when the designer does not
// know them (a pipeline the dialog does not register), then any name passes.
QList<DimensionLine> parseDimensions(const QStringList &lines, bool withSubtotal, const QString &what,
                                     const QStringList &fields)
{
    QList<DimensionLine> out;
    for (const QString &line : lines) {
        // Blank lines are skipped, so an empty editor gives an empty list and clears the
        // crosstab's rows, columns or values.
        if (line.trimmed().isEmpty())
            continue;
        QStringList parts = line.split(u'|');
        for (QString &p : parts)
            p = p.trimmed();
        DimensionLine d;
        // value() gives an empty string for a cell that is not there, so "region | Area" yields
        // field "region", caption "Area" and no format.
        d.field = parts.value(0);
        d.caption = parts.value(1);
        d.format = parts.value(2);
        const QString flag = parts.value(3);
        d.subtotal = flag.compare(QLatin1String("subtotal"), Qt::CaseInsensitive) == 0;
        // A value line with a fourth cell is refused even when that cell is empty. For rows and
        // columns a fourth cell may be empty or "subtotal" in any case; other text there is an
        // error, so a mistyped flag is not silently lost.
        const qsizetype most = withSubtotal ? 4 : 3;
        if (d.field.isEmpty() || parts.size() > most || (!flag.isEmpty() && !d.subtotal))
            throw std::runtime_error(QStringLiteral("\"%1\" is not a line of %2 (field | caption | format%3).")
                                         .arg(line, what, withSubtotal ? QStringLiteral(" | subtotal") : QString())
                                         .toStdString());
        // The check ignores case, and the field is kept in the spelling that was typed.
        if (!fields.isEmpty() && !fields.contains(d.field, Qt::CaseInsensitive))
            throw std::runtime_error(QStringLiteral("\"%1\" in %2 is not a field of the pipeline (%3).")
                                         .arg(d.field, what, fields.join(QStringLiteral(", ")))
                                         .toStdString());
        out << d;
    }
    return out;
}

QStringList dimensionLines(const std::vector<CrosstabDimension> &dims)
{
    QStringList lines;
    for (const auto &d : dims)
        lines << dimensionLine(d.field, d.caption, d.displayFormat, d.subtotal);
    return lines;
}

// Builds the whole list before returning. A bad line throws first, so the caller's assignment does
// not happen and the crosstab keeps its old dimensions.
std::vector<CrosstabDimension> toDimensions(const QVariant &value, const QString &what, const QStringList &fields)
{
    std::vector<CrosstabDimension> dims;
    for (const DimensionLine &d : parseDimensions(value.toStringList(), true, what, fields))
        dims.push_back({d.field, d.caption, d.format, d.subtotal});
    return dims;
}

// Picture bytes, or the name of a picture file to read them from.
QByteArray toPicture(const QVariant &value)
{
    // An empty value passes through as empty bytes, which is how a picture is removed.
    QByteArray bytes = value.toByteArray();
    // Only a string is taken as a file name; a byte array is already the picture. The conversion
    // above has turned the name itself into bytes, which the file's contents replace.
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
        QFile file(value.toString());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("The picture file \"%1\" cannot be read: %2")
                                         .arg(QDir::toNativeSeparators(file.fileName()), file.errorString())
                                         .toStdString());
        bytes = file.readAll();
    }
    // Decoded once just to test it. The bytes are stored as they were read, not in the decoded
    // form.
    if (!bytes.isEmpty() && QImage::fromData(bytes).isNull())
        throw std::runtime_error("The file is not a picture this program can show (PNG, JPEG, BMP).");
    return bytes;
}

QFont toQFont(const FontSpec &style)
{
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

void fromQFont(const QFont &font, FontSpec &style)
{
    style.family = font.family();
    // Qt reports -1 for a font whose size was set in pixels; the style then keeps its former point
    // size. The colour is not part of a QFont and has its own row, "fontColor".
    if (font.pointSizeF() > 0)
        style.pointSize = font.pointSizeF();
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
}

// A choice list that always holds the current value, so that showing a
// name the dialog does not register never changes it.
QStringList choicesWith(QStringList choices, const QString &current)
{
    // The blank first entry lets the user clear the setting. It also covers an empty current
    // value, so no second blank is appended. With "orders" to choose from and "old" as the current
    // value the list is blank, "orders", "old".
    choices.prepend(QString());
    if (!choices.contains(current, Qt::CaseInsensitive))
        choices.append(current);
    return choices;
}

int choiceIndex(const QVariant &value, const QStringList &names, const QString &what)
{
    // The match is exact, including case, since the editor sends back an entry of the same list.
    // The result is cast to the enum by the callers: "right" in kAlignments gives 2, hence
    // HAlign(2).
    const qsizetype i = names.indexOf(value.toString());
    if (i < 0)
        throw std::runtime_error(QStringLiteral("\"%1\" is not %2.").arg(value.toString(), what).toStdString());
    return int(i);
}

Mils toMils(const QVariant &value)
{
    bool ok = false;
    const double inches = value.toDouble(&ok);
    // Both limits are allowed, so 0 passes here; callers that need a minimum size apply it to the
    // result. Text that is not a number is refused, not read as 0.
    if (!ok || inches < 0 || inches > 1000)
        throw std::runtime_error(QStringLiteral("\"%1\" is not a length in inches.").arg(value.toString()).toStdString());
    return inchesToMils(inches);
}

// Decides whether properties() shows the "stretch" row. A kind added here also needs its own cast
// there, as the last case assumes a DataImage, and a branch in setComponentProperty.
bool hasStretch(ComponentKind kind)
{
    return kind == ComponentKind::Memo || kind == ComponentKind::Image || kind == ComponentKind::DataImage;
}

}  // namespace

// A component's own pipeline goes before that of the body it stands on. The field list is taken
// from this result, so a data component with a blank pipeline still offers the fields of its body.
// Empty when neither names one or the component is on no band.
QString DesignDocument::effectivePipeline(const Component &c) const
{
    if (auto *d = dynamic_cast<const DataComponent *>(&c); d && !d->pipeline.isEmpty())
        return d->pipeline;
    auto ref = bandOf(c.name);
    Body *b = ref ? body(ref->subreport) : nullptr;
    return b ? b->pipeline : QString();
}

// Only the groups of the component's own body are offered, although group names are unique over
// the whole template. A component without a band gets an empty list.
QStringList DesignDocument::groupNames(const Component &c) const
{
    QStringList names;
    const auto ref = bandOf(c.name);
    if (Body *b = ref ? body(ref->subreport) : nullptr) {
        for (const auto &g : b->groups)
            names << g->name;
    }
    return names;
}

// The rows only some kinds have, after the data source rows.
void DesignDocument::kindProperties(Component &c, QList<PropertyRow> &rows) const
{
    // For enums with a fixed list of names. An index outside the list shows as blank, since
    // value() does not fail.
    auto choice = [&rows](const char *key, const char *label, const QStringList &names, int index) {
        rows.append({key, label, Editor::Choice, names.value(index), names});
    };
    // Groups are stored by name. A name that matches none of the body's groups stays in the list
    // through choicesWith, so it is shown and not lost.
    auto group = [&](const char *key, const char *label, const QString &current) {
        rows.append({key, label, Editor::Choice, current, choicesWith(groupNames(c), current)});
    };
    switch (c.kind()) {
    case ComponentKind::Calc: {
        auto &x = static_cast<Calc &>(c);
        group("resetGroup", "Reset Group", x.resetGroup);
        rows.append({"lookAhead", "Look Ahead", Editor::Flag, x.lookAhead, {}});
        break;
    }
    case ComponentKind::Variable: {
        auto &x = static_cast<Variable &>(c);
        choice("calcOn", "Calculate On", kTimings, int(x.calcOn));
        group("calcGroup", "Calculate Group", x.calcGroup);
        choice("resetOn", "Reset On", kTimings, int(x.resetOn));
        group("resetGroup", "Reset Group", x.resetGroup);
        break;
    }
    case ComponentKind::Memo:
        rows.append({"lines", "Lines", Editor::Lines, static_cast<Memo &>(c).lines, {}});
        break;
    case ComponentKind::Line: {
        auto &x = static_cast<Line &>(c);
        choice("position", "Position", kLinePositions, int(x.position));
        choice("style", "Line Style", kLineStyles, int(x.style));
        rows.append({"weight", "Line Width", Editor::Inches, milsToInches(x.weight), {}});
        rows.append({"color", "Line Colour", Editor::Color, x.color, {}});
        break;
    }
    case ComponentKind::Shape: {
        auto &x = static_cast<Shape &>(c);
        choice("shape", "Shape", kShapeKinds, int(x.shape));
        rows.append({"penWidth", "Pen Width", Editor::Inches, milsToInches(x.penWidth), {}});
        rows.append({"penColor", "Pen Colour", Editor::Color, x.penColor, {}});
        rows.append({"filled", "Filled", Editor::Flag, x.filled, {}});
        rows.append({"brushColor", "Fill Colour", Editor::Color, x.brushColor, {}});
        break;
    }
    case ComponentKind::Image:
        rows.append({"picture", "Picture", Editor::Picture, static_cast<Image &>(c).data, {}});
        break;
    case ComponentKind::CheckBox: {
        auto &x = static_cast<CheckBox &>(c);
        rows.append({"checked", "Checked", Editor::Flag, x.checked, {}});
        rows.append({"color", "Tick Colour", Editor::Color, x.color, {}});
        break;
    }
    case ComponentKind::Crosstab: {
        auto &x = static_cast<Crosstab &>(c);
        rows.append({"rows", "Row Fields", Editor::Lines, dimensionLines(x.rows), {}});
        rows.append({"columns", "Column Fields", Editor::Lines, dimensionLines(x.columns), {}});
        QStringList values;
        // Values have no subtotal, so the flag is passed as false and the lines have at most three
        // cells.
        for (const auto &v : x.values)
            values << dimensionLine(v.field, v.caption, v.displayFormat, false);
        rows.append({"values", "Values", Editor::Lines, values, {}});
        rows.append({"rowGrandTotal", "Row Grand Total", Editor::Flag, x.rowGrandTotal, {}});
        rows.append({"columnGrandTotal", "Column Grand Total", Editor::Flag, x.columnGrandTotal, {}});
        break;
    }
    // The remaining kinds have only the rows that properties() adds itself.
    default: break;
    }
}

QList<PropertyRow> DesignDocument::properties() const
{
    QList<PropertyRow> rows;
    auto inches = [&rows](const QString &key, const QString &label, Mils v) {
        rows.append({key, label, Editor::Inches, milsToInches(v), {}});
    };
    // A selected component hides the band and report rows, because this branch returns before they
    // are reached.
    if (Component *c = selected()) {
        rows.append({"name", "Name", Editor::Text, c->name, {}});
        if (c->kind() == ComponentKind::Label)
            rows.append({"caption", "Caption", Editor::Text, static_cast<Label *>(c)->caption, {}});
        // The pipeline is kept in different places: in the component itself for data components
        // and crosstabs, but in the contained body for a subreport. setComponentProperty has to
        // write to the same places.
        QString pipeline;
        if (auto *d = dynamic_cast<DataComponent *>(c))
            pipeline = d->pipeline;
        else if (c->kind() == ComponentKind::SubReport)
            pipeline = static_cast<SubReport *>(c)->body->pipeline;
        else if (c->kind() == ComponentKind::Crosstab)
            pipeline = static_cast<Crosstab *>(c)->pipeline;
        if (dynamic_cast<DataComponent *>(c) || c->kind() == ComponentKind::SubReport ||
            c->kind() == ComponentKind::Crosstab)
            rows.append({"pipeline", "Pipeline", Editor::Choice, pipeline, choicesWith(pipelineNames(), pipeline)});
        // Other kinds get no field row. The choices follow the effective pipeline, while the
        // pipeline row above shows only the component's own setting, which may be blank.
        if (auto *d = dynamic_cast<DataComponent *>(c))
            rows.append({"field", "Field", Editor::Choice, d->field,
                         choicesWith(fieldNames(effectivePipeline(*c)), d->field)});
        if (c->kind() == ComponentKind::Calc)
            rows.append({"function", "Function", Editor::Choice,
                         kFunctions.value(int(static_cast<Calc *>(c)->function)), kFunctions});
        if (c->kind() == ComponentKind::SystemVariable)
            rows.append({"show", "Shows", Editor::Choice,
                         kSystemKinds.value(int(static_cast<SystemVariable *>(c)->what)), kSystemKinds});
        // Placed here so that the kind's own rows stand between the data source and the general
        // appearance rows.
        kindProperties(*c, rows);
        rows.append({"format", "Display Format", Editor::Text, c->displayFormat, {}});
        rows.append({"font", "Font", Editor::Font, toQFont(c->font), {}});
        rows.append({"fontColor", "Font Colour", Editor::Color, c->font.color, {}});
        rows.append({"alignment", "Alignment", Editor::Choice, kAlignments.value(int(c->alignment)), kAlignments});
        rows.append({"wordWrap", "Word Wrap", Editor::Flag, c->wordWrap, {}});
        rows.append({"transparent", "Transparent", Editor::Flag, c->transparent, {}});
        rows.append({"background", "Background", Editor::Color, c->background, {}});
        rows.append({"visible", "Visible", Editor::Flag, c->visible, {}});
        if (hasStretch(c->kind())) {
            // hasStretch has narrowed the kind to three, which is what makes the final cast to
            // DataImage valid.
            const bool stretch = c->kind() == ComponentKind::Memo    ? static_cast<Memo *>(c)->stretch
                                 : c->kind() == ComponentKind::Image ? static_cast<Image *>(c)->stretch
                                                                     : static_cast<DataImage *>(c)->stretch;
            rows.append({"stretch", "Stretch", Editor::Flag, stretch, {}});
        }
        if (c->kind() == ComponentKind::Image || c->kind() == ComponentKind::DataImage) {
            const bool keep = c->kind() == ComponentKind::Image ? static_cast<Image *>(c)->keepAspect
                                                                : static_cast<DataImage *>(c)->keepAspect;
            rows.append({"keepAspect", "Keep Ratio", Editor::Flag, keep, {}});
        }
        inches("left", "Left", c->left);
        inches("top", "Top", c->top);
        inches("width", "Width", c->width);
        inches("height", "Height", c->height);
        // Shown for information only: "onCalc" has no branch in the setters, and the same goes for
        // "band", "beforePrint" and "onPreviewFormCreate".
        if (c->kind() == ComponentKind::Variable)
            rows.append({"onCalc", "OnCalc", Editor::ReadOnly, static_cast<Variable *>(c)->onCalc, {}});
        return rows;
    }
    if (m_currentBand) {
        // m_currentBand must name a band that exists, as the result is used directly. This is why
        // removeBand and removeGroup clear it.
        Band *b = band(*m_currentBand);
        rows.append({"band", "Band", Editor::ReadOnly, bandCaption(*m_currentBand), {}});
        inches("height", "Height", b->height);
        rows.append({"visible", "Visible", Editor::Flag, b->visible, {}});
        rows.append({"stretch", "Stretch", Editor::Flag, b->stretch, {}});
        rows.append({"beforePrint", "BeforePrint", Editor::ReadOnly, b->beforePrint, {}});
        // Header and footer of a group carry the same index and so show the same group settings;
        // editing them from either band changes the one Group.
        if (m_currentBand->group >= 0) {
            Body *owner = body(m_currentBand->subreport);
            const Group &g = *owner->groups[m_currentBand->group];
            // As with components, the group's own pipeline goes first and the body's is the
            // fallback for the list of break fields.
            const QString pipeline = g.pipeline.isEmpty() ? owner->pipeline : g.pipeline;
            rows.append({"groupField", "Break Field", Editor::Choice, g.field, choicesWith(fieldNames(pipeline), g.field)});
            rows.append({"keepTogether", "Keep Together", Editor::Flag, g.keepTogether, {}});
            rows.append({"newPage", "New Page", Editor::Flag, g.newPage, {}});
        }
        return rows;
    }
    const PageSetup &p = m_layout->page;
    inches("paperWidth", "Paper Width", p.paperWidth);
    inches("paperHeight", "Paper Height", p.paperHeight);
    rows.append({"orientation", "Orientation", Editor::Choice, kOrientations.value(int(p.orientation)), kOrientations});
    inches("marginLeft", "Left Margin", p.marginLeft);
    inches("marginRight", "Right Margin", p.marginRight);
    inches("marginTop", "Top Margin", p.marginTop);
    inches("marginBottom", "Bottom Margin", p.marginBottom);
    // This is the main body's pipeline, which its data components use when they name none
    // themselves.
    const QString &pipeline = m_layout->body->pipeline;
    rows.append({"pipeline", "Pipeline", Editor::Choice, pipeline, choicesWith(pipelineNames(), pipeline)});
    rows.append({"onPreviewFormCreate", "OnPreviewFormCreate", Editor::ReadOnly, m_layout->onPreviewFormCreate, {}});
    return rows;
}

void DesignDocument::setProperty(const QString &key, const QVariant &value)
{
    // The whole selection is the target. Any key but "name" is applied to every component in it,
    // within a single edit.
    const QList<Component *> list = selectedComponents();
    if (!list.isEmpty()) {
        if (key == QLatin1String("name")) {
            const QString name = value.toString().trimmed();
            // The same name, or one that differs only in case, skips the check, so "Label1" can
            // become "LABEL1". Otherwise checkNewName could find the component itself and report
            // its name as taken.
            if (name.compare(list.front()->name, Qt::CaseInsensitive) != 0)
                checkNewName(name);
            // Names must be unique, so only the first selected component is renamed.
            edit(QStringLiteral("Rename"), [&](Layout &) { list.front()->name = name; });
            // The selection is kept by name and would no longer find the component under the old
            // one. It is updated before the signal so that listeners see the new name.
            m_selection.front() = name;
            emit selectionChanged();
            return;
        }
        edit(QStringLiteral("Set %1").arg(key), [&](Layout &) {
            for (Component *c : list)
                setComponentProperty(*c, key, value);
        });
        return;
    }
    if (m_currentBand) {
        edit(QStringLiteral("Set %1").arg(key), [&](Layout &l) { setBandProperty(*m_currentBand, key, value, l); });
        return;
    }
    edit(QStringLiteral("Set %1").arg(key), [&](Layout &l) { setReportProperty(key, value, l); });
}

// Throws before any edit begins, so a refused name leaves the layout as it was. An empty name is
// refused as well.
void DesignDocument::checkNewName(const QString &name) const
{
    if (name.isEmpty() || !template_detail::isBareName(name))
        throw std::runtime_error(
            QStringLiteral("\"%1\" is not a valid component name (letters, digits and \"_\").").arg(name).toStdString());
    if (component(name))
        throw std::runtime_error(QStringLiteral("A component named \"%1\" already exists.").arg(name).toStdString());
}

// Sets one property on one component and ignores a key its kind does not have. With a label and a
// memo selected, "caption" therefore changes only the label. Conversions come before the
// assignment, so a refused value leaves the property alone; an invalid colour is ignored without
// an error. Width and height are raised to kMinSize, while left and top may be 0.
void DesignDocument::setComponentProperty(Component &c, const QString &key, const QVariant &value)
{
    const QString text = value.toString();
    // The order of the branches matters: setKindProperty is asked before the shared keys and ends
    // the call when it returns true. When it returns false the shared keys below are tried.
    if (key == QLatin1String("caption") && c.kind() == ComponentKind::Label)
        static_cast<Label &>(c).caption = text;
    else if (key == QLatin1String("pipeline")) {
        // Only the name is stored. Fields and crosstab lines chosen under the previous pipeline
        // stay as they are and are not checked again.
        if (auto *d = dynamic_cast<DataComponent *>(&c))
            d->pipeline = text;
        else if (c.kind() == ComponentKind::SubReport)
            static_cast<SubReport &>(c).body->pipeline = text;
        else if (c.kind() == ComponentKind::Crosstab)
            static_cast<Crosstab &>(c).pipeline = text;
    } else if (key == QLatin1String("field")) {
        if (auto *d = dynamic_cast<DataComponent *>(&c))
            d->field = text;
    } else if (key == QLatin1String("function") && c.kind() == ComponentKind::Calc)
        static_cast<Calc &>(c).function = CalcFunction(choiceIndex(value, kFunctions, "a calculation"));
    else if (key == QLatin1String("show") && c.kind() == ComponentKind::SystemVariable)
        static_cast<SystemVariable &>(c).what = SystemKind(choiceIndex(value, kSystemKinds, "a system variable"));
    else if (setKindProperty(c, key, value))
        return;
    else if (key == QLatin1String("format"))
        c.displayFormat = text;
    else if (key == QLatin1String("font"))
        fromQFont(value.value<QFont>(), c.font);
    else if (key == QLatin1String("fontColor") && value.value<QColor>().isValid())
        c.font.color = value.value<QColor>();
    else if (key == QLatin1String("alignment"))
        c.alignment = HAlign(choiceIndex(value, kAlignments, "an alignment"));
    else if (key == QLatin1String("visible"))
        c.visible = value.toBool();
    else if (key == QLatin1String("wordWrap"))
        c.wordWrap = value.toBool();
    else if (key == QLatin1String("transparent"))
        c.transparent = value.toBool();
    else if (key == QLatin1String("background") && value.value<QColor>().isValid())
        c.background = value.value<QColor>();
    else if (key == QLatin1String("keepAspect")) {
        // The setting is a separate member in each of the two classes, hence a cast for each; for
        // other kinds nothing happens.
        if (c.kind() == ComponentKind::Image)
            static_cast<Image &>(c).keepAspect = value.toBool();
        else if (c.kind() == ComponentKind::DataImage)
            static_cast<DataImage &>(c).keepAspect = value.toBool();
    } else if (key == QLatin1String("stretch")) {
        if (c.kind() == ComponentKind::Memo)
            static_cast<Memo &>(c).stretch = value.toBool();
        else if (c.kind() == ComponentKind::Image)
            static_cast<Image &>(c).stretch = value.toBool();
        else if (c.kind() == ComponentKind::DataImage)
            static_cast<DataImage &>(c).stretch = value.toBool();
    } else if (key == QLatin1String("left"))
        c.left = toMils(value);
    else if (key == QLatin1String("top"))
        c.top = toMils(value);
    else if (key == QLatin1String("width"))
        c.width = std::max(kMinSize, toMils(value));
    else if (key == QLatin1String("height"))
        c.height = std::max(kMinSize, toMils(value));
}

// Returns true when the key belongs to this kind, even if the value was then ignored, and false to
// let the caller try the shared keys. Returning true for a foreign key would block shared ones
// such as "left" or "visible".
bool DesignDocument::setKindProperty(Component &c, const QString &key, const QVariant &value)
{
    const auto is = [&key](const char *name) { return key == QLatin1String(name); };
    // An invalid colour keeps the present one. The key still counts as handled.
    const auto color = [&value](QColor &target) {
        if (value.value<QColor>().isValid())
            target = value.value<QColor>();
    };
    switch (c.kind()) {
    case ComponentKind::Calc: {
        auto &x = static_cast<Calc &>(c);
        // The group name is stored as given, without a check against the groups of the body; blank
        // clears it.
        if (is("resetGroup"))
            x.resetGroup = value.toString();
        else if (is("lookAhead"))
            x.lookAhead = value.toBool();
        else
            return false;
        return true;
    }
    case ComponentKind::Variable: {
        auto &x = static_cast<Variable &>(c);
        if (is("calcOn"))
            x.calcOn = Timing(choiceIndex(value, kTimings, "a calculation time"));
        else if (is("calcGroup"))
            x.calcGroup = value.toString();
        else if (is("resetOn"))
            x.resetOn = Timing(choiceIndex(value, kTimings, "a reset time"));
        else if (is("resetGroup"))
            x.resetGroup = value.toString();
        else
            return false;
        return true;
    }
    case ComponentKind::Memo:
        // The false return is needed for the shared keys of a memo, such as "font" and "stretch".
        if (!is("lines"))
            return false;
        static_cast<Memo &>(c).lines = value.toStringList();
        return true;
    case ComponentKind::Line: {
        auto &x = static_cast<Line &>(c);
        if (is("position"))
            x.position = LinePosition(choiceIndex(value, kLinePositions, "a line position"));
        else if (is("style"))
            x.style = LineStyle(choiceIndex(value, kLineStyles, "a line style"));
        else if (is("weight"))
            x.weight = toMils(value);
        else if (is("color"))
            color(x.color);
        else
            return false;
        return true;
    }
    case ComponentKind::Shape: {
        auto &x = static_cast<Shape &>(c);
        if (is("shape"))
            x.shape = ShapeKind(choiceIndex(value, kShapeKinds, "a shape"));
        else if (is("penWidth"))
            x.penWidth = toMils(value);
        else if (is("penColor"))
            color(x.penColor);
        else if (is("filled"))
            x.filled = value.toBool();
        else if (is("brushColor"))
            color(x.brushColor);
        else
            return false;
        return true;
    }
    case ComponentKind::Image:
        if (!is("picture"))
            return false;
        // toPicture throws on an unreadable file or unknown format before the assignment, so the
        // old picture remains.
        static_cast<Image &>(c).data = toPicture(value);
        return true;
    case ComponentKind::CheckBox: {
        auto &x = static_cast<CheckBox &>(c);
        if (is("checked"))
            x.checked = value.toBool();
        else if (is("color"))
            color(x.color);
        else
            return false;
        return true;
    }
    case ComponentKind::Crosstab: {
        auto &x = static_cast<Crosstab &>(c);
        // Typed fields are checked against the crosstab's present pipeline. When no fields are
        // known for it the list is empty and parseDimensions lets any name through.
        const QStringList fields = fieldNames(x.pipeline);
        if (is("rows"))
            x.rows = toDimensions(value, QStringLiteral("row fields"), fields);
        else if (is("columns"))
            x.columns = toDimensions(value, QStringLiteral("column fields"), fields);
        else if (is("values")) {
            // Collected apart and moved in at the end, so an error in a later line does not leave
            // the crosstab with half of the values.
            std::vector<CrosstabValue> values;
            for (const DimensionLine &d : parseDimensions(value.toStringList(), false, QStringLiteral("values"), fields))
                values.push_back({d.field, d.caption, d.format});
            x.values = std::move(values);
        } else if (is("rowGrandTotal"))
            x.rowGrandTotal = value.toBool();
        else if (is("columnGrandTotal"))
            x.columnGrandTotal = value.toBool();
        else
            return false;
        return true;
    }
    default: return false;
    }
}

// Handles the keys every band has, then those of its group. A height of 0 is allowed here, unlike
// for components.
void DesignDocument::setBandProperty(const BandRef &ref, const QString &key, const QVariant &value, Layout &)
{
    Band *b = band(ref);
    if (!b)
        return;
    if (key == QLatin1String("height"))
        b->height = toMils(value);
    else if (key == QLatin1String("visible"))
        b->visible = value.toBool();
    else if (key == QLatin1String("stretch"))
        b->stretch = value.toBool();
    // Bands outside a group have index -1 and must stop here, before the index is used on the
    // groups.
    if (ref.group < 0)
        return;
    Group &g = *body(ref.subreport)->groups[ref.group];
    if (key == QLatin1String("groupField"))
        g.field = value.toString();
    else if (key == QLatin1String("keepTogether"))
        g.keepTogether = value.toBool();
    else if (key == QLatin1String("newPage"))
        g.newPage = value.toBool();
}

// Paper sizes have kMinSize as their lower limit, while margins may be 0. Margins are not compared
// with the paper size here; pageWidth() limits its result to 0 when they exceed it.
void DesignDocument::setReportProperty(const QString &key, const QVariant &value, Layout &layout)
{
    PageSetup &p = layout.page;
    if (key == QLatin1String("orientation"))
        p.orientation = Orientation(choiceIndex(value, kOrientations, "a page orientation"));
    else if (key == QLatin1String("pipeline"))
        layout.body->pipeline = value.toString();
    else if (key == QLatin1String("paperWidth"))
        p.paperWidth = std::max(kMinSize, toMils(value));
    else if (key == QLatin1String("paperHeight"))
        p.paperHeight = std::max(kMinSize, toMils(value));
    else if (key == QLatin1String("marginLeft"))
        p.marginLeft = toMils(value);
    else if (key == QLatin1String("marginRight"))
        p.marginRight = toMils(value);
    else if (key == QLatin1String("marginTop"))
        p.marginTop = toMils(value);
    else if (key == QLatin1String("marginBottom"))
        p.marginBottom = toMils(value);
}

}  // namespace report::designer
