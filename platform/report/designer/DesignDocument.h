#pragma once

// The template being designed: every edit of the designer (bands, groups,
// components, properties, page settings), its selection, clipboard and undo
// history. The designer's widgets only call this class, so tests drive it
// without them.
//
// Each edit records the template text before and after it; undo and redo
// load those texts back. Components are therefore addressed by name (the
// designer keeps names unique) and bands by BandRef, never by pointers kept
// across edits.

#include "platform/report/Model.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUndoStack>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace report {
class Pipeline;
}

namespace report::designer {

// A band of the main report (subreport empty) or of a subreport's body.
struct BandRef {
    QString subreport;
    BandKind kind = BandKind::Detail;
    int group = -1;  // for group headers and footers: the group's index

    bool operator==(const BandRef &other) const = default;
};

// One row of the property editor.
struct PropertyRow {
    // Lines: one item per line (QStringList); Picture: image bytes (QByteArray).
    enum class Editor { Text, Inches, Flag, Choice, Font, Color, Lines, Picture, ReadOnly };
    QString key;
    QString label;
    Editor editor = Editor::Text;
    QVariant value;       // QString, double (inches), bool, QFont, QColor, QStringList, QByteArray
    QStringList choices;  // for Choice
};

class DesignDocument : public QObject {
    Q_OBJECT
public:
    // Loads the template file; raises TemplateError when it cannot be read.
    // `pipelines` are the ones the report dialog registered.
    explicit DesignDocument(const QString &fileName, QList<Pipeline *> pipelines = {}, QObject *parent = nullptr);
    ~DesignDocument() override;

    const QString &fileName() const { return m_fileName; }
    // What the loader skipped (unknown properties of a newer file); saving drops them.
    const QStringList &loadWarnings() const { return m_loadWarnings; }
    const Layout &layout() const { return *m_layout; }
    QUndoStack &undoStack() { return m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    // Writes the template file it came from; raises TemplateError.
    void save();

    // --- bodies and bands -----------------------------------------------
    QStringList subreports() const;  // names, in template order
    Body *body(const QString &subreport) const;  // nullptr for an unknown subreport
    QList<BandRef> bands(const QString &subreport) const;  // in print order
    Band *band(const BandRef &ref) const;
    QString bandCaption(const BandRef &ref) const;
    Mils pageWidth() const;  // the printable width of a band
    // Band kinds that may be added to the body now (title, header, detail,
    // summary, footer that it lacks; header and footer on the main report only).
    QList<BandKind> missingBands(const QString &subreport) const;

    void addBand(const QString &subreport, BandKind kind);
    void removeBand(const BandRef &ref);  // its components go with it
    void setBandHeight(const BandRef &ref, Mils height);
    // A group with a header and a footer, innermost; returns its name.
    QString addGroup(const QString &subreport, const QString &field);
    void removeGroup(const QString &subreport, int index);

    // --- components -------------------------------------------------------
    Component *component(const QString &name) const;
    std::optional<BandRef> bandOf(const QString &name) const;
    // Adds a component of `kind` with a fresh name at `pos` (mils in the
    // band); it becomes the selection. Returns its name.
    QString addComponent(ComponentKind kind, const BandRef &ref, QPoint pos);

    QStringList selection() const { return m_selection; }
    void select(const QStringList &names);  // unknown names are dropped
    // The band whose properties show when no component is selected; none
    // means the report's own properties and page settings.
    std::optional<BandRef> currentBand() const { return m_currentBand; }
    void setCurrentBand(std::optional<BandRef> ref);

    // Moves or resizes every selected component by a step in mils; a
    // component never goes left of or above its band, and keeps at least
    // kMinSize. Repeated keyboard
    // steps on one selection merge into one undo step.
    void moveSelection(int dx, int dy, bool merge = false);
    void resizeSelection(int dw, int dh, bool merge = false);
    // Moves every selected component into the band `target` of the same
    // body, shifted by a step in mils (kept inside the band's left and top
    // edges); one undo step. `target` becomes the current band.
    void moveSelectionToBand(const BandRef &target, int dx, int dy);
    void deleteSelection();
    void copySelection();
    bool canPaste() const { return !m_clipboard.isEmpty(); }
    // Pastes into `ref`, a little below and right of the originals; names
    // taken already get fresh ones. The pasted components become the selection.
    void paste(const BandRef &ref);

    // --- properties -------------------------------------------------------
    // Of the selection (its first component), else the current band (and
    // its group), else the report and its page settings.
    QList<PropertyRow> properties() const;
    // Sets one property on every selected component (or the band or report);
    // raises std::runtime_error with a message for a value it refuses.
    void setProperty(const QString &key, const QVariant &value);
    QStringList pipelineNames() const;
    QStringList fieldNames(const QString &pipeline) const;

    static constexpr Mils kMinSize = 10;

signals:
    // The layout changed (or was reloaded by undo): views rebuild.
    void changed();
    void selectionChanged();

private:
    friend class SnapshotCommand;
    // Runs `edit` on the layout and records it as one undo step named `text`
    // (nothing is recorded when the layout did not change). An edit that
    // throws is rolled back whole and records nothing. A non-zero mergeId
    // merges with the previous step of the same id and key.
    void edit(const QString &text, const std::function<void(Layout &)> &edit, int mergeId = -1, const QString &mergeKey = {});
    void restore(const QByteArray &text);
    QString freshName(const QString &base, const QSet<QString> &taken = {}) const;
    Component *selected(int index = 0) const;
    QList<Component *> selectedComponents() const;
    QString effectivePipeline(const Component &c) const;
    QStringList groupNames(const Component &c) const;  // of the body holding it
    void setComponentProperty(Component &c, const QString &key, const QVariant &value);
    void kindProperties(Component &c, QList<PropertyRow> &rows) const;
    // Sets a property only some kinds have; false when `c` has no such key.
    bool setKindProperty(Component &c, const QString &key, const QVariant &value);
    void setBandProperty(const BandRef &ref, const QString &key, const QVariant &value, Layout &layout);
    void setReportProperty(const QString &key, const QVariant &value, Layout &layout);
    void checkNewName(const QString &name) const;

    QString m_fileName;
    QStringList m_loadWarnings;
    std::unique_ptr<Layout> m_layout;
    QList<Pipeline *> m_pipelines;
    QUndoStack m_undo;
    QStringList m_selection;
    std::optional<BandRef> m_currentBand;
    QByteArray m_clipboard;  // a template holding the copied components in its detail band
};

}  // namespace report::designer
