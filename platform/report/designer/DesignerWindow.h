#pragma once

// The end-user report designer: a modal window, maximised and centred, over
// one template file. A palette of every component kind, the band view, the
// property table and a tool bar (save, undo, redo, copy, paste, delete,
// bands, groups, page settings, preview, close). It saves to the file it
// opened; closing with unsaved changes asks whether to save them. Its own
// window settings live in Designer.ini in the application folder. There is
// no SQL editing: data comes only from the pipelines the dialog registered.

#include "platform/report/designer/DesignDocument.h"
#include "platform/report/designer/DesignerEntry.h"

#include <QDialog>

class QAction;
class QComboBox;
class QSplitter;
class QToolBar;

namespace report {
class Report;
}

namespace report::designer {

class BandView;
class PropertyEditor;

class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    // `report` may be null: then there is no preview. `preview` previews the
    // report as the window that opened the designer does (see openDesigner).
    DesignerWindow(DesignDocument &doc, Report *report, LayoutPreview preview = {}, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    DesignDocument &document() { return m_doc; }
    BandView *bandView() const { return m_view; }
    PropertyEditor *propertyEditor() const { return m_properties; }
    QComboBox *bodyChooser() const { return m_bodies; }
    QAction *action(const QString &objectName) const;

    // Saves; false (after the message) when the file cannot be written.
    bool save();

protected:
    void done(int result) override;

private:
    void buildToolBar(QToolBar *bar);
    QWidget *buildPalette();
    void refreshBodies();
    void updateActions();
    void loadSettings();
    void saveSettings() const;
    std::optional<BandRef> pasteTarget() const;

    DesignDocument &m_doc;
    Report *m_report;
    LayoutPreview m_preview;
    BandView *m_view;
    PropertyEditor *m_properties;
    QComboBox *m_bodies;
    QSplitter *m_splitter;
    QList<QAction *> m_actions;
};

}  // namespace report::designer
