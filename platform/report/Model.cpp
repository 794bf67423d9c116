// The report layout: its components found by walking bands and subreports.

#include "platform/report/Model.h"

namespace report {

namespace {

// Lists a layout's components by recursion: one overload walks the bands of a body, the other the
// components of a band, entering the body of each subreport it meets. They call each other, hence
// this declaration. The pointers returned are borrowed from the layout.
void collect(const Body &body, std::vector<Component *> &out);

void collect(const Band *band, std::vector<Component *> &out)
{
    if (!band)
        return;
    for (const auto &c : band->components) {
        out.push_back(c.get());
        if (c->kind() == ComponentKind::SubReport)
            collect(*static_cast<SubReport *>(c.get())->body, out);
    }
}

void collect(const Body &body, std::vector<Component *> &out)
{
    collect(body.title.get(), out);
    collect(body.header.get(), out);
    for (const auto &g : body.groups)
        collect(g->header.get(), out);
    collect(body.detail.get(), out);
    // Footers run innermost first, mirroring the headers: groups A and B give header A, header B,
    // detail, footer B, footer A.
    for (auto it = body.groups.rbegin(); it != body.groups.rend(); ++it)
        collect((*it)->footer.get(), out);
    collect(body.summary.get(), out);
    collect(body.footer.get(), out);
}

}  // namespace

std::vector<Component *> Layout::allComponents() const
{
    std::vector<Component *> out;
    collect(*body, out);
    return out;
}

Component *Layout::find(const QString &name) const
{
    // The list is rebuilt on each call, and among equal names the first in template order wins.
    for (Component *c : allComponents()) {
        if (c->name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

}  // namespace report
