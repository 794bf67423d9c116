#pragma once

// The designer's property table: one row per property of the selection (or
// the current band, or the report and its page settings), each with the
// editor its kind asks for. A value is set when its editor is left or
// chosen; a refused value shows its message and the table shows the value
// kept.

#include "platform/report/designer/DesignDocument.h"

#include <QTableWidget>

namespace report::designer {

// The font the font dialog leaves: `kept` (the template's) with each
// property the user changed from `shown` (what the dialog opened with) to
// `chosen`. A family that is not installed opens as the one it prints with;
// that is not a change the user asked for.
QFont fontAfterDialog(const QFont &kept, const QFont &shown, const QFont &chosen);

class PropertyEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit PropertyEditor(DesignDocument &doc, QWidget *parent = nullptr);

    // The editor widget of a property, nullptr for a read-only one.
    QWidget *editorOf(const QString &key) const;

private:
    void scheduleRefresh();
    void refresh();
    QWidget *makeEditor(const PropertyRow &row);
    void set(const QString &key, const QVariant &value);

    DesignDocument &m_doc;
    bool m_refreshPending = false;
    QStringList m_keys;
};

}  // namespace report::designer
