// The designer's table of component kinds: caption, name prefix and new size.

#include "platform/report/designer/ComponentKinds.h"

namespace report::designer {

// Holds the per-kind defaults of the designer and builds new components from them. The table is
// built on the first call and lives as long as the program, so references into it stay valid.
// kindInfo searches it by kind, and newComponent makes the matching class and then takes its size
// from the same table, so a kind needs both a row here and a case there.
const QList<KindInfo> &componentKinds()
{
    static const QList<KindInfo> kinds = {
        {ComponentKind::Label, QStringLiteral("Label"), QStringLiteral("ppLabel"), {1000, 200}},
        {ComponentKind::DataText, QStringLiteral("Data Text"), QStringLiteral("ppDBText"), {1500, 200}},
        {ComponentKind::Calc, QStringLiteral("Calculation"), QStringLiteral("ppDBCalc"), {1000, 200}},
        {ComponentKind::Variable, QStringLiteral("Variable"), QStringLiteral("ppVariable"), {1500, 200}},
        {ComponentKind::SystemVariable, QStringLiteral("System Variable"), QStringLiteral("ppSystemVariable"), {1500, 200}},
        {ComponentKind::Memo, QStringLiteral("Memo"), QStringLiteral("ppMemo"), {3000, 400}},
        {ComponentKind::Line, QStringLiteral("Line"), QStringLiteral("ppLine"), {2000, 20}},
        {ComponentKind::Shape, QStringLiteral("Shape"), QStringLiteral("ppShape"), {1000, 500}},
        {ComponentKind::Image, QStringLiteral("Image"), QStringLiteral("ppImage"), {1000, 1000}},
        {ComponentKind::DataImage, QStringLiteral("Data Image"), QStringLiteral("ppDBImage"), {1000, 1000}},
        {ComponentKind::CheckBox, QStringLiteral("Check Box"), QStringLiteral("ppCheckBox"), {200, 200}},
        {ComponentKind::SubReport, QStringLiteral("Subreport"), QStringLiteral("ppSubReport"), {4000, 300}},
        {ComponentKind::Crosstab, QStringLiteral("Crosstab"), QStringLiteral("ppCrossTab"), {4000, 1000}},
    };
    return kinds;
}

// A linear search, short enough for a table of this length. A kind without a row gets the first
// entry, Label, so the returned reference is valid for any argument.
const KindInfo &kindInfo(ComponentKind kind)
{
    for (const KindInfo &info : componentKinds()) {
        if (info.kind == kind)
            return info;
    }
    return componentKinds().front();
}

// Name and position are left to the caller; DesignDocument::addComponent sets them. Each kind
// needs a case in the switch, since c stays null without one and the size lines at the end
// dereference it.
std::unique_ptr<Component> newComponent(ComponentKind kind)
{
    std::unique_ptr<Component> c;
    switch (kind) {
    case ComponentKind::Label: {
        auto label = std::make_unique<Label>();
        // designText shows a label's caption with no fallback to its name, so an empty caption
        // would leave a new label without visible text.
        label->caption = QStringLiteral("Label");
        c = std::move(label);
        break;
    }
    case ComponentKind::DataText: c = std::make_unique<DataText>(); break;
    case ComponentKind::Calc: c = std::make_unique<Calc>(); break;
    case ComponentKind::Variable: c = std::make_unique<Variable>(); break;
    case ComponentKind::SystemVariable: c = std::make_unique<SystemVariable>(); break;
    case ComponentKind::Memo: c = std::make_unique<Memo>(); break;
    case ComponentKind::Line: c = std::make_unique<Line>(); break;
    case ComponentKind::Shape: c = std::make_unique<Shape>(); break;
    case ComponentKind::Image: c = std::make_unique<Image>(); break;
    case ComponentKind::DataImage: c = std::make_unique<DataImage>(); break;
    case ComponentKind::CheckBox: c = std::make_unique<CheckBox>(); break;
    case ComponentKind::SubReport: {
        auto sub = std::make_unique<SubReport>();
        // Components can only be placed in a band, so a new subreport starts with a detail band,
        // 200 mils (0.2 inch) high, ready to take them.
        sub->body->detail = std::make_unique<Band>(BandKind::Detail);
        sub->body->detail->height = 200;
        c = std::move(sub);
        break;
    }
    case ComponentKind::Crosstab: c = std::make_unique<Crosstab>(); break;
    }
    // Set once for all kinds, after the switch: a label becomes 1000 by 200 mils, that is 1 by 0.2
    // inch.
    const QSize size = kindInfo(kind).size;
    c->width = size.width();
    c->height = size.height();
    return c;
}

}  // namespace report::designer
