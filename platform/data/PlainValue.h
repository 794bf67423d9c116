#pragma once

// A stored value read in place, without a QVariant: a report reads a million
// of them, and a QVariant per value cost a text's copy and release (two
// atomic counts, each a barrier) and a type dispatch at every use.

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace data {

// Equal texts, most often the very same one: a column hands back one text
// for every record holding it.
inline bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

struct PlainValue {
    enum class Kind : quint8 { Null, Int, LongLong, Double, Date, Text };
    Kind kind = Kind::Null;
    QMetaType::Type type = QMetaType::UnknownType;  // the QVariant's type for this value, a null's too
    qint64 integer = 0;  // Int, LongLong; Date: its Julian day
    double figure = 0;   // Double
    const QString *text = nullptr;  // Text: kept by the store until it reads another text of the column

    // Whether it is the text `held`.
    bool isText(const QString &held) const { return kind == Kind::Text && sameText(*text, held); }
    // Whether it is a figure (or a null) that number() reads as the
    // QVariant's toDouble() would; texts and dates are read through their QVariant.
    bool readsAsNumber() const { return kind != Kind::Text && kind != Kind::Date; }
    double number() const { return kind == Kind::Double ? figure : kind == Kind::Null ? 0.0 : double(integer); }

    // The value as the QVariant read would hold it.
    QVariant toVariant() const
    {
        switch (kind) {
        case Kind::Null: return QVariant(QMetaType(type));
        case Kind::Int: return QVariant(int(integer));
        case Kind::LongLong: return QVariant(qlonglong(integer));
        case Kind::Double: return QVariant(figure);
        case Kind::Date: return QVariant(QDate::fromJulianDay(integer));
        case Kind::Text: return QVariant(*text);
        }
        return {};
    }
};

}  // namespace data
