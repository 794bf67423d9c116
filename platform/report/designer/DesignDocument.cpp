// The template being designed: its edits, selection, clipboard and undo steps.

#include "platform/report/designer/DesignDocument.h"

#include "platform/report/Pipeline.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/designer/ComponentKinds.h"
#include "platform/report/designer/LayoutAccess.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace report::designer {

// One undo step: the template text before and after an edit.
class SnapshotCommand : public QUndoCommand {
public:
    // Takes whole template texts, not a difference, so undo and redo need no knowledge of what the
    // edit did. The key tells apart steps of the same id made on different selections.
    SnapshotCommand(DesignDocument *doc, const QString &text, QByteArray before, QByteArray after, int id,
                    QString key)
        : QUndoCommand(text), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_id(id),
          m_key(std::move(key))
    {
    }

    int id() const override { return m_id; }
    // QUndoStack calls this only for a command with the same id, and not for -1, so the cast
    // holds. Keeping m_before and taking the newer m_after makes one step of both: three merged
    // moves of 10 mils undo as one move of 30.
    bool mergeWith(const QUndoCommand *other) override
    {
        auto *next = static_cast<const SnapshotCommand *>(other);
        if (next->m_key != m_key)
            return false;
        m_after = next->m_after;
        return true;
    }
    // The edit is already applied when the step is pushed.
    void redo() override
    {
        // QUndoStack::push calls redo at once. Reloading then would needlessly replace the layout
        // and every component in it, so the first call only sets the flag.
        if (m_pushed)
            m_doc->restore(m_after);
        m_pushed = true;
    }
    void undo() override { m_doc->restore(m_before); }

private:
    DesignDocument *m_doc;
    QByteArray m_before;
    QByteArray m_after;
    int m_id;
    QString m_key;
    bool m_pushed = false;
};

namespace {

enum MergeId { MergeMove = 1, MergeResize = 2 };

}  // namespace

using detail::bandSlot;
using detail::bodyIn;
using detail::takeComponent;

// m_loadWarnings is declared before m_layout and so already exists when loadTemplate fills it;
// keep that order of the members.
DesignDocument::DesignDocument(const QString &fileName, QList<Pipeline *> pipelines, QObject *parent)
    : QObject(parent),
      m_fileName(fileName),
      m_layout(std::make_unique<Layout>(loadTemplate(fileName, &m_loadWarnings))),
      m_pipelines(std::move(pipelines))
{
    // Null entries must go before the sort, whose comparison dereferences both pointers.
    m_pipelines.removeAll(nullptr);
    std::sort(m_pipelines.begin(), m_pipelines.end(),
              [](Pipeline *a, Pipeline *b) { return a->name().compare(b->name(), Qt::CaseInsensitive) < 0; });
    // Qt accepts a limit only while the stack is empty, so it is set here; beyond 100 steps the
    // oldest are dropped.
    m_undo.setUndoLimit(100);
}

DesignDocument::~DesignDocument() = default;

void DesignDocument::save()
{
    // When writing raises an error, setClean is not reached and the document still counts as
    // modified.
    saveTemplate(*m_layout, m_fileName);
    m_undo.setClean();
}

// --- components --------------------------------------------------------------

Component *DesignDocument::component(const QString &name) const
{
    return name.isEmpty() ? nullptr : m_layout->find(name);
}

// Searches the main body, listed under the empty name, and then each subreport, comparing names
// without regard to case. The result is a BandRef, which stays usable after undo has replaced the
// layout, where a Band pointer would not.
std::optional<BandRef> DesignDocument::bandOf(const QString &name) const
{
    QStringList bodies = subreports();
    bodies.prepend(QString());
    for (const QString &s : bodies) {
        for (const BandRef &ref : bands(s)) {
            for (const auto &c : band(ref)->components) {
                if (c->name.compare(name, Qt::CaseInsensitive) == 0)
                    return ref;
            }
        }
    }
    return std::nullopt;
}

// Counts up from 1 and takes the first free number, so gaps are reused: with ppLabel1 and ppLabel3
// present the result is ppLabel2. The names in `taken` must be lower case.
QString DesignDocument::freshName(const QString &base, const QSet<QString> &taken) const
{
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!m_layout->find(name) && !taken.contains(name.toLower()))
            return name;
    }
}

