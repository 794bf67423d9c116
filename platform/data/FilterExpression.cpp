// Client-side filter texts parsed into a tree and evaluated per row.

#include "platform/data/FilterExpression.h"

#include "platform/data/Dataset.h"
#include "platform/data/FilterValues.h"

#include <vector>

namespace data {

using namespace filter;

// Turns a filter text into a tree of nodes and tests dataset rows against it. The parser reads one
// token ahead and descends from "or" through "and" and "not" to single comparisons, resolving
// field names to indexes and constants to prepared values as it goes, so that evaluation does no
// text parsing of the filter. A problem in the text throws DatabaseError and leaves no expression
// behind. Afterwards matches() walks the tree from the root, reading cells by storage row and
// field index; the comparison rules come from the filter namespace.
struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, CompareFields, InSet, IsNull, Constant } kind;
    std::vector<std::unique_ptr<Node>> children;
    int field = -1;
    int field2 = -1;
    Op op = Op::Eq;
    // The type needs its qualifier here because the enumerator Constant of Kind hides it inside
    // Node.
    filter::Constant constant;
    EqualitySet set;
    // Turns the result round for two kinds: InSet built from "<>", and IsNull built from "is not
    // null".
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
    // Zero-based offset of the token's first character; fail() adds 1 for the message.
    int pos = 0;
};

// Deeper nesting is refused rather than risking the stack.
constexpr int kMaxNesting = 1000;

// Recursive descent with a single token of lookahead: m_tok is the next token not yet consumed,
// and each parse method leaves it on the first token after its own part. The text and the dataset
// are held by reference, so both must outlive the parser.
class Parser {
public:
    // The first advance() loads m_tok before parsing starts; the parse methods look at it straight
    // away.
    Parser(const QString &text, const Dataset &ds) : m_text(text), m_ds(ds) { advance(); }

    std::unique_ptr<FilterExpression::Node> parseAll()
    {
        auto node = parseOr();
        // Parsing stops at the first token that cannot continue the expression, so "A = 1 B" would
        // otherwise pass with its tail ignored.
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
        // Resetting to a default token makes End the answer once only blanks remain.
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
                    // A doubled quote stands for one quote inside the text: 'O''Brien' yields
                    // O'Brien. The check for a following quote must come before the closing case,
                    // or the text would end at the O.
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
            // Delimited names skip the keyword test below, so [and] or a name with blanks can be
            // used as a field. The name ends at the first closing character; there is no escape
            // for it.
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
            // The scan takes digits and points without counting them: "1.2.3" becomes one token,
            // which parseOperand() then rejects as not a number.
            while (m_i < n && (m_text.at(m_i).isDigit() || m_text.at(m_i) == QLatin1Char('.')))
                ++m_i;
            m_tok.type = Token::Number;
            m_tok.text = m_text.mid(start, m_i - start);
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            const QChar d = m_i + 1 < n ? m_text.at(m_i + 1) : QChar();
            m_tok.type = Token::Oper;
            // Two-character operators are tried first; otherwise "<=" would be read as "<" and
            // leave a stray "=" as the next token.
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
            // Keywords match in any letter case, while the token's text keeps its spelling for
            // field lookup and messages.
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
        // When merging leaves one child, the "or" wrapper is dropped: "F = 1 or F = 2" returns
        // just the set node for F.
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

    // Binds tighter than "or": "A = 1 or B = 2 and C = 3" groups as A = 1 or (B = 2 and C = 3). A
    // lone term is returned without a wrapper node.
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
        // Counting the run instead of recursing keeps "not not not ..." from using stack, and
        // pairs cancel: three become a single Not node, two become none.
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
            // Each open parenthesis recurses through parseOr() again, so the limit bounds the
            // stack. The count drops when one closes, so groups side by side do not add up.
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

    // Either a field, with an index of 0 or more, or a constant when the index stays -1.
    struct Operand {
        int field = -1;
        filter::Constant constant;
    };

    Operand parseOperand()
    {
        Operand o;
        switch (m_tok.type) {
        case Token::Name: {
            const Field *f = m_ds.findField(m_tok.text);
            // A field without an index is refused like an unknown one, since evaluation reads
            // cells by that index.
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
            // fail() does not return, so this case cannot run into the default.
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
            // Only a field can be tested: "'x' is null" is refused here.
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
        // Two constants, as in "1 = 1", are refused.
        if (left.field < 0 && right.field < 0)
            fail(QStringLiteral("a comparison needs a field"));
        Operand field = left, value = right;
        if (left.field < 0) {
            // The node keeps the field on the left, so the operator is mirrored along with the
            // swap: "5 < F" becomes "F > 5".
            std::swap(field, value);
            op = flipped(op);
        }
        // Equality and its negation go through a set so that "or" terms can share one; the
        // ordering operators compare against the single constant.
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
            // Negated sets stay apart: "F <> 1 or F <> 2" passes for every value, while one
            // negated set of 1 and 2 would reject both.
            if (child->kind == Node::InSet && !child->negate) {
                if (Node *existing = setOfField.value(child->field)) {
                    existing->set.add(child->constant);
                    continue;
                }
                // The stored pointer stays good after the move below, because moving a unique_ptr
                // does not move the node it owns.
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
        // Children run in text order and stop at the first that decides the result.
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
        // The comparison works as an exclusive or. For "F <> 5", a row holding 5 gives true !=
        // true and fails; a null row gives false != true and passes, unlike in SQL.
        return set.contains(ds.valueAt(row, field)) != negate;
    case Compare:
        // Null ranks below non-empty constants, so "F < 5" passes for a null row.
        return holds(op, compareToConstant(ds.valueAt(row, field), constant));
    case CompareFields:
        return holds(op, compareFields(ds.valueAt(row, field), ds.valueAt(row, field2)));
    case IsNull: {
        const QVariant v = ds.valueAt(row, field);
        // An empty text counts as null here, in line with the comparison functions.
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
    // The constructor is private, which std::make_unique could not reach. If the parser throws,
    // this pointer releases the half-built expression.
    std::unique_ptr<FilterExpression> expr(new FilterExpression);
    Parser parser(text, fields);
    // The tree holds field indexes, not names, so it fits only datasets whose fields have the same
    // positions as in `fields`.
    expr->m_root = parser.parseAll();
    return expr;
}

// Defined here, where Node is complete, because destroying the unique_ptr to it needs the full
// type.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const Dataset &dataset, int row) const { return m_root->eval(dataset, row); }

}  // namespace data
