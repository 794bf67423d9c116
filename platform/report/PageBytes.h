#pragma once

// A stored page's fields as bytes: the writer and reader of its numbers, texts and streamed values.

#include "platform/report/PageCodec.h"

#include <QDataStream>
#include <QIODevice>
#include <array>
#include <cstring>
#include <type_traits>

namespace report::pagecodec {

// Values of their own (images, uncommon variants, colours) go through
// QDataStream; everything else is copied in the machine's byte order: a
// stream over a buffer cost a device call for every field of every item.
constexpr int kStreamVersion = QDataStream::Qt_6_4;
constexpr QDataStream::ByteOrder kByteOrder =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;

constexpr quint32 kNullText = 0xFFFFFFFFu;
// In place of a text: the item's value shown under a display format of the
// page's table, made when the page is read. A report of a million records
// shows a few pages of them; formatting each figure as it was laid out cost
// a fifth of the layout.
constexpr quint32 kFormattedText = 0xFFFFFFFEu;
constexpr quint32 kLatin1Text = 0x80000000u;  // flag on the length: one byte per character

// A colour's bytes but its padding: its colour model and five 16-bit
// components (in either order); the padding differs between equal colours.
constexpr size_t kColorBytes = sizeof(qint32) + 5 * sizeof(quint16);
static_assert(std::is_trivially_copyable_v<QColor> && sizeof(QColor) == kColorBytes + 2);

// How a text item's value is written: absent, the item's own text (a data
// text of a text field), a null of its type, a common type in place, or
// streamed.
enum ValueTag : quint8 {
    NoValue, ValueIsText, StreamedValue, DoubleValue, IntValue, LongLongValue, DateValue, TextValue, NullValue,
    DateTimeValue
};

// Appends to a buffer sized ahead (its final size set by finish()) through a
// pointer of its own: a resize, or the buffer's detach check, per field cost
// a call and a check each.
class Writer {
public:
    explicit Writer(QByteArray &out) : m_out(out)
    {
        m_out.resize(qMax<qsizetype>(m_out.capacity(), 4096));
        m_data = m_out.data();
        m_room = m_out.size();
    }
    void finish() { m_out.resize(m_size); }

    template <typename T>
    void put(T v)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        append(&v, sizeof v);
    }
    void put(const QRect &r)
    {
        const qint32 v[4] = {r.left(), r.top(), r.right(), r.bottom()};
        append(v, sizeof v);
    }
    void put(const QPoint &p)
    {
        const qint32 v[2] = {p.x(), p.y()};
        append(v, sizeof v);
    }
    void put(const QString &s)
    {
        if (s.isNull())
            return put(kNullText);
        const qsizetype n = s.size();
        const auto *u = reinterpret_cast<const char16_t *>(s.constData());
        char16_t all = 0;  // every character's bits: one test, no branch per character
        for (qsizetype i = 0; i < n; ++i)
            all |= u[i];
        if (all >= 0x100) {
            put(quint32(n));
            return append(u, n * qsizetype(sizeof(char16_t)));
        }
        put(quint32(n) | kLatin1Text);
        char *d = grow(n);
        for (qsizetype i = 0; i < n; ++i)
            d[i] = char(u[i]);
    }
    template <typename T>
    static QByteArray streamed(const T &v)
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setVersion(kStreamVersion);
            out.setByteOrder(kByteOrder);
            out << v;
        }
        return bytes;
    }
    void putBytes(const QByteArray &bytes)
    {
        put(quint32(bytes.size()));
        append(bytes.constData(), bytes.size());
    }
    template <typename T>
    void putStreamed(const T &v)
    {
        putBytes(streamed(v));
    }
    // As putStreamed(): every page's tables stream the same few colours, each
    // a stream over a buffer. A colour of the same bytes streams alike.
    void putColor(const QColor &c)
    {
        struct Known {
            QColor color;
            QByteArray bytes;
        };
        thread_local std::array<Known, 8> known;
        thread_local size_t next = 0;
        for (const Known &k : known) {
            if (!k.bytes.isEmpty() && std::memcmp(&k.color, &c, kColorBytes) == 0)
                return putBytes(k.bytes);
        }
        Known &k = known[next++ % known.size()];
        k.color = c;
        k.bytes = streamed(c);
        putBytes(k.bytes);
    }
    qsizetype size() const { return m_size; }
    template <typename T>
    void patch(qsizetype at, T v)
    {
        std::memcpy(m_data + at, &v, sizeof v);
    }