// An unknown band gives an empty name and no undo step. The band pointer may be used inside the
// edit because the function runs at once on the current layout. Selecting has to follow the edit,
// as select drops names the layout does not hold.
QString DesignDocument::addComponent(ComponentKind kind, const BandRef &ref, QPoint pos)
{
    Band *b = band(ref);
    if (!b)
        return {};
    const QString name = freshName(kindInfo(kind).namePrefix);
    edit(QStringLiteral("Add %1").arg(kindInfo(kind).caption), [&](Layout &) {
        auto c = newComponent(kind);
        c->name = name;
        c->left = std::max(0, pos.x());
        c->top = std::max(0, pos.y());
        b->components.push_back(std::move(c));
    });
    select({name});
    return name;
}

// Keeps the order given, but stores each name as the layout spells it and drops repeats that
// differ only in case. An unchanged selection emits nothing, which spares the views a needless
// update.
void DesignDocument::select(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names) {
        Component *c = component(name);
        if (c && !kept.contains(c->name, Qt::CaseInsensitive))
            kept.append(c->name);
    }
    if (kept == m_selection)
        return;
    m_selection = kept;
    emit selectionChanged();
}

void DesignDocument::setCurrentBand(std::optional<BandRef> ref)
{
    // A band that does not exist counts as none, so the report's own properties are shown instead.
    if (ref && !band(*ref))
        ref.reset();
    if (ref == m_currentBand)
        return;
    m_currentBand = ref;
    emit selectionChanged();
}

Component *DesignDocument::selected(int index) const
{
    return index < m_selection.size() ? component(m_selection[index]) : nullptr;
}

// Looks the names up afresh on each call, since undo replaces the components. Names without a
// component are skipped: while deleteSelection's edit emits changed(), the selection still lists
// what was just deleted.
QList<Component *> DesignDocument::selectedComponents() const
{
    QList<Component *> list;
    for (const QString &name : m_selection) {
        if (Component *c = component(name))
            list.append(c);
    }
    return list;
}

// Each component is clamped on its own, so distances can shrink at the edge: lefts of 50 and 300
// moved by -100 become 0 and 200. The joined names are the merge key, so a step on another
// selection starts a new undo step. If nothing moves because all are at the edge, edit records
// nothing.
void DesignDocument::moveSelection(int dx, int dy, bool merge)
{
    const auto list = selectedComponents();
    if (list.isEmpty())
        return;
    edit(
        QStringLiteral("Move"),
        [&](Layout &) {
            for (Component *c : list) {
                c->left = std::max(0, c->left + dx);
                c->top = std::max(0, c->top + dy);
            }
        },
        merge ? MergeMove : -1, m_selection.join(u','));
}

void DesignDocument::moveSelectionToBand(const BandRef &target, int dx, int dy)
{
    const QStringList names = m_selection;
    if (names.isEmpty() || !band(target))
        return;
    // All names are checked before the edit starts, so a refusal leaves the layout untouched. The
    // check also makes it certain that bandOf finds each component in the loop below.
    for (const QString &name : names) {
        const auto from = bandOf(name);
        if (!from || from->subreport.compare(target.subreport, Qt::CaseInsensitive) != 0)
            throw std::runtime_error(
                QStringLiteral("\"%1\" is not in the body of the band it is moved to.").arg(name).toStdString());
    }
    edit(QStringLiteral("Move To Band"), [&](Layout &) {
        Band *to = band(target);
        for (const QString &name : names) {
            Band *from = band(*bandOf(name));
            auto it = std::find_if(from->components.begin(), from->components.end(), [&](const auto &c) {
                return c->name.compare(name, Qt::CaseInsensitive) == 0;
            });
            // The component is moved out first, so erase removes only an empty pointer. Appending
            // puts it last in the target band, also when source and target are the same band.
            std::unique_ptr<Component> c = std::move(*it);
            from->components.erase(it);
            c->left = std::max(0, c->left + dx);
            c->top = std::max(0, c->top + dy);
            to->components.push_back(std::move(c));
        }
    });
    setCurrentBand(target);
}

void DesignDocument::resizeSelection(int dw, int dh, bool merge)
{
    const auto list = selectedComponents();
    if (list.isEmpty())
        return;
    edit(
        QStringLiteral("Resize"),
        [&](Layout &) {
            for (Component *c : list) {
                // A width of 30 changed by -50 stops at kMinSize, 10 mils, so a component cannot
                // shrink to nothing or turn negative.
                c->width = std::max(kMinSize, c->width + dw);
                c->height = std::max(kMinSize, c->height + dh);
            }
        },
        merge ? MergeResize : -1, m_selection.join(u','));
}

void DesignDocument::deleteSelection()
{
    // A copy, because m_selection still holds these names during the edit and is cleared only by
    // the select call after it.
    const QStringList names = m_selection;
    if (names.isEmpty())
        return;
    edit(QStringLiteral("Delete"), [&](Layout &) {
        for (const QString &name : names) {
            // Looked up one at a time: a deleted subreport takes its own components with it.
            if (auto ref = bandOf(name))
                takeComponent(*band(*ref), name);
        }
    });
    select({});
}

