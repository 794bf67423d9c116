// The designer's property table widget: one editor per property row.
#include "platform/report/designer/PropertyEditor.h"

#include "platform/core/Messages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace report::designer {

using Editor = PropertyRow::Editor;

// Starts from the template's font and copies over just the properties in which `chosen` differs
// from `shown`. If the template names a missing family A, shown as B, and the user only turns on
// bold, both shown and chosen say B, so A stays and bold is added. Properties that are not
// compared here keep the template's value.
QFont fontAfterDialog(const QFont &kept, const QFont &shown, const QFont &chosen)
{
    QFont font = kept;
    if (chosen.family() != shown.family())
        font.setFamily(chosen.family());
    if (chosen.pointSizeF() != shown.pointSizeF())
        font.setPointSizeF(chosen.pointSizeF());
    if (chosen.bold() != shown.bold())
        font.setBold(chosen.bold());
    if (chosen.italic() != shown.italic())
        font.setItalic(chosen.italic());
    if (chosen.underline() != shown.underline())
        font.setUnderline(chosen.underline());
    if (chosen.strikeOut() != shown.strikeOut())
        font.setStrikeOut(chosen.strikeOut());
    return font;
}

// The cells themselves are not editable or selectable; values are changed through the widgets
// placed in the second column. Both document signals lead to a rebuild, since a change alters the
// values and a new selection alters the rows.
PropertyEditor::PropertyEditor(DesignDocument &doc, QWidget *parent) : QTableWidget(0, 2, parent), m_doc(doc)
{
    setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(&m_doc, &DesignDocument::changed, this, &PropertyEditor::scheduleRefresh);
    connect(&m_doc, &DesignDocument::selectionChanged, this, &PropertyEditor::scheduleRefresh);
    refresh();
}

// Looks the row up in m_keys, which refresh fills in row order. An unknown key gives nullptr, as a
// row without a widget does. The pointer is good until the next rebuild, which replaces the
// editors.
QWidget *PropertyEditor::editorOf(const QString &key) const
{
    const qsizetype row = m_keys.indexOf(key);
    return row < 0 ? nullptr : cellWidget(int(row), 1);
}

// Rebuilt after the signal that asked for it has returned: the editor that
// sent a value must not be destroyed while it is still emitting.
void PropertyEditor::scheduleRefresh()
{
    // One edit may send several signals; those arriving before the timer fires share a single
    // rebuild.
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a request made during it is scheduled and not lost.
        m_refreshPending = false;
        refresh();
    });
}

void PropertyEditor::refresh()
{
    const QList<PropertyRow> rows = m_doc.properties();
    // Removes the cells but leaves the column headings set in the constructor.
    clearContents();
    setRowCount(int(rows.size()));
    m_keys.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const PropertyRow &row = rows[i];
        // Appended once per row, with or without an editor, so that an index in m_keys is the row
        // number editorOf needs.
        m_keys.append(row.key);
        setItem(i, 0, new QTableWidgetItem(row.label));
        if (QWidget *editor = makeEditor(row))
            setCellWidget(i, 1, editor);
        else
            setItem(i, 1, new QTableWidgetItem(row.value.toString()));
    }
}

void PropertyEditor::set(const QString &key, const QVariant &value)
{
    // runHandler gives false after a refusal. The editor still shows the refused input then, so
    // the table is read again from the document. The rebuild is scheduled, not run here, because
    // set is called from within the editor's own signal.
    if (!platform::runHandler([&] { m_doc.setProperty(key, value); }))
        scheduleRefresh();  // back to the value kept
}

