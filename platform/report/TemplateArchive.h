/*
 * Moves the properties of one template object between a parsed node and the fields of a model
 * object, in a direction fixed at construction. The caller makes the same sequence of typed calls
 * either way: reading looks up the key, checks the value and falls back to the default, while
 * writing appends a property only where the value differs from that default. Reading also records
 * each key asked for, and the destructor reports the properties nobody asked for. An Archive must
 * therefore live until the last property of its object has been requested, and its node must
 * outlive it.
 */
#pragma once

// One object of a template file seen through its properties, for reading
// and for writing alike, so that both directions share one description of
// every object (private to the template sources).

#include "platform/report/Model.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/TemplateNodes.h"

#include <QLocale>
#include <QSet>
#include <optional>

namespace report::template_detail {

// Reads or writes the properties of one object, so that both directions
// share one description of every object.
class Archive {
public:
    // The node is held by reference and is changed only when writing. The warning list may be
    // null, in which case warnings are just logged.
    Archive(Node &node, bool reading, const QString &source, QStringList *warnings)
        : m_node(node), m_reading(reading), m_source(source), m_warnings(warnings)
    {
    }

    ~Archive()
    {
        if (!m_reading)
            return;
        // Unknown properties are skipped with a warning instead of failing the load. The warning
        // carries the property's own line, not the object's.
        for (const auto &prop : m_node.props) {
            if (!m_used.contains(prop.key))
                warn(QStringLiteral("unknown property \"%1\" of %2 %3 skipped").arg(prop.key, m_node.kind, m_node.name),
                     prop.line);
        }
    }

    bool reading() const { return m_reading; }

    // The default has to be the same for both directions: a value equal to it is left out of the
    // file and comes back only through the default given on reading.
    void text(const char *key, QString &v, const QString &def)
    {
        if (m_reading)
            v = value(key).value_or(def);
        else if (v != def)
            put(key, quote(v));
    }

    // A name of a pipeline, field, group or handler: unquoted when it can be.
    void name(const char *key, QString &v)
    {
        if (m_reading)
            v = value(key).value_or(QString());
        else if (!v.isEmpty())
            put(key, isBareName(v) ? v : quote(v));
    }

    // Lengths and positions in inches. The bounds keep absurd figures of a
    // broken file (1e100, nan) away from layout and painting.
    static constexpr double kMaxInches = 1000;

    // The bounds are in inches while the value and its default are in mils. The default is taken
    // without a range check; figures from the file outside the bounds end the load through fail().
    void mils(const char *key, Mils &v, Mils def, double minInches = -kMaxInches)
    {
        if (m_reading) {
            if (auto raw = value(key))
                v = inchesToMils(inRange(key, toNumber(key, *raw), minInches, kMaxInches));
            else
                v = def;
        } else if (v != def) {
            // Three decimals hold a whole mil. Trailing zeros are then cut: 1250 mils gives
            // "1.250" and then "1.25", while 10000 gives "10.000", "10." and finally "10". The
            // decimal point stops the loop, so the zero of 10 survives.
            QString s = QString::number(milsToInches(v), 'f', 3);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
            m_node.props.append({QString::fromLatin1(key), s, 0});
        }
    }

    void number(const char *key, double &v, double def, double min, double max)
    {
        if (m_reading)
            v = value(key) ? inRange(key, toNumber(key, *value(key)), min, max) : def;
        else if (v != def)
            m_node.props.append({QString::fromLatin1(key), QString::number(v, 'g', QLocale::FloatingPointShortest), 0});
    }

    void flag(const char *key, bool &v, bool def)
    {
        if (m_reading) {
            auto raw = value(key);
            if (!raw)
                v = def;
            else if (*raw == QLatin1String("true") || *raw == QLatin1String("false"))
                v = *raw == QLatin1String("true");
            else
                fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        } else if (v != def) {
            m_node.props.append({QString::fromLatin1(key), v ? QStringLiteral("true") : QStringLiteral("false"), 0});
        }
    }

