#include "platform/data/FilterExpression.h"

#include "platform/data/Dataset.h"

#include <QDate>
#include <QSet>
#include <cmath>
#include <vector>

namespace data {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

Op flipped(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Gt: return Op::Lt;
    case Op::Le: return Op::Ge;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

bool holds(Op op, int cmp)
{
    switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Gt: return cmp > 0;
    case Op::Le: return cmp <= 0;
    case Op::Ge: return cmp >= 0;
    }
    return false;
}

bool isNumber(int type)
{
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
           || type == QMetaType::Short || type == QMetaType::UInt || type == QMetaType::ULongLong
           || type == QMetaType::Float;
}

bool isDate(int type) { return type == QMetaType::QDate || type == QMetaType::QDateTime; }

QDateTime asDateTime(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
}

QString numberKey(double d)
{
    if (std::floor(d) == d && std::abs(d) < 9e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// A constant of the text, prepared in every form a field value may need.
struct Constant {
    bool isNull = false;       // the word null
    bool isNumberLiteral = false;
    QString text;              // as written (numbers: their text)
    bool hasNumber = false;
    double number = 0;
    bool hasDate = false;
    QDateTime date;

    bool isEmpty() const { return isNull || (!isNumberLiteral && text.isEmpty()); }
};

Constant textConstant(const QString &text)
{
    Constant c;
    c.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return c;
    // Only texts that can be numbers or dates pay for the conversions.
    const QChar first = t.at(0);
    if (!first.isDigit() && first != QLatin1Char('-') && first != QLatin1Char('+') && first != QLatin1Char('.'))
        return c;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) {
        c.hasNumber = true;
        c.number = d;
        return c;
    }
    if (!t.contains(QLatin1Char('/')))
        return c;
    for (const char *format : {"d/M/yyyy", "d/M/yyyy h:mm:ss", "d/M/yyyy h:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            c.hasDate = true;
            c.date = dt;
            break;
        }
    }
    return c;
}

// Equality: a null value equals '' and null; numbers and dates by value;
// texts exactly. One set serves a single "=" and a run of "or"ed "=" terms
// on one field, so both always agree.
struct EqualitySet {
    bool matchesEmpty = false;
    QSet<QString> texts;
    QSet<QString> numbers;        // from number literals and numeric texts
    QSet<QString> numberLiterals; // from number literals only
    QSet<qint64> dates;           // msecs since epoch

    void add(const Constant &c)
    {
        if (c.isEmpty()) {
            matchesEmpty = true;
            if (c.isNull)
                return;
        }
        if (c.isNumberLiteral) {
            numbers.insert(numberKey(c.number));
            numberLiterals.insert(numberKey(c.number));
            return;
        }
        texts.insert(c.text);
        if (c.hasNumber)
            numbers.insert(numberKey(c.number));
        if (c.hasDate)
            dates.insert(c.date.toMSecsSinceEpoch());
    }

    bool contains(const QVariant &v) const
    {
        if (v.isNull())
            return matchesEmpty;
        const int t = v.typeId();
        if (isNumber(t))
            return numbers.contains(numberKey(v.toDouble()));
        if (isDate(t))
            return dates.contains(asDateTime(v).toMSecsSinceEpoch());
        const QString s = v.toString();
        if (s.isEmpty() && matchesEmpty)
            return true;
        if (texts.contains(s))
            return true;
        if (!numberLiterals.isEmpty()) {
            bool ok = false;
            const double d = s.trimmed().toDouble(&ok);
            return ok && numberLiterals.contains(numberKey(d));
        }
        return false;
    }
};

// Order: null below everything (equal to '' and null); numbers and dates by
// value when the constant has that form, otherwise by text.
int compareToConstant(const QVariant &v, const Constant &c)
{
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        return c.isEmpty() ? 0 : -1;
    if (c.isNull)
        return 1;
    const int t = v.typeId();
    if (isNumber(t) && c.hasNumber) {
        const double d = v.toDouble();
        return d < c.number ? -1 : (d > c.number ? 1 : 0);
    }
    if (isDate(t) && c.hasDate) {
        const QDateTime d = asDateTime(v);
        return d < c.date ? -1 : (d > c.date ? 1 : 0);
    }
    if (t == QMetaType::QString && c.isNumberLiteral) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d < c.number ? -1 : (d > c.number ? 1 : 0);
    }
    const int cmp = variantToString(v).compare(c.text);
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

int compareFields(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bn = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (an || bn)
        return int(!an) - int(!bn);
    if (isNumber(a.typeId()) && isNumber(b.typeId())) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a.typeId()) && isDate(b.typeId())) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int cmp = variantToString(a).compare(variantToString(b));
    return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

}  // namespace

struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, CompareFields, InSet, IsNull, Constant } kind;
    std::vector<std::unique_ptr<Node>> children;
    int field = -1;
    int field2 = -1;
    Op op = Op::Eq;
    data::Constant constant;
    EqualitySet set;
    bool negate = false;
    bool value = false;

    explicit Node(Kind k) : kind(k) {}

    bool eval(const Dataset &ds, int row) const;
};

namespace {

struct Token {
    enum Type { End, Name, Text, Number, LParen, RParen, Oper, And, Or, Not, Is, Null } type = End;
    QString text;
    Op op = Op::Eq;
    int pos = 0;
};

// Deeper nesting is refused rather than risking the stack.
constexpr int kMaxNesting = 1000;

class Parser {
public:
    Parser(const QString &text, const Dataset &ds) : m_text(text), m_ds(ds) { advance(); }

    std::unique_ptr<FilterExpression::Node> parseAll()
    {
        auto node = parseOr();
        if (m_tok.type != Token::End)
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        return node;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;
    using Node = FilterExpression::Node;

    [[noreturn]] void fail(const QString &problem) const
    {
        throw DatabaseError(QStringLiteral("Filter %1: %2 at position %3.")
                                .arg(m_text, problem)
                                .arg(m_tok.pos + 1)
                                .toStdString());
    }

    void advance()
    {
        const qsizetype n = m_text.size();
        while (m_i < n && m_text.at(m_i).isSpace())
            ++m_i;
        m_tok = Token();
        m_tok.pos = int(m_i);
        if (m_i >= n)
            return;
        const QChar c = m_text.at(m_i);
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.type = c == QLatin1Char('(') ? Token::LParen : Token::RParen;
            m_tok.text = c;
            ++m_i;
        } else if (c == QLatin1Char('\'')) {
            QString s;
            ++m_i;
            for (;;) {
                if (m_i >= n)
                    fail(QStringLiteral("unterminated quoted text"));
                if (m_text.at(m_i) == QLatin1Char('\'')) {
                    if (m_i + 1 < n && m_text.at(m_i + 1) == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_text.at(m_i++);
            }
            m_tok.type = Token::Text;
            m_tok.text = s;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const qsizetype end = m_text.indexOf(close, m_i + 1);
            if (end < 0)
                fail(QStringLiteral("unterminated field name"));
            m_tok.type = Token::Name;
            m_tok.text = m_text.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_i + 1 < n
                                   && (m_text.at(m_i + 1).isDigit() || m_text.at(m_i + 1) == QLatin1Char('.')))) {
            const qsizetype start = m_i++;
            while (m_i < n && (m_text.at(m_i).isDigit() || m_text.at(m_i) == QLatin1Char('.')))
                ++m_i;
            m_tok.type = Token::Number;
            m_tok.text = m_text.mid(start, m_i - start);
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            const QChar d = m_i + 1 < n ? m_text.at(m_i + 1) : QChar();
            m_tok.type = Token::Oper;
            if (c == QLatin1Char('<') && d == QLatin1Char('>')) {
                m_tok.op = Op::Ne;
                m_i += 2;
            } else if (c == QLatin1Char('<') && d == QLatin1Char('=')) {
                m_tok.op = Op::Le;
                m_i += 2;
            } else if (c == QLatin1Char('>') && d == QLatin1Char('=')) {
                m_tok.op = Op::Ge;
                m_i += 2;
            } else {
                m_tok.op = c == QLatin1Char('=') ? Op::Eq : (c == QLatin1Char('<') ? Op::Lt : Op::Gt);
                ++m_i;
            }
            m_tok.text = m_text.mid(m_tok.pos, m_i - m_tok.pos);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_i++;
            while (m_i < n && (m_text.at(m_i).isLetterOrNumber() || m_text.at(m_i) == QLatin1Char('_')
                               || m_text.at(m_i) == QLatin1Char('$')))
                ++m_i;
            m_tok.text = m_text.mid(start, m_i - start);
            const QString word = m_tok.text.toLower();
            m_tok.type = word == QLatin1String("and")   ? Token::And
                         : word == QLatin1String("or")  ? Token::Or
                         : word == QLatin1String("not") ? Token::Not
                         : word == QLatin1String("is")  ? Token::Is
                         : word == QLatin1String("null") ? Token::Null
                                                          : Token::Name;
        } else {
            fail(QStringLiteral("unexpected '%1'").arg(c));
        }
    }

    // A run of "or" terms is one node, so a thousand terms nest no deeper
    // than one; "F = a or F = b ..." on one field becomes one set lookup.
    NodePtr parseOr()
    {
        auto first = parseAnd();
        if (m_tok.type != Token::Or)
            return first;
        auto node = std::make_unique<Node>(Node::Or);
        adopt(*node, std::move(first));
        while (m_tok.type == Token::Or) {
            advance();
            adopt(*node, parseAnd());
        }
        mergeEqualities(*node);
        return node->children.size() == 1 ? std::move(node->children.front()) : std::move(node);
    }

    // "(a or b) or c" is "a or b or c": a parenthesised run of the same
    // operator joins its parent, so generated texts stay flat.
    static void adopt(Node &parent, NodePtr child)
    {
        if (child->kind == parent.kind) {
            for (auto &grandchild : child->children)
                parent.children.push_back(std::move(grandchild));
        } else {
            parent.children.push_back(std::move(child));
        }
    }

    NodePtr parseAnd()
    {
        auto first = parseNot();
        if (m_tok.type != Token::And)
            return first;
        auto node = std::make_unique<Node>(Node::And);
        adopt(*node, std::move(first));
        while (m_tok.type == Token::And) {
            advance();
            adopt(*node, parseNot());
        }
        return node;
    }

    NodePtr parseNot()
    {
        int nots = 0;
        while (m_tok.type == Token::Not) {
            ++nots;
            advance();
        }
        auto node = parsePrimary();
        if (nots % 2 == 0)
            return node;
        auto n = std::make_unique<Node>(Node::Not);
        n->children.push_back(std::move(node));
        return n;
    }

    NodePtr parsePrimary()
    {
        if (m_tok.type == Token::LParen) {
            if (++m_depth > kMaxNesting)
                fail(QStringLiteral("parentheses nested too deeply"));
            advance();
            auto node = parseOr();
            if (m_tok.type != Token::RParen)
                fail(QStringLiteral("')' expected"));
            advance();
            --m_depth;
            return node;
        }
        return parseComparison();
    }

    struct Operand {
        int field = -1;
        data::Constant constant;
    };

    Operand parseOperand()
    {
        Operand o;
        switch (m_tok.type) {
        case Token::Name: {
            const Field *f = m_ds.findField(m_tok.text);
            if (!f || f->index() < 0)
                fail(QStringLiteral("field '%1' not found").arg(m_tok.text));
            o.field = f->index();
            break;
        }
        case Token::Text:
            o.constant = textConstant(m_tok.text);
            break;
        case Token::Number: {
            bool ok = false;
            o.constant.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("'%1' is not a number").arg(m_tok.text));
            o.constant.isNumberLiteral = o.constant.hasNumber = true;
            o.constant.text = m_tok.text;
            break;
        }
        case Token::Null:
            o.constant.isNull = true;
            break;
        case Token::End:
            fail(QStringLiteral("a field name or value is missing"));
        default:
            fail(QStringLiteral("unexpected '%1'").arg(m_tok.text));
        }
        advance();
        return o;
    }

