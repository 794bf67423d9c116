#pragma once

// The syntax of template files, below the meaning of their objects: a tree
// of objects ("kind name" lines) holding properties ("key = value" lines),
// nested by two-space indentation.

#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

namespace report::template_detail {

struct Property {
    QString key;
    QString value;  // raw: a quoted string keeps its quotes
    int line = 0;
};

struct Node {
    QString kind;
    QString name;
    QList<Property> props;
    std::vector<Node> children;
    int line = 0;

    Node &add(const QString &childKind, const QString &childName)
    {
        children.push_back(Node{childKind, childName, {}, {}, 0});
        return children.back();
    }
};

// The first line of every template file.
inline constexpr char kHeader[] = "report-template 1";
// The last line of every template file, written after everything else, so
// that a file cut short (a full disk, a copy broken off) is known as such.
inline constexpr char kEndMark[] = "end report-template";

enum class EndMark { Optional, Required };

// Raises TemplateError; with EndMark::Required a text whose last non-blank
// line is not the end mark is refused as incomplete.
Node parseNodes(const QByteArray &text, const QString &source, EndMark endMark = EndMark::Optional);
QByteArray writeNodes(const Node &root);

QString quote(const QString &text);
// Whether a name can stand unquoted (letters, digits, "_" and ".").
bool isBareName(const QString &name);
QString unquote(const QString &raw, const QString &source, int line);  // raises TemplateError

}  // namespace report::template_detail
