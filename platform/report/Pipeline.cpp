// Report pipelines: their moved listeners, and the in-memory pipeline with its master link.

#include "platform/report/MemoryPipeline.h"

namespace report {

// Keeps the list of callbacks that tell others a pipeline has moved, and implements a cursor over
// rows in memory that can follow a master. A detail registers a callback on its master that calls
// first(), which picks the matching rows again, returns to the start and notifies the detail's own
// listeners, so a move travels down a chain of details. Reads go through the list of visible row
// numbers, which first() fills. A master must outlive its details, or be replaced through
// setMaster() before it goes.
int Pipeline::addMovedListener(std::function<void()> listener)
{
    m_listeners.emplace_back(m_nextListenerId, std::move(listener));
    return m_nextListenerId++;
}

void Pipeline::removeMovedListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &entry) { return entry.first == id; });
}

const QString &Pipeline::displayFormatAt(int index) const
{
    Q_UNUSED(index);
    static const QString none;
    return none;
}

void Pipeline::notifyMoved()
{
    // The list is walked in place, so a listener must not add or remove listeners on this same
    // pipeline.
    for (const auto &entry : m_listeners)
        entry.second();
}

MemoryPipeline::MemoryPipeline(QString name, QStringList fields, QList<QVariantList> rows)
    : Pipeline(std::move(name)), m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

MemoryPipeline::~MemoryPipeline()
{
    // The callback holds a bare pointer to this object and must not stay behind in the master.
    if (m_master)
        m_master->removeMovedListener(m_listenerId);
}

void MemoryPipeline::setDisplayFormat(const QString &field, const QString &format)
{
    m_formats.insert(field.toLower(), format);
}

// Fields pair up by position in the two lists. Rows are not picked here but at the next first(),
// called directly or by a move of the master; a null master detaches.
void MemoryPipeline::setMaster(Pipeline *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (m_master)
        m_master->removeMovedListener(m_listenerId);
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = detailFields;
    if (m_master)
        m_listenerId = m_master->addMovedListener([this] { first(); });
}

void MemoryPipeline::refilter()
{
    m_visible.clear();
    for (int r = 0; r < m_rows.size(); ++r) {
        bool keep = true;
        if (m_master) {
            // All pairs must match. A master at its end leaves no detail rows, provided there is
            // at least one detail field.
            for (qsizetype i = 0; keep && i < m_detailFields.size(); ++i)
                keep = !m_master->eof() && m_rows[r].value(fieldIndex(m_detailFields[i])) == m_master->value(m_masterFields.value(i));
        }
        if (keep)
            m_visible.append(r);
    }
}

void MemoryPipeline::first()
{
    refilter();
    m_pos = 0;
    notifyMoved();
}

void MemoryPipeline::next()
{
    // The position stops one past the last visible row, but listeners are told even when it no
    // longer changes.
    if (m_pos < m_visible.size())
        ++m_pos;
    notifyMoved();
}

bool MemoryPipeline::eof() const
{
    return m_pos >= m_visible.size();
}

int MemoryPipeline::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryPipeline::valueAt(int index) const
{
    if (eof() || index < 0)
        return {};
    // Two steps: with visible rows 1 and 4, position 1 reads row 4. A row too short for the index
    // gives a null value.
    return m_rows[m_visible[m_pos]].value(index);
}

const QString &MemoryPipeline::displayFormatAt(int index) const
{
    // Keys are lower case, as setDisplayFormat() stores them; an unknown index takes the same path
    // as a field without a format.
    const auto it = index < 0 || index >= m_fields.size() ? m_formats.cend() : m_formats.constFind(m_fields[index].toLower());
    return it == m_formats.cend() ? Pipeline::displayFormatAt(index) : *it;
}

void MemoryPipeline::gotoBookmark(Bookmark bookmark)
{
    // Positions count visible rows, so a bookmark suits only the same selection. With 5 rows, 12
    // becomes 5, which is the end.
    m_pos = qBound<qsizetype>(0, bookmark, m_visible.size());
    notifyMoved();
}

}  // namespace report
