#pragma once

// Template files: the text format of docs/report-templates.md. Saving writes
// every object in a fixed order and only the properties that differ from
// their defaults, so a saved file loads and saves back byte for byte.

#include "platform/report/Model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace report {

// The loader's error: names the file (and the line, for a broken file).
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a template; unknown properties are skipped with a logged warning and
// listed in `warnings`. Raises TemplateError for a missing, unreadable or
// broken file.
Layout loadTemplate(const QString &fileName, QStringList *warnings = nullptr);
Layout parseTemplate(const QByteArray &text, const QString &source, QStringList *warnings = nullptr);

QByteArray writeTemplate(const Layout &layout);
void saveTemplate(const Layout &layout, const QString &fileName);  // raises TemplateError

}  // namespace report
