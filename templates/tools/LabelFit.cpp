// Label widths of report templates against their boxes, in the engine's own metrics.

#include "templates/tools/LabelFit.h"

#include "platform/report/TemplateFile.h"
#include "platform/report/TextMeasure.h"

#include <QDirIterator>
#include <QFileInfo>

namespace templates {

namespace {

QString inches(report::Mils mils)
{
    return QString::number(report::milsToInches(mils), 'f', 3);
}

}  // namespace

QStringList labelOverflows(const report::Layout &layout)
{
    QStringList out;
    for (const report::Component *c : layout.allComponents()) {
        if (c->kind() != report::ComponentKind::Label)
            continue;
        const QString &caption = static_cast<const report::Label *>(c)->caption;
        if (caption.isEmpty())
            continue;
        // A wrapped label has its width fixed and grows downwards, so only its height can
        // overflow. The continue below is needed because the width check would measure the whole
        // caption as a single line and report labels that wrap well inside their box.
        if (c->wordWrap) {
            const report::Mils needed = report::textHeight(c->font, caption, c->width, true);
            if (needed > c->height)
                out << QStringLiteral("%1 \"%2\" needs %3 in high, box %4 in")
                           .arg(c->name, caption, inches(needed), inches(c->height));
            continue;
        }
        const report::Mils needed = report::textWidth(c->font, caption);
        if (needed > c->width)
            out << QStringLiteral("%1 \"%2\" needs %3 in, box %4 in")
                       .arg(c->name, caption, inches(needed), inches(c->width));
    }
    return out;
}

QStringList labelOverflowsIn(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        // Anything that is not a folder, a missing path included, goes on to the load whatever its
        // extension, so a mistyped name ends as a line of output instead of vanishing.
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        QDirIterator it(path, {QStringLiteral("*.rtm")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    // QDirIterator promises no order, so sorting keeps the output the same between runs.
    // Duplicates stay: a file named and also found under a named folder is measured twice.
    files.sort();
    QStringList out;
    for (const QString &file : files) {
        // The try is inside the loop so that one bad template costs one line and the rest are
        // still measured.
        try {
            for (const QString &line : labelOverflows(report::loadTemplate(file)))
                out << file + QStringLiteral(": ") + line;
        } catch (const report::TemplateError &e) {
            out << file + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return out;
}

}  // namespace templates
