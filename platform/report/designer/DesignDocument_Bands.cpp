// The bodies, bands and groups of DesignDocument.

#include "platform/report/designer/DesignDocument.h"

#include "platform/report/designer/LayoutAccess.h"

namespace report::designer {

using detail::bandSlot;
using detail::bodyIn;

namespace {

// Reads and changes the bands and groups of the layout held in m_layout. A band is addressed by a
// BandRef: the subreport name, empty for the main body, the kind, and a group index that is -1 for
// bands outside a group. Lookups go from body() through bandSlot() to the owning pointer, and a
// band that is absent is a null slot. Changes run inside edit(); after a removal the current band
// is cleared where needed and the selection is applied again, so neither keeps pointing at what
// went away.
QString kindCaption(BandKind kind)
{
    switch (kind) {
    case BandKind::Title: return QStringLiteral("Title");
    case BandKind::Header: return QStringLiteral("Header");
    case BandKind::GroupHeader: return QStringLiteral("Group Header");
    case BandKind::GroupFooter: return QStringLiteral("Group Footer");
    case BandKind::Detail: return QStringLiteral("Detail");
    case BandKind::Summary: return QStringLiteral("Summary");
    case BandKind::Footer: return QStringLiteral("Footer");
    }
    return {};
}

}  // namespace

QStringList DesignDocument::subreports() const
{
    QStringList names;
    for (const Component *c : m_layout->allComponents()) {
        if (c->kind() == ComponentKind::SubReport)
            names.append(c->name);
    }
    return names;
}

Body *DesignDocument::body(const QString &subreport) const
{
    return bodyIn(*m_layout, subreport);
}

QList<BandRef> DesignDocument::bands(const QString &subreport) const
{
    // Listed from top to bottom of the body. Footers run backwards so that groups nest: with two
    // groups the order is header 0, header 1, detail, footer 1, footer 0.
    QList<BandRef> refs;
    Body *b = body(subreport);
    if (!b)
        return refs;
    auto add = [&](const std::unique_ptr<Band> &band, BandKind kind, int group = -1) {
        if (band)
            refs.append({subreport, kind, group});
    };
    add(b->title, BandKind::Title);
    add(b->header, BandKind::Header);
    for (int i = 0; i < int(b->groups.size()); ++i)
        add(b->groups[i]->header, BandKind::GroupHeader, i);
    add(b->detail, BandKind::Detail);
    for (int i = int(b->groups.size()) - 1; i >= 0; --i)
        add(b->groups[i]->footer, BandKind::GroupFooter, i);
    add(b->summary, BandKind::Summary);
    add(b->footer, BandKind::Footer);
    return refs;
}

Band *DesignDocument::band(const BandRef &ref) const
{
    Body *b = body(ref.subreport);
    auto *slot = b ? bandSlot(*b, ref) : nullptr;
    // Null both for an unknown body and for a band that is not there, so callers need only one
    // test.
    return slot ? slot->get() : nullptr;
}

QString DesignDocument::bandCaption(const BandRef &ref) const
{
    QString caption = kindCaption(ref.kind);
    // A group band gets its group's name as well, as in "Group Header: ppGroup1"; a stale index
    // leaves the plain caption.
    if (ref.group >= 0) {
        Body *b = body(ref.subreport);
        if (b && ref.group < int(b->groups.size()))
            caption += QStringLiteral(": ") + b->groups[ref.group]->name;
    }
    return caption;
}

Mils DesignDocument::pageWidth() const
{
    const PageSetup &p = m_layout->page;
    // Width 8500 with margins of 250 each gives 8000; margins wider than the paper give 0 instead
    // of a negative width.
    return std::max(Mils(0), p.size().width() - p.marginLeft - p.marginRight);
}

QList<BandKind> DesignDocument::missingBands(const QString &subreport) const
{
    QList<BandKind> kinds;
    Body *b = body(subreport);
    if (!b)
        return kinds;
    // Group bands are not offered here since addGroup creates them with their group. Header and
    // Footer are offered for the main body only.
    for (BandKind kind : {BandKind::Title, BandKind::Header, BandKind::Detail, BandKind::Summary, BandKind::Footer}) {
        const bool pageBand = kind == BandKind::Header || kind == BandKind::Footer;
        if ((!pageBand || subreport.isEmpty()) && !*bandSlot(*b, {subreport, kind, -1}))
            kinds.append(kind);
    }
    return kinds;
}

void DesignDocument::addBand(const QString &subreport, BandKind kind)
{
    // Also keeps an existing band from being replaced, which would destroy its components.
    if (!missingBands(subreport).contains(kind))
        return;
    edit(QStringLiteral("Add band"), [&](Layout &) {
        auto band = std::make_unique<Band>(kind);
        band->height = 300;
        *bandSlot(*body(subreport), {subreport, kind, -1}) = std::move(band);
    });
}

void DesignDocument::removeBand(const BandRef &ref)
{
    if (!band(ref))
        return;
    edit(QStringLiteral("Remove band"), [&](Layout &) { bandSlot(*body(ref.subreport), ref)->reset(); });
    // Has to follow the removal: until then the reference still finds a band.
    if (m_currentBand == ref)
        setCurrentBand(std::nullopt);
    select(m_selection);  // drops the components that went with the band
}

void DesignDocument::setBandHeight(const BandRef &ref, Mils height)
{
    if (Band *b = band(ref))
        edit(QStringLiteral("Band height"), [&](Layout &) { b->height = std::max(Mils(0), height); });
}

QString DesignDocument::addGroup(const QString &subreport, const QString &field)
{
    Body *b = body(subreport);
    if (!b)
        return {};
    // Calculations name the group they reset with, so group names are unique
    // over the whole template.
    QSet<QString> taken;
    QStringList bodies = subreports();
    bodies.prepend(QString());
    for (const QString &s : bodies) {
        for (const auto &g : body(s)->groups)
            taken.insert(g->name.toLower());
    }
    QString name;
    // The first free number wins: with ppGroup1 and PPGROUP2 taken the result is ppGroup3, as the
    // comparison ignores case.
    for (int n = 1; name.isEmpty() || taken.contains(name.toLower()); ++n)
        name = QStringLiteral("ppGroup%1").arg(n);
    edit(QStringLiteral("Add group"), [&](Layout &) {
        auto g = std::make_unique<Group>();
        g->name = name;
        g->field = field;
        g->header = std::make_unique<Band>(BandKind::GroupHeader);
        g->header->height = 250;
        g->footer = std::make_unique<Band>(BandKind::GroupFooter);
        g->footer->height = 250;
        b->groups.push_back(std::move(g));
    });
    return name;
}

void DesignDocument::removeGroup(const QString &subreport, int index)
{
    Body *b = body(subreport);
    if (!b || index < 0 || index >= int(b->groups.size()))
        return;
    edit(QStringLiteral("Remove group"), [&](Layout &) { b->groups.erase(b->groups.begin() + index); });
    // Erasing a group moves the later ones down, so group 2 becomes group 1. A current band in any
    // group of this body is therefore cleared, not just one in the removed group.
    if (m_currentBand && m_currentBand->subreport == subreport && m_currentBand->group >= 0)
        setCurrentBand(std::nullopt);
    select(m_selection);
}

}  // namespace report::designer