    void color(const char *key, QColor &v, const QColor &def)
    {
        if (m_reading) {
            auto raw = value(key);
            v = raw ? QColor(*raw) : def;
            // The check covers the default too, so a caller must pass a valid colour as the
            // default.
            if (!v.isValid())
                fail(QStringLiteral("\"%1\" is not a colour").arg(QLatin1String(key)));
        } else if (v != def) {
            // Opaque colours are written as #rrggbb. Others need the longer #aarrggbb form, or
            // their alpha would be lost on the next load.
            m_node.props.append({QString::fromLatin1(key), v.name(v.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb), 0});
        }
    }

    // The position in the list is the enum value, so the names must stand in the order of the
    // enumerators, which must count up from 0 without gaps. With "left", "center", "right", the
    // word "right" becomes value 2.
    template <typename E>
    void choice(const char *key, E &v, E def, const QStringList &names)
    {
        if (m_reading) {
            auto raw = value(key);
            if (!raw) {
                v = def;
                return;
            }
            const qsizetype i = names.indexOf(*raw);
            if (i < 0)
                fail(QStringLiteral("\"%1\" has an unknown value \"%2\" (expected one of %3)")
                         .arg(QLatin1String(key), *raw, names.join(QStringLiteral(", "))));
            v = static_cast<E>(i);
        } else if (v != def) {
            m_node.props.append({QString::fromLatin1(key), names.value(int(v)), 0});
        }
    }

    // A list as one property line per item.
    void list(const char *key, QStringList &v)
    {
        if (m_reading) {
            v.clear();
            // The key is marked by hand because value() would deliver only the first matching
            // line, and without the mark the destructor would report every item as unknown.
            m_used.insert(QString::fromLatin1(key));
            for (const auto &prop : m_node.props) {
                if (prop.key == QLatin1String(key))
                    v.append(unquote(prop.value, m_source, prop.line));
            }
        } else {
            for (const QString &item : v)
                put(key, quote(item));
        }
    }

    void bytes(const char *key, QByteArray &v)
    {
        if (m_reading) {
            auto raw = value(key);
            v = raw ? QByteArray::fromBase64(raw->toLatin1()) : QByteArray();
        } else if (!v.isEmpty()) {
            put(key, quote(QString::fromLatin1(v.toBase64())));
        }
    }

    // Ends the load. The line given is where the object starts, not the line of the offending
    // property.
    [[noreturn]] void fail(const QString &what) const
    {
        throw TemplateError(QStringLiteral("Report template \"%1\", line %2: %3")
                                .arg(m_source)
                                .arg(m_node.line)
                                .arg(what)
                                .toStdString());
    }

private:
    std::optional<QString> value(const char *key)
    {
        const QString k = QString::fromLatin1(key);
        // Marked even when the property is absent, which does no harm, as the destructor looks
        // only at properties that exist. If a key is repeated the first one counts, and the others
        // pass without a warning.
        m_used.insert(k);
        for (const auto &prop : m_node.props) {
            if (prop.key == k) {
                // Quotes are optional for all single values: a quoted number, name or colour is
                // unquoted here before its caller parses it.
                if (prop.value.startsWith(QLatin1Char('"')))
                    return unquote(prop.value, m_source, prop.line);
                return prop.value;
            }
        }
        return std::nullopt;
    }

    double toNumber(const char *key, const QString &raw) const
    {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a number: %2").arg(QLatin1String(key), raw));
        return d;
    }

    double inRange(const char *key, double d, double min, double max) const
    {
        if (!(d >= min && d <= max))  // false for nan too
            fail(QStringLiteral("\"%1\" is out of range: %2 (allowed %3 to %4)")
                     .arg(QLatin1String(key), QString::number(d), QString::number(min), QString::number(max)));
        return d;
    }

    void put(const char *key, const QString &raw) { m_node.props.append({QString::fromLatin1(key), raw, 0}); }

    void warn(const QString &what, int line) const
    {
        const QString text = QStringLiteral("Report template \"%1\", line %2: %3").arg(m_source).arg(line).arg(what);
        qWarning().noquote() << text;
        if (m_warnings)
            m_warnings->append(text);
    }

    Node &m_node;
    bool m_reading;
    QString m_source;
    QStringList *m_warnings;
    QSet<QString> m_used;
};

}  // namespace report::template_detail