QWidget *PropertyEditor::makeEditor(const PropertyRow &row)
{
    // The lambdas below outlive `row`, which belongs to a list local to refresh, so they capture
    // copies of what they need.
    const QString key = row.key;
    switch (row.editor) {
    case Editor::Text: {
        auto *edit = new QLineEdit(row.value.toString());
        // editingFinished also comes when the field merely loses the focus. isModified is false
        // for the text given at creation, so tabbing through the table sets nothing.
        connect(edit, &QLineEdit::editingFinished, this, [this, key, edit] {
            if (edit->isModified())
                set(key, edit->text());
        });
        return edit;
    }
    case Editor::Inches: {
        auto *spin = new QDoubleSpinBox;
        spin->setDecimals(3);
        spin->setRange(0, 100);
        spin->setSingleStep(0.01);
        spin->setValue(row.value.toDouble());
        // Compared with the value the row was built from, because leaving the field also ends
        // editing: 0.5 left at 0.5 sends nothing.
        connect(spin, &QDoubleSpinBox::editingFinished, this, [this, key, spin, old = row.value.toDouble()] {
            if (spin->value() != old)
                set(key, spin->value());
        });
        return spin;
    }
    case Editor::Flag: {
        auto *box = new QCheckBox;
        // Set before the signal is connected, so that building the row does not write the value
        // back to the document.
        box->setChecked(row.value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) { set(key, on); });
        return box;
    }
    case Editor::Choice: {
        auto *combo = new QComboBox;
        combo->addItems(row.choices);
        // Field names match in any letter case, as the pipelines look them up.
        combo->setCurrentIndex(combo->findText(row.value.toString(), Qt::MatchFixedString));
        // activated is sent for a choice by the user, and not when the index is set while the row
        // is built.
        connect(combo, &QComboBox::activated, this, [this, key, combo] { set(key, combo->currentText()); });
        return combo;
    }
    case Editor::Font: {
        const QFont font = row.value.value<QFont>();
        auto *button = new QPushButton(QStringLiteral("%1, %2").arg(font.family()).arg(font.pointSizeF()));
        connect(button, &QPushButton::clicked, this, [this, key, font] {
            // Opened on the family the text prints with: a family that is not
            // installed would open as the application's font, whose styles may
            // lack the label's; bold could then be neither turned off nor on.
            QFont opened = font;
            opened.setFamily(QFontInfo(font).family());
            QFontDialog dialog(opened, this);
            // What the dialog shows may still differ from the template's font.
            const QFont shown = dialog.currentFont();
            if (platform::Modal::exec(&dialog) == QDialog::Accepted)
                set(key, fontAfterDialog(font, shown, dialog.selectedFont()));
        });
        return button;
    }
    case Editor::Color: {
        const QColor color = row.value.value<QColor>();
        auto *button = new QPushButton(color.name());
        // The colour is captured as it was when the row was built; a new value reaches the button
        // through the rebuild that follows the change.
        connect(button, &QPushButton::clicked, this, [this, key, color] {
            QColorDialog dialog(color, this);
            if (platform::Modal::exec(&dialog) == QDialog::Accepted)
                set(key, dialog.selectedColor());
        });
        return button;
    }
    case Editor::Lines: {
        const QStringList lines = row.value.toStringList();
        auto *button = new QPushButton(lines.isEmpty() ? QStringLiteral("(none)") : lines.join(QStringLiteral("; ")));
        connect(button, &QPushButton::clicked, this, [this, key, lines, label = row.label] {
            QDialog dialog(this);
            dialog.setWindowTitle(label);
            // Created without a parent; adding it to the layout gives it to the dialog, which is
            // still alive when the text is read after exec.
            auto *text = new QPlainTextEdit(lines.join(u'\n'));
            auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
            auto *layout = new QVBoxLayout(&dialog);
            layout->addWidget(text);
            layout->addWidget(buttons);
            if (platform::Modal::exec(&dialog) == QDialog::Accepted)
                set(key, text->toPlainText().split(u'\n'));
        });
        return button;
    }
    case Editor::Picture: {
        const QByteArray data = row.value.toByteArray();
        auto *box = new QWidget;
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *load = new QPushButton(data.isEmpty() ? QStringLiteral("Load...")
                                                    : QStringLiteral("Load... (%1 bytes)").arg(data.size()));
        auto *clear = new QPushButton(QStringLiteral("Clear"));
        // Without picture data there is nothing to clear.
        clear->setEnabled(!data.isEmpty());
        layout->addWidget(load);
        layout->addWidget(clear);
        connect(load, &QPushButton::clicked, this, [this, key] {
            QFileDialog dialog(this, QStringLiteral("Load Picture"), QString(),
                               QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp)"));
            dialog.setFileMode(QFileDialog::ExistingFile);
            // Passes on the path of the file, not its contents, while Clear sends an empty byte
            // array. setProperty therefore receives two types of value under this key.
            if (platform::Modal::exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                set(key, dialog.selectedFiles().front());
        });
        connect(clear, &QPushButton::clicked, this, [this, key] { set(key, QByteArray()); });
        return box;
    }
    // With no widget, refresh shows the value as plain text in the cell.
    case Editor::ReadOnly: return nullptr;
    }
    return nullptr;
}

}  // namespace report::designer
