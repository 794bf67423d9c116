// The syntax of template files: the tree of objects and properties.

#include "platform/report/TemplateNodes.h"

#include "platform/report/TemplateFile.h"

#include <QRegularExpression>

namespace report::template_detail {

namespace {

// Reads template text into a tree of nodes and writes such a tree back as text. Reading checks the
// first line, then hangs each further line on the tree by its indentation, using a stack of the
// objects still open; the first error found is thrown as a TemplateError. Writing walks the tree
// depth first, two spaces per level, between the header and the end mark. Names pass through quote
// and unquote here, while property values stay raw in both directions.
[[noreturn]] void fail(const QString &source, int line, const QString &what)
{
    throw TemplateError(
        QStringLiteral("Report template \"%1\", line %2: %3").arg(source).arg(line).arg(what).toStdString());
}

void writeNode(const Node &node, int depth, QByteArray &out)
{
    const QByteArray indent(depth * 2, ' ');
    out += indent + node.kind.toUtf8();
    if (!node.name.isEmpty())
        out += ' ' + (isBareName(node.name) ? node.name : quote(node.name)).toUtf8();
    out += '\n';
    const QByteArray inner(depth * 2 + 2, ' ');
    // Values go out as they are, so a text must already have been through quote; a raw line break
    // in it would start a new line of the file.
    for (const Property &p : node.props)
        out += inner + p.key.toUtf8() + " = " + p.value.toUtf8() + '\n';
    for (const Node &child : node.children)
        writeNode(child, depth + 1, out);
}

// Looks from the end for the last line that is not blank and compares it with the mark exactly,
// apart from a carriage return. An indented mark does not count.
bool endsWithMark(const QStringList &lines)
{
    for (qsizetype n = lines.size() - 1; n >= 0; --n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            return line == QLatin1String(kEndMark);
    }
    return false;
}

}  // namespace

bool isBareName(const QString &name)
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return bare.match(name).hasMatch() && name != QLatin1String("true") && name != QLatin1String("false");
}

QString quote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Line breaks are escaped because the parser splits the file at every newline before it looks
    // at quotes. The text a"b becomes "a\"b".
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString unquote(const QString &raw, const QString &source, int line)
{
    // The size test catches a lone quote character, which both starts and ends with a quote.
    if (raw.size() < 2 || !raw.startsWith(QLatin1Char('"')) || !raw.endsWith(QLatin1Char('"')))
        fail(source, line, QStringLiteral("unterminated text: %1").arg(raw));
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 1; i < raw.size() - 1; ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('"'))
            fail(source, line, QStringLiteral("a quote inside a text must be written \\\""));
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // A backslash just before the closing quote has escaped it, so the text never ends: in
        // "a\" the backslash is at index 2 and the step reaches index 3, the last one.
        if (++i >= raw.size() - 1)
            fail(source, line, QStringLiteral("unterminated text: %1").arg(raw));
        switch (raw.at(i).unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '"': out += QLatin1Char('"'); break;
        case '\\': out += QLatin1Char('\\'); break;
        default: fail(source, line, QStringLiteral("unknown escape \\%1").arg(raw.at(i)));
        }
    }
    return out;
}

Node parseNodes(const QByteArray &bytes, const QString &source, EndMark endMark)
{
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(kHeader))
        fail(source, 1, QStringLiteral("not a report template (the first line must be \"%1\")")
                            .arg(QLatin1String(kHeader)));
    // Checked before the lines are parsed, so that a file cut off in mid-line is reported as
    // incomplete and not as a syntax error.
    if (endMark == EndMark::Required && !endsWithMark(lines))
        throw TemplateError(
            QStringLiteral("Report template \"%1\" is incomplete: it has no end mark.").arg(source).toStdString());

    Node root;
    bool ended = false;
    std::vector<Node *> stack;  // stack[d] = the open object at depth d
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const int lineNo = int(n + 1);
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString body = line.trimmed();
        if (body.isEmpty() || body.startsWith(QLatin1Char('#')))
            continue;
        if (ended)
            fail(source, lineNo, QStringLiteral("text after the end mark"));
        // Compares the untrimmed line: an indented mark would be read as an object of kind "end".
        // Blank lines and # lines may still follow the mark, as they are skipped above.
        if (line == QLatin1String(kEndMark)) {
            ended = true;
            continue;
        }
        qsizetype indent = 0;
        while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
            ++indent;
        // The index is in range, because a line with a non-empty body has a character after its
        // leading spaces.
        if (line.at(indent) == QLatin1Char('\t'))
            fail(source, lineNo, QStringLiteral("indent with spaces, not tabs"));
        if (indent % 2 != 0)
            fail(source, lineNo, QStringLiteral("the indentation must be a multiple of two spaces"));
        const size_t depth = size_t(indent / 2);

        const qsizetype eq = body.indexOf(QLatin1String(" = "));
        // The key must have no space, which tells a property from an object whose quoted name
        // holds " = ". With label "a = b" the part before the sign is label "a, so the line is an
        // object.
        const bool isProperty = eq > 0 && !body.left(eq).contains(QLatin1Char(' '));
        if (isProperty) {
            if (depth == 0 || depth > stack.size())
                fail(source, lineNo, QStringLiteral("a property outside any object"));
            // A property at depth d belongs to the object at depth d - 1; four spaces give depth 2
            // and so stack[1]. Shrinking the stack closes deeper objects, so a property may also
            // follow its object's children.
            stack.resize(depth);
            stack.back()->props.append({body.left(eq), body.mid(eq + 3).trimmed(), lineNo});
            continue;
        }

        const qsizetype space = body.indexOf(QLatin1Char(' '));
        const QString kind = space < 0 ? body : body.left(space);
        QString name = space < 0 ? QString() : body.mid(space + 1).trimmed();
        if (name.startsWith(QLatin1Char('"')))
            name = unquote(name, source, lineNo);
        if (depth == 0) {
            // Once the root is pushed the stack never empties again, so a second unindented object
            // fails here.
            if (!stack.empty() || kind != QLatin1String("report"))
                fail(source, lineNo, QStringLiteral("a template holds one \"report\" object"));
            root = Node{kind, name, {}, {}, lineNo};
            stack.push_back(&root);
            continue;
        }
        if (depth > stack.size())
            fail(source, lineNo, QStringLiteral("indented too deep"));
        // Must come before add: growing the children vector may move the earlier siblings and
        // their subtrees, and this drops the pointers to them. The ancestors left on the stack do
        // not move.
        stack.resize(depth);
        Node &child = stack.back()->add(kind, name);
        child.line = lineNo;
        stack.push_back(&child);
    }
    if (stack.empty())
        fail(source, int(lines.size()), QStringLiteral("no \"report\" object"));
    return root;
}

QByteArray writeNodes(const Node &root)
{
    QByteArray out = QByteArray(kHeader) + '\n';
    writeNode(root, 0, out);
    return out + kEndMark + '\n';
}

}  // namespace report::template_detail
