#pragma once

// A pipeline over the system's dataset class: it walks the dataset's rows in
// its order and through its client-side filter. A detail dataset (master
// source set) re-opens by itself when its master moves; the report then
// reads it from its first row.

#include "platform/report/Pipeline.h"

#include <QMetaObject>

namespace data {
class Dataset;
}

namespace report {

class DatasetPipeline : public Pipeline {
public:
    DatasetPipeline(QString name, data::Dataset *dataset);
    ~DatasetPipeline() override;

    data::Dataset *dataset() const { return m_dataset; }

    QStringList fieldNames() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString &field) const override;
    quint64 fieldLayout() const override;
    QVariant valueAt(int index) const override;
    bool plainValueAt(int index, data::PlainValue &out) const override;
    const QString &displayFormatAt(int index) const override;
    int fieldSize(const QString &field) const override;
    int recordHandle() const override;
    bool readsElsewhere(int index) const override;
    std::unique_ptr<RecordReader> recordReader() const override;
    Bookmark bookmark() const override;
    void gotoBookmark(Bookmark bookmark) override;

private:
    bool usable() const;

    // Null once the dataset is deleted: a plain pointer, read several times
    // per printed figure, where a QPointer checked its shared count each time.
    data::Dataset *m_dataset;
    QMetaObject::Connection m_gone;
};

}  // namespace report
