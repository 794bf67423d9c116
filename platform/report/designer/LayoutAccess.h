#pragma once

// Reaching into a layout by the designer's addresses: the slot of a band,
// the body of a subreport, a component taken out of its band.

#include "platform/report/designer/DesignDocument.h"

namespace report::designer::detail {

// The slot holding a band of a body, or nullptr.
inline std::unique_ptr<Band> *bandSlot(Body &body, const BandRef &ref)
{
    switch (ref.kind) {
    case BandKind::Title: return &body.title;
    case BandKind::Header: return &body.header;
    case BandKind::Detail: return &body.detail;
    case BandKind::Summary: return &body.summary;
    case BandKind::Footer: return &body.footer;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        if (ref.group < 0 || ref.group >= int(body.groups.size()))
            return nullptr;
        return ref.kind == BandKind::GroupHeader ? &body.groups[ref.group]->header : &body.groups[ref.group]->footer;
    }
    return nullptr;
}

// Takes the named component out of the band that holds it.
inline std::unique_ptr<Component> takeComponent(Band &band, const QString &name)
{
    auto &list = band.components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->name.compare(name, Qt::CaseInsensitive) == 0) {
            std::unique_ptr<Component> c = std::move(*it);
            list.erase(it);
            return c;
        }
    }
    return nullptr;
}

inline Body *bodyIn(const Layout &layout, const QString &subreport)
{
    if (subreport.isEmpty())
        return layout.body.get();
    Component *c = layout.find(subreport);
    return c && c->kind() == ComponentKind::SubReport ? static_cast<SubReport *>(c)->body.get() : nullptr;
}

}  // namespace report::designer::detail