private:
    // Inlined, so that a field of a known size is one store: called out of
    // line, each of an item's dozen fields cost a call and a copy of any size.
    Q_ALWAYS_INLINE char *grow(qsizetype n)
    {
        if (Q_UNLIKELY(m_room - m_size < n))
            enlarge(n);
        char *at = m_data + m_size;
        m_size += n;
        return at;
    }
    Q_NEVER_INLINE void enlarge(qsizetype n)
    {
        m_out.resize(qMax(m_room * 2, m_size + n));
        m_data = m_out.data();
        m_room = m_out.size();
    }
    Q_ALWAYS_INLINE void append(const void *data, qsizetype n) { std::memcpy(grow(n), data, size_t(n)); }

    QByteArray &m_out;
    char *m_data;  // m_out's, detached
    qsizetype m_room = 0;  // m_out's size
    qsizetype m_size = 0;
};

class Reader {
public:
    explicit Reader(const QByteArray &raw) : m_begin(raw.constData()), m_p(m_begin), m_end(m_begin + raw.size()) {}

    bool ok() const { return m_ok; }
    qsizetype size() const { return m_end - m_begin; }
    void seek(qint64 pos)
    {
        if (pos < 0 || pos > size())
            return fail();
        m_p = m_begin + pos;
    }

    template <typename T>
    T get()
    {
        static_assert(std::is_arithmetic_v<T>);
        T v{};
        if (take(sizeof v))
            std::memcpy(&v, m_p - sizeof v, sizeof v);
        return v;
    }
    QRect rect()
    {
        const qint32 l = get<qint32>(), t = get<qint32>(), r = get<qint32>(), b = get<qint32>();
        return QRect(QPoint(l, t), QPoint(r, b));
    }
    QPoint point()
    {
        const qint32 x = get<qint32>(), y = get<qint32>();
        return QPoint(x, y);
    }
    // Whether a formatted value stands next in place of a text (taken if so).
    bool formatted()
    {
        quint32 head = 0;
        if (m_end - m_p < qsizetype(sizeof head))
            return false;
        std::memcpy(&head, m_p, sizeof head);
        return head == kFormattedText && take(sizeof head);
    }
    QString text()
    {
        const quint32 head = get<quint32>();
        if (head == kNullText || !m_ok)
            return {};
        const qsizetype n = qsizetype(head & ~kLatin1Text);
        if (n == 0)
            return QString(QLatin1StringView(""));
        if (head & kLatin1Text)
            return take(n) ? QString::fromLatin1(m_p - n, n) : QString();
        if (!take(n * qsizetype(sizeof(char16_t))))
            return {};
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), m_p - n * qsizetype(sizeof(char16_t)), size_t(n) * sizeof(char16_t));
        return s;
    }
    template <typename T>
    T streamed()
    {
        T v{};
        const quint32 n = get<quint32>();
        if (!m_ok || !take(qsizetype(n)))
            return v;
        const QByteArray bytes = QByteArray::fromRawData(m_p - n, qsizetype(n));
        QDataStream in(bytes);
        in.setVersion(kStreamVersion);
        in.setByteOrder(kByteOrder);
        in >> v;
        if (in.status() != QDataStream::Ok)
            fail();
        return v;
    }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || n < 0 || m_end - m_p < n) {
            fail();
            return false;
        }
        m_p += n;
        return true;
    }
    void fail()
    {
        m_ok = false;
        m_p = m_end;
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    bool m_ok = true;
};

// The formats of the page count's texts, which no display format spells:
// the item's value is its page number.
inline const QString &pageCountFormat(PageCountText kind)
{
    static const QString count = QStringLiteral("\x01page count"), nOfM = QStringLiteral("\x01page n of m");
    return kind == PageCountText::Count ? count : nOfM;
}

}  // namespace report::pagecodec