// With nothing selected the earlier clipboard stays. The band of each component is looked up in
// the live document and then found again in the copy by its BandRef, so the document itself is not
// changed.
void DesignDocument::copySelection()
{
    if (m_selection.isEmpty())
        return;
    // A deep copy through the template text, the one copy the model has; the
    // copy has the same bands, so the selected components are taken out of it.
    Layout copy = parseTemplate(writeTemplate(*m_layout), m_fileName);
    Layout clip;
    clip.body->detail = std::make_unique<Band>(BandKind::Detail);
    for (const QString &name : m_selection) {
        auto ref = bandOf(name);
        Body *b = ref ? bodyIn(copy, ref->subreport) : nullptr;
        auto *slot = b ? bandSlot(*b, *ref) : nullptr;
        // Either the subreport or the band may be absent from the copy, for instance when the
        // subreport holding a selected component has already been taken out with its contents;
        // such a name is skipped.
        if (slot && *slot) {
            if (auto c = takeComponent(**slot, name))
                clip.body->detail->components.push_back(std::move(c));
        }
    }
    m_clipboard = writeTemplate(clip);
}

// Parses the clipboard text anew each time, so every paste gets components of its own. The names
// in use are gathered before the edit, and each name given out is added to them, so two pasted
// components cannot end up with the same one.
void DesignDocument::paste(const BandRef &ref)
{
    Band *target = band(ref);
    if (!target || m_clipboard.isEmpty())
        return;
    Layout clip = parseTemplate(m_clipboard, QStringLiteral("clipboard"));
    QSet<QString> taken;
    for (const Component *c : m_layout->allComponents())
        taken.insert(c->name.toLower());
    QStringList pasted;
    edit(QStringLiteral("Paste"), [&](Layout &) {
        for (Component *c : clip.allComponents()) {
            // Every name pasted, a subreport's inner ones too, must be new.
            if (taken.contains(c->name.toLower()))
                c->name = freshName(kindInfo(c->kind()).namePrefix, taken);
            taken.insert(c->name.toLower());
        }
        // Only the components directly in the clipboard's detail band are shifted and handed over;
        // those inside a subreport move along with it and keep their place in its bands. A left of
        // 500 becomes 600.
        for (auto &c : clip.body->detail->components) {
            c->left += 100;
            c->top += 100;
            pasted.append(c->name);
            target->components.push_back(std::move(c));
        }
    });
    select(pasted);
}

// --- undo ------------------------------------------------------------------

void DesignDocument::edit(const QString &text, const std::function<void(Layout &)> &fn, int mergeId,
                          const QString &mergeKey)
{
    QByteArray before = writeTemplate(*m_layout);
    try {
        fn(*m_layout);
    } catch (...) {
        // A refused value changes nothing, though it may be refused after a
        // part of the edit was made (a later component of the selection).
        if (writeTemplate(*m_layout) != before)
            restore(before);
        throw;
    }
    QByteArray after = writeTemplate(*m_layout);
    if (after == before)
        return;
    // The edit is already in the layout, so push only records it and changed() is emitted here; on
    // undo and redo, restore emits it.
    m_undo.push(new SnapshotCommand(this, text, std::move(before), std::move(after), mergeId, mergeKey));
    emit changed();
}

// Replaces the whole layout, so every Component and Band pointer obtained earlier is dead
// afterwards. The text is parsed before the old layout is released; if parsing throws, the old one
// stays.
void DesignDocument::restore(const QByteArray &text)
{
    m_layout = std::make_unique<Layout>(parseTemplate(text, m_fileName));
    const QStringList previous = m_selection;
    // Cleared first so that select checks the names against the new layout and keeps those that
    // still exist.
    m_selection.clear();
    select(previous);
    if (m_currentBand && !band(*m_currentBand))
        m_currentBand.reset();
    emit changed();
    emit selectionChanged();
}

// Follows the order of m_pipelines, which the constructor sorted by name without regard to case.
QStringList DesignDocument::pipelineNames() const
{
    QStringList names;
    for (Pipeline *p : m_pipelines)
        names.append(p->name());
    return names;
}

QStringList DesignDocument::fieldNames(const QString &pipeline) const
{
    for (Pipeline *p : m_pipelines) {
        if (p->name().compare(pipeline, Qt::CaseInsensitive) == 0)
            return p->fieldNames();
    }
    return {};
}

}  // namespace report::designer
