// A report pipeline over a dataset, in its order and through its filter.

#include "platform/report/DatasetPipeline.h"

#include "platform/data/Dataset.h"

namespace report {

// Adapts a dataset to the pipeline interface by forwarding moves, field lookups and reads to it.
// The dataset is owned elsewhere: its destroyed signal clears m_dataset, so the methods test that
// pointer before using it. Moves act on the dataset's own cursor, which any other user of that
// dataset shares, and end by calling notifyMoved.
DatasetPipeline::DatasetPipeline(QString name, data::Dataset *dataset) : Pipeline(std::move(name)), m_dataset(dataset)
{
    if (dataset)
        m_gone = QObject::connect(dataset, &QObject::destroyed, [this] { m_dataset = nullptr; });
}

// The lambda connected in the constructor captures this, so it must not stay connected to a
// dataset that outlives the pipeline.
DatasetPipeline::~DatasetPipeline() { QObject::disconnect(m_gone); }

// A closed (or deleted) dataset reads as an empty one.
bool DatasetPipeline::usable() const
{
    return m_dataset && m_dataset->isOpen();
}

QStringList DatasetPipeline::fieldNames() const
{
    return m_dataset ? m_dataset->fieldNames() : QStringList();
}

void DatasetPipeline::first()
{
    if (usable())
        m_dataset->first();
    // Called even when the dataset is closed or gone and nothing moved.
    notifyMoved();
}

void DatasetPipeline::next()
{
    if (usable())
        m_dataset->next();
    notifyMoved();
}

bool DatasetPipeline::eof() const
{
    return !usable() || m_dataset->isEmpty() || m_dataset->eof();
}

int DatasetPipeline::fieldIndex(const QString &field) const
{
    const data::Field *f = m_dataset ? m_dataset->findField(field) : nullptr;
    // A field that isn't found gives -1, which valueAt answers with an empty value and
    // displayFormatAt with the base class's format.
    return f ? f->index() : -1;
}

quint64 DatasetPipeline::fieldLayout() const
{
    return m_dataset ? m_dataset->fieldLayout() : 0;
}

QVariant DatasetPipeline::valueAt(int index) const
{
    // The order of the tests matters: eof() is true for a null or closed dataset, so fieldCount()
    // is reached only with a live pointer.
    if (index < 0 || eof() || index >= m_dataset->fieldCount())
        return {};
    return m_dataset->field(index).value();
}

// Read for every field of every record printed: one check of the dataset's state.
bool DatasetPipeline::plainValueAt(int index, data::PlainValue &out) const
{
    const data::Dataset *d = m_dataset;
    return d && d->currentPlainValue(index, out);
}

const QString &DatasetPipeline::displayFormatAt(int index) const
{
    // There is no eof() test because a format belongs to the field, not to the current record.
    if (!m_dataset || index < 0 || index >= m_dataset->fieldCount())
        return Pipeline::displayFormatAt(index);
    return m_dataset->field(index).displayFormat();
}

int DatasetPipeline::fieldSize(const QString &field) const
{
    const data::Field *f = m_dataset ? m_dataset->findField(field) : nullptr;
    return f ? f->size() : 0;
}

namespace {

class StoreReader : public Pipeline::RecordReader {
public:
    explicit StoreReader(const data::ValueStore &store) : m_reader(store) {}
    bool plainValueAt(int record, int index, data::PlainValue &out) override
    {
        return m_reader.plainValue(size_t(record), index, out);
    }

private:
    data::ValueStore::Reader m_reader;
};

}  // namespace

// A detail re-opens as its master moves: its rows are read where the walk is.
int DatasetPipeline::recordHandle() const
{
    const data::Dataset *d = m_dataset;
    return d && !d->masterSource() ? d->currentStorageRow() : -1;
}

bool DatasetPipeline::readsElsewhere(int index) const
{
    const data::Dataset *d = m_dataset;
    return d && !d->masterSource() && d->readsInPlace(index);
}

std::unique_ptr<Pipeline::RecordReader> DatasetPipeline::recordReader() const
{
    const data::Dataset *d = m_dataset;
    return d ? std::make_unique<StoreReader>(d->storedValues()) : nullptr;
}

Pipeline::Bookmark DatasetPipeline::bookmark() const
{
    if (!usable())
        return 0;
    // Record numbers start at 1, which leaves 0 for an unusable dataset and one past the count for
    // the end: with 5 records, eof gives 6.
    return m_dataset->eof() ? m_dataset->recordCount() + 1 : m_dataset->recNo();
}

void DatasetPipeline::gotoBookmark(Bookmark bookmark)
{
    if (usable() && bookmark >= 1 && bookmark <= m_dataset->recordCount())
        m_dataset->setRecNo(int(bookmark));
    notifyMoved();
}

}  // namespace report
