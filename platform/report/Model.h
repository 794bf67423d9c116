#pragma once

// The report layout: page settings, bands, groups and components, as a
// template file describes them. Lengths are in mils (thousandths of an inch);
// the dialogs that think in inches use the *Inches helpers.

#include "platform/report/PageList.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace report {

inline Mils inchesToMils(double inches) { return Mils(qRound(inches * kMilsPerInch)); }
inline double milsToInches(Mils mils) { return double(mils) / kMilsPerInch; }

enum class ComponentKind {
    Label, DataText, Calc, Variable, SystemVariable, Memo, Line, Shape, Image, DataImage, CheckBox, SubReport, Crosstab
};

class Component {
public:
    explicit Component(ComponentKind kind) : m_kind(kind) {}
    virtual ~Component() = default;
    Component(const Component &) = delete;
    Component &operator=(const Component &) = delete;

    ComponentKind kind() const { return m_kind; }
    QRect rect() const { return {left, top, width, height}; }
    void setHeightInches(double inches) { height = inchesToMils(inches); }
    double heightInches() const { return milsToInches(height); }

    QString name;
    Mils left = 0;
    Mils top = 0;
    Mils width = 0;
    Mils height = 0;
    bool visible = true;
    FontSpec font;
    HAlign alignment = HAlign::Left;
    bool wordWrap = false;
    bool transparent = true;
    QColor background = Qt::white;
    QString displayFormat;  // picture of the core formatter; empty = plain

private:
    ComponentKind m_kind;
};

// A component that reads one field of a pipeline.
class DataComponent : public Component {
public:
    using Component::Component;
    QString pipeline;
    QString field;
};

class Label : public Component {
public:
    Label() : Component(ComponentKind::Label) {}
    QString caption;
};

class DataText : public DataComponent {
public:
    DataText() : DataComponent(ComponentKind::DataText) {}
};

enum class CalcFunction { Sum, Count, Min, Max, Average };

// A running figure over the records of its pipeline, reset when its group
// starts (or never, for report totals). With lookAhead it shows the final
// figure of its span even when printed before the span ends (a total in a
// group header); that takes a second pass.
class Calc : public DataComponent {
public:
    Calc() : DataComponent(ComponentKind::Calc) {}
    CalcFunction function = CalcFunction::Sum;
    QString resetGroup;  // empty = reset only at report start
    bool lookAhead = false;
};

// When a variable calculates or resets.
enum class Timing { Traversal, GroupStart, GroupEnd, PageStart, ReportStart };

// A value computed by a named OnCalc handler of the dialog.
class Variable : public Component {
public:
    Variable() : Component(ComponentKind::Variable) {}
    QString onCalc;                      // handler name
    Timing calcOn = Timing::Traversal;   // each record, or at a group/page/report event
    QString calcGroup;                   // for GroupStart/GroupEnd
    Timing resetOn = Timing::ReportStart;
    QString resetGroup;
    QVariant value;                      // the current value (run time)
};

enum class SystemKind { PrintDate, PrintTime, PrintDateTime, PageNumber, PageCount, PageNofM };

class SystemVariable : public Component {
public:
    SystemVariable() : Component(ComponentKind::SystemVariable) {}
    SystemKind what = SystemKind::PageNofM;
};

// Lines of text; with stretch the band grows to show them all. A handler may
// set the lines and the height at run time (height 0 takes no space).
class Memo : public Component {
public:
    Memo() : Component(ComponentKind::Memo) { wordWrap = true; }
    QStringList lines;
    bool stretch = false;
};

enum class LinePosition { Top, Bottom, Left, Right };

class Line : public Component {
public:
    Line() : Component(ComponentKind::Line) {}
    LinePosition position = LinePosition::Top;
    LineStyle style = LineStyle::Single;
    Mils weight = 10;
    QColor color = Qt::black;
};

class Shape : public Component {
public:
    Shape() : Component(ComponentKind::Shape) {}
    ShapeKind shape = ShapeKind::Rectangle;
    Mils penWidth = 10;
    QColor penColor = Qt::black;
    bool filled = false;
    QColor brushColor = Qt::white;
};

class Image : public Component {
public:
    Image() : Component(ComponentKind::Image) {}
    QByteArray data;  // PNG or JPEG bytes
    bool stretch = true;
    bool keepAspect = true;
};

class DataImage : public DataComponent {
public:
    DataImage() : DataComponent(ComponentKind::DataImage) {}
    bool stretch = true;
    bool keepAspect = true;
};

// A tick box; with a field it shows that field's truth ("T", "Y", 1, true).
class CheckBox : public DataComponent {
public:
    CheckBox() : DataComponent(ComponentKind::CheckBox) {}
    bool checked = false;
    QColor color = Qt::black;
};

enum class BandKind { Title, Header, GroupHeader, GroupFooter, Detail, Summary, Footer };

class Band {
public:
    explicit Band(BandKind kind) : kind(kind) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind;
    Mils height = 0;
    bool stretch = false;  // grows with stretching memos, subreports and crosstabs
    bool visible = true;
    QString beforePrint;   // handler name
    std::vector<std::unique_ptr<Component>> components;
};

class Group {
public:
    QString name;
    QString pipeline;
    QString field;  // a new group starts when this field's value changes
    bool keepTogether = false;
    bool newPage = false;
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
};

// What a report or a subreport prints: its data pipeline walked through the
// groups and the detail band, with a title before and a summary after. The
// page header and footer apply to the main report only.
class Body {
public:
    QString pipeline;
    std::unique_ptr<Band> title;
    std::unique_ptr<Band> header;
    std::vector<std::unique_ptr<Group>> groups;  // outermost first
    std::unique_ptr<Band> detail;
    std::unique_ptr<Band> summary;
    std::unique_ptr<Band> footer;
};

// Prints its own body once for every record of the band it stands in; its
// pipeline is a detail of the enclosing one.
class SubReport : public Component {
public:
    SubReport() : Component(ComponentKind::SubReport), body(std::make_unique<Body>()) {}
    std::unique_ptr<Body> body;
};

struct CrosstabDimension {
    QString field;
    QString caption;
    QString displayFormat;
    bool subtotal = false;
};

struct CrosstabValue {
    QString field;
    QString caption;
    QString displayFormat;
};

// Sums of values by row and column dimensions over every record of its
// pipeline, with subtotals per dimension and grand totals.
class Crosstab : public Component {
public:
    Crosstab() : Component(ComponentKind::Crosstab) {}
    QString pipeline;
    std::vector<CrosstabDimension> rows;
    std::vector<CrosstabDimension> columns;
    std::vector<CrosstabValue> values;
    bool rowGrandTotal = true;
    bool columnGrandTotal = true;
};

enum class Orientation { Portrait, Landscape };

struct PageSetup {
    Mils paperWidth = 8268;   // A4, as held in portrait
    Mils paperHeight = 11693;
    Orientation orientation = Orientation::Portrait;
    Mils marginLeft = 250;
    Mils marginRight = 250;
    Mils marginTop = 250;
    Mils marginBottom = 250;

    QSize size() const
    {
        return orientation == Orientation::Portrait ? QSize(paperWidth, paperHeight) : QSize(paperHeight, paperWidth);
    }
};

// A whole layout, as loaded from a template file.
class Layout {
public:
    Layout() : body(std::make_unique<Body>()) {}
    QString name;
    PageSetup page;
    QString onPreviewFormCreate;  // handler name
    std::unique_ptr<Body> body;

    // Every component, subreports included, in template order.
    std::vector<Component *> allComponents() const;
    Component *find(const QString &name) const;  // case-insensitive
};

}  // namespace report
