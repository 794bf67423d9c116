#pragma once

// The data a report reads: a named cursor over records with fields by name.
// The renderer resolves each field's name to an index once and reads by
// index on every record, resolving again when the field layout changes.
// A detail pipeline follows its master: whenever the master moves it is told
// (moved listeners) and re-reads the records that belong to the new master
// record.

#include "platform/data/PlainValue.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class Pipeline {
public:
    using Bookmark = qint64;

    explicit Pipeline(QString name) : m_name(std::move(name)) {}
    virtual ~Pipeline() = default;
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    QString name() const { return m_name; }
    virtual QStringList fieldNames() const = 0;
    bool hasField(const QString &field) const { return fieldNames().contains(field, Qt::CaseInsensitive); }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The index of a field (case-insensitive); -1 when unknown. It stays
    // valid while fieldLayout() returns the same number.
    virtual int fieldIndex(const QString &field) const = 0;
    // Changes whenever the fields' indexes may have changed (a detail that
    // re-opens on another text).
    virtual quint64 fieldLayout() const { return 0; }
    // The current record's field by index; null at eof or for index -1.
    virtual QVariant valueAt(int index) const = 0;
    // The same value in place, where the source keeps it plainly; false
    // otherwise (valueAt() gives it then).
    virtual bool plainValueAt(int index, data::PlainValue &out) const
    {
        Q_UNUSED(index);
        Q_UNUSED(out);
        return false;
    }
    // The display format the data source gives a field (empty: none), read in
    // place: a copy per value cost two atomic counts, each a barrier.
    virtual const QString &displayFormatAt(int index) const;

    // Reading records on other threads while this pipeline moves on: the
    // renderer writes the pages behind its walk on a few threads.
    class RecordReader {
    public:
        virtual ~RecordReader() = default;
        // The field's value in place at a record recordHandle() gave.
        virtual bool plainValueAt(int record, int index, data::PlainValue &out) = 0;
    };
    // The current record for a RecordReader; -1 when there is none, or when
    // the pipeline's records change as it moves (a detail's re-open).
    virtual int recordHandle() const { return -1; }
    // Whether a RecordReader reads the field in place at every record.
    virtual bool readsElsewhere(int index) const
    {
        Q_UNUSED(index);
        return false;
    }
    // A reader for one thread, made on that thread; nullptr when none.
    virtual std::unique_ptr<RecordReader> recordReader() const { return nullptr; }

    // The same by name, through the index.
    QVariant value(const QString &field) const { return valueAt(fieldIndex(field)); }
    QString displayFormat(const QString &field) const { return displayFormatAt(fieldIndex(field)); }
    virtual int fieldSize(const QString &field) const { Q_UNUSED(field); return 0; }

    virtual Bookmark bookmark() const = 0;
    virtual void gotoBookmark(Bookmark bookmark) = 0;

    // Called after every move of this pipeline; details re-open on it.
    int addMovedListener(std::function<void()> listener);
    void removeMovedListener(int id);

protected:
    void notifyMoved();

private:
    QString m_name;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListenerId = 1;
};

}  // namespace report