    NodePtr parseComparison()
    {
        const Operand left = parseOperand();
        if (m_tok.type == Token::Is) {
            if (left.field < 0)
                fail(QStringLiteral("'is null' needs a field"));
            advance();
            auto node = std::make_unique<Node>(Node::IsNull);
            node->field = left.field;
            if (m_tok.type == Token::Not) {
                node->negate = true;
                advance();
            }
            if (m_tok.type != Token::Null)
                fail(QStringLiteral("'null' expected"));
            advance();
            return node;
        }
        if (m_tok.type != Token::Oper)
            fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=) expected"));
        Op op = m_tok.op;
        advance();
        Operand right = parseOperand();
        if (left.field >= 0 && right.field >= 0) {
            auto node = std::make_unique<Node>(Node::CompareFields);
            node->field = left.field;
            node->field2 = right.field;
            node->op = op;
            return node;
        }
        if (left.field < 0 && right.field < 0)
            fail(QStringLiteral("a comparison needs a field"));
        Operand field = left, value = right;
        if (left.field < 0) {
            std::swap(field, value);
            op = flipped(op);
        }
        auto node = std::make_unique<Node>(op == Op::Eq || op == Op::Ne ? Node::InSet : Node::Compare);
        node->field = field.field;
        node->op = op;
        node->negate = op == Op::Ne;
        node->constant = value.constant;
        if (node->kind == Node::InSet)
            node->set.add(value.constant);
        return node;
    }

