#pragma once

// A family's filter typed over its data module and its choices: the module is
// made before the filter's controls (which list its datasets) and reached
// typed; Extract returns the choices its statement was built from, and the
// report is made from those choices, the module and the report inputs alone,
// never from the filter's controls as they are when the report runs.

#include "framework/ModuleHolder.h"
#include "framework/filter/dlg_ExtractFilter.h"

#include <memory>
#include <utility>

namespace framework::filter {

// A filter shape (TdlgExtractFilter or a shape built on it) over a family's
// own data module.
template <class Module, class Shape = TdlgExtractFilter>
class ModuleFilter : private framework::ModuleHolder<Module>, public Shape {
public:
    Module &module() const { return *this->m_module; }

protected:
    // `define` makes the shape's definition from the module (its lists, the
    // ranges' lookups); `shapeArgs` follow it into the shape's constructor.
    template <class Define, class... ShapeArgs>
    ModuleFilter(std::unique_ptr<Module> module, Define &&define, ShapeArgs &&...shapeArgs)
        : framework::ModuleHolder<Module>(std::move(module)),
          Shape(std::forward<Define>(define)(*this->m_module), std::forward<ShapeArgs>(shapeArgs)...)
    {
    }

    // The data module ends with the filter that created it.
    void done(int result) override
    {
        Shape::done(result);
        this->m_module.reset();
    }
};

// What a family's Extract returns: the query, its text and captions, and the
// choices the statement was built from.
template <class Choices>
struct ExtractionOf : Extraction {
    Choices choices;
};

// A family's filter: its Extract hands over the choices that built the
// statement, and OK makes the report from them through `Report`, a plain
// function of the module, those choices and the report inputs.
template <class Module, class Choices, class Shape = TdlgExtractFilter>
class FamilyFilter : public ModuleFilter<Module, Shape> {
public:
    using Report = QDialog *(*)(Module &module, const Choices &choices, const ReportInputs &inputs);

    // What the last Extract was built from (the defaults before one).
    const Choices &extractedChoices() const { return m_choices; }

protected:
    template <class Define, class... ShapeArgs>
    FamilyFilter(std::unique_ptr<Module> module, Report report, Define &&define, ShapeArgs &&...shapeArgs)
        : ModuleFilter<Module, Shape>(std::move(module), std::forward<Define>(define),
                                      std::forward<ShapeArgs>(shapeArgs)...),
          m_report(report)
    {
    }

    // The family's Extract; no dataset stops it (the family has said why).
    virtual ExtractionOf<Choices> extractChoices(const ExtractChoices &choices) = 0;
    // A family whose report has conditions of its own, chosen once extracted
    // and applied by OK, adds them to the report's copy of the extracted
    // choices here, as OK makes the report; nothing by default.
    virtual void completeChoices(Choices &choices) const { (void)choices; }

private:
    Extraction extract(const ExtractChoices &choices) final
    {
        ExtractionOf<Choices> e = extractChoices(choices);
        if (e.dataset)
            m_choices = std::move(e.choices);
        return e;
    }

    QDialog *createReport() final
    {
        Choices choices = m_choices;
        completeChoices(choices);
        return m_report(this->module(), choices, this->inputs());
    }

    Report m_report;
    Choices m_choices = {};
};

}  // namespace framework::filter
