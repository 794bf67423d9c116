#include "platform/data/ValueStore.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace data {

namespace {

template <typename T>
void destroyAs(void *p)
{
    static_cast<T *>(p)->~T();
}

}  // namespace

ValueStore::ChunkedArray::~ChunkedArray()
{
    if (destroy)
        for (size_t i = 0; i < count; ++i)
            destroy(slot(i));
    for (char *chunk : chunks)
        std::free(chunk);
}

void *ValueStore::ChunkedArray::grow()
{
    if (count % perChunk() == 0) {
        void *block = std::aligned_alloc(kChunkBytes, kChunkBytes);
        if (!block)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(block, kChunkBytes, MADV_HUGEPAGE);
#endif
        chunks.push_back(static_cast<char *>(block));
    }
    return slot(count++);
}

void ValueStore::clear() { m_columns.clear(); }

void ValueStore::reset(const std::vector<QMetaType::Type> &types, bool plain)
{
    m_columns.clear();
    for (QMetaType::Type type : types) {
        auto c = std::make_unique<Column>();
        c->type = type;
        if (plain) {
            switch (type) {
            case QMetaType::Int: c->kind = Kind::Int; break;
            case QMetaType::LongLong: c->kind = Kind::LongLong; break;
            case QMetaType::Double: c->kind = Kind::Double; break;
            case QMetaType::QDate: c->kind = Kind::Date; break;
            case QMetaType::QString: c->kind = Kind::String; break;
            default: break;
            }
        }
        switch (c->kind) {
        case Kind::Int: c->values.elementSize = sizeof(qint32); break;
        case Kind::LongLong:
        case Kind::Double:
        case Kind::Date: c->values.elementSize = sizeof(qint64); break;
        case Kind::String:
            c->values.elementSize = sizeof(QString);
            c->values.destroy = &destroyAs<QString>;
            break;
        case Kind::Variant:
            c->values.elementSize = sizeof(QVariant);
            c->values.destroy = &destroyAs<QVariant>;
            break;
        }
        m_columns.push_back(std::move(c));
    }
}

size_t ValueStore::rowCount() const { return m_columns.empty() ? 0 : m_columns.back()->values.count; }

void ValueStore::append(int column, QVariant &&value)
{
    Column &c = *m_columns[size_t(column)];
    if (c.kind != Kind::Variant && !value.isNull() && value.typeId() != c.type)
        toVariants(c);
    const bool null = value.isNull();
    switch (c.kind) {
    case Kind::Variant:
        new (c.values.grow()) QVariant(std::move(value));
        return;
    case Kind::Int:
        *static_cast<qint32 *>(c.values.grow()) = null ? 0 : *static_cast<const int *>(value.constData());
        break;
    case Kind::LongLong:
        *static_cast<qint64 *>(c.values.grow()) = null ? 0 : *static_cast<const qlonglong *>(value.constData());
        break;
    case Kind::Double:
        *static_cast<double *>(c.values.grow()) = null ? 0.0 : *static_cast<const double *>(value.constData());
        break;
    case Kind::Date:
        *static_cast<qint64 *>(c.values.grow()) = null ? 0 : static_cast<const QDate *>(value.constData())->toJulianDay();
        break;
    case Kind::String:
        if (null)
            new (c.values.grow()) QString();
        else
            new (c.values.grow()) QString(std::move(*static_cast<QString *>(value.data())));
        break;
    }
    c.nulls.push_back(null);
}

QVariant ValueStore::value(size_t row, int column) const { return valueOf(*m_columns[size_t(column)], row); }

QVariant ValueStore::valueOf(const Column &c, size_t row)
{
    const void *p = c.values.slot(row);
    if (c.kind == Kind::Variant)
        return *static_cast<const QVariant *>(p);
    if (c.nulls[row])
        return QVariant(QMetaType(c.type));
    switch (c.kind) {
    case Kind::Int: return QVariant(int(*static_cast<const qint32 *>(p)));
    case Kind::LongLong: return QVariant(qlonglong(*static_cast<const qint64 *>(p)));
    case Kind::Double: return QVariant(*static_cast<const double *>(p));
    case Kind::Date: return QVariant(QDate::fromJulianDay(*static_cast<const qint64 *>(p)));
    case Kind::String: return QVariant(*static_cast<const QString *>(p));
    case Kind::Variant: break;
    }
    return {};
}

void ValueStore::set(size_t row, int column, const QVariant &value)
{
    Column &c = *m_columns[size_t(column)];
    if (c.kind != Kind::Variant)
        toVariants(c);
    *static_cast<QVariant *>(c.values.slot(row)) = value;
}

void ValueStore::trimRight(size_t row, int column)
{
    Column &c = *m_columns[size_t(column)];
    QString *text = nullptr;
    if (c.kind == Kind::String) {
        text = static_cast<QString *>(c.values.slot(row));
    } else if (c.kind == Kind::Variant) {
        auto *v = static_cast<QVariant *>(c.values.slot(row));
        if (v->typeId() == QMetaType::QString && !v->isNull())
            text = static_cast<QString *>(v->data());
    }
    if (!text)
        return;
    qsizetype n = text->size();
    while (n > 0 && text->at(n - 1) == QLatin1Char(' '))
        --n;
    if (n < text->size())
        text->truncate(n);  // no new allocation once nothing else shares the text
}

void ValueStore::toVariants(Column &c)
{
    auto variants = std::make_unique<ChunkedArray>();
    variants->elementSize = sizeof(QVariant);
    variants->destroy = &destroyAs<QVariant>;
    for (size_t i = 0; i < c.values.count; ++i)
        new (variants->grow()) QVariant(valueOf(c, i));
    std::swap(c.values.chunks, variants->chunks);
    std::swap(c.values.count, variants->count);
    std::swap(c.values.elementSize, variants->elementSize);
    std::swap(c.values.destroy, variants->destroy);
    c.kind = Kind::Variant;
    c.nulls.clear();
}

}  // namespace data