    // Folds the "field = value" terms of an "or" on the same field into one set.
    static void mergeEqualities(Node &orNode)
    {
        std::vector<std::unique_ptr<Node>> kept;
        QHash<int, Node *> setOfField;
        for (auto &child : orNode.children) {
            if (child->kind == Node::InSet && !child->negate) {
                if (Node *existing = setOfField.value(child->field)) {
                    existing->set.add(child->constant);
                    continue;
                }
                setOfField.insert(child->field, child.get());
            }
            kept.push_back(std::move(child));
        }
        orNode.children = std::move(kept);
    }

    const QString &m_text;
    const Dataset &m_ds;
    qsizetype m_i = 0;
    Token m_tok;
    int m_depth = 0;
};

}  // namespace

bool FilterExpression::Node::eval(const Dataset &ds, int row) const
{
    switch (kind) {
    case Or:
        for (const auto &c : children)
            if (c->eval(ds, row))
                return true;
        return false;
    case And:
        for (const auto &c : children)
            if (!c->eval(ds, row))
                return false;
        return true;
    case Not:
        return !children.front()->eval(ds, row);
    case InSet:
        return set.contains(ds.valueAt(row, field)) != negate;
    case Compare:
        return holds(op, compareToConstant(ds.valueAt(row, field), constant));
    case CompareFields:
        return holds(op, compareFields(ds.valueAt(row, field), ds.valueAt(row, field2)));
    case IsNull: {
        const QVariant v = ds.valueAt(row, field);
        const bool isNull = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
        return isNull != negate;
    }
    case Constant:
        return value;
    }
    return false;
}

std::unique_ptr<FilterExpression> FilterExpression::parse(const QString &text, const Dataset &fields)
{
    std::unique_ptr<FilterExpression> expr(new FilterExpression);
    Parser parser(text, fields);
    expr->m_root = parser.parseAll();
    return expr;
}

FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const Dataset &dataset, int row) const { return m_root->eval(dataset, row); }

}  // namespace data
