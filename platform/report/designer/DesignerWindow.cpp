// The report designer window: palette, band view, property table and tool bar.

#include "platform/report/designer/DesignerWindow.h"

#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/report/designer/BandView.h"
#include "platform/report/designer/ComponentKinds.h"
#include "platform/report/designer/DesignerEntry.h"
#include "platform/report/designer/PropertyEditor.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report::designer {

namespace {

// Builds the modal designer around one shared document and keeps its controls in step with it.
// Tool bar actions, palette buttons and the band view change the document or the view's state; the
// document's changed and selectionChanged signals then come back to refreshBodies and
// updateActions, which set the body list and enable the actions. The constructor's order matters:
// view and body list first, then tool bar and palette, which use them, and stored settings last.
// Closing passes through done, which asks about unsaved changes before it stores the window
// settings.
const QString kSection = QStringLiteral("Designer");

}  // namespace

// Holds the document by reference and the report by pointer, so both must outlive the window. The
// child widgets have the window as their parent and go with it.
DesignerWindow::DesignerWindow(DesignDocument &doc, Report *report, LayoutPreview preview, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_report(report), m_preview(std::move(preview))
{
    setObjectName(designerName(doc.layout().name));
    setWindowTitle(QStringLiteral("Report Designer - %1").arg(doc.fileName()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    m_view = new BandView(m_doc, this);
    m_view->setObjectName(QStringLiteral("bandView"));
    m_properties = new PropertyEditor(m_doc, this);
    m_properties->setObjectName(QStringLiteral("propertyEditor"));
    m_bodies = new QComboBox(this);
    m_bodies->setObjectName(QStringLiteral("cboBody"));

    auto *bar = new QToolBar(this);
    buildToolBar(bar);

    m_splitter = new QSplitter(this);
    m_splitter->addWidget(buildPalette());
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_properties);
    // Index 1 is the band view: extra width goes to it, while palette and property table keep
    // theirs.
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_splitter, 1);

    // activated comes from a choice by the user, not from setCurrentIndex, so refilling the list
    // in refreshBodies does not switch the view. Empty item data stands for the report's own body.
    connect(m_bodies, &QComboBox::activated, this, [this] { m_view->setBody(m_bodies->currentData().toString()); });
    // A change, an undo included, may add or remove a subreport, so the body list is refilled
    // before the actions are judged.
    connect(&m_doc, &DesignDocument::changed, this, [this] {
        refreshBodies();
        updateActions();
    });
    connect(&m_doc, &DesignDocument::selectionChanged, this, &DesignerWindow::updateActions);
    refreshBodies();
    updateActions();
    loadSettings();
}

DesignerWindow::~DesignerWindow() = default;

// Gives nullptr for an unknown name. updateActions uses the result unchecked, so the names it asks
// for must be ones buildToolBar has added.
QAction *DesignerWindow::action(const QString &objectName) const
{
    for (QAction *a : m_actions) {
        if (a->objectName() == objectName)
            return a;
    }
    return nullptr;
}

void DesignerWindow::buildToolBar(QToolBar *bar)
{
    // Registers an action in three places: the bar shows it, the window owns it and takes its
    // shortcut, and m_actions lets action() find it by object name.
    auto add = [&](const char *name, const QString &text, const QKeySequence &keys, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        // The slot runs inside runHandler, so an exception from the document ends as a message and
        // does not travel through Qt's signal delivery.
        connect(a, &QAction::triggered, this, [slot] { platform::runHandler(slot); });
        bar->addAction(a);
        addAction(a);
        m_actions.append(a);
        return a;
    };
    add("actSave", QStringLiteral("Save"), QKeySequence::Save, [this] { save(); });
    // Fixed captions, the step in the tool tip: the tool bar must not shift
    // as the step's name changes length.
    QUndoStack &stack = m_doc.undoStack();
    // The lambda refers to the document's own undo stack, not to a copy; this too needs the
    // document to outlive the window.
    QAction *undo = add("actUndo", QStringLiteral("Undo"), QKeySequence::Undo, [&stack] { stack.undo(); });
    QAction *redo = add("actRedo", QStringLiteral("Redo"), QKeySequence::Redo, [&stack] { stack.redo(); });
    // The stack signals only changes, so the state it has at opening is set by hand.
    undo->setEnabled(stack.canUndo());
    redo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    // With no step left the text is empty: "Undo " is trimmed to "Undo".
    connect(&stack, &QUndoStack::undoTextChanged, undo,
            [undo](const QString &step) { undo->setToolTip(QStringLiteral("Undo %1").arg(step).trimmed()); });
    connect(&stack, &QUndoStack::redoTextChanged, redo,
            [redo](const QString &step) { redo->setToolTip(QStringLiteral("Redo %1").arg(step).trimmed()); });
    bar->addSeparator();
    add("actCopy", QStringLiteral("Copy"), QKeySequence::Copy, [this] {
        m_doc.copySelection();
        updateActions();  // Paste is possible from now on
    });
    add("actPaste", QStringLiteral("Paste"), QKeySequence::Paste, [this] {
        if (auto target = pasteTarget())
            m_doc.paste(*target);
    });
    add("actDelete", QStringLiteral("Delete"), QKeySequence(), [this] { m_view->deleteSelection(); });
    bar->addSeparator();

    // The action's own slot is empty because the work is done by the entries of its menu.
    QAction *addBand = add("actAddBand", QStringLiteral("Add Band"), QKeySequence(), [] {});
    auto *bandMenu = new QMenu(this);
    addBand->setMenu(bandMenu);
    // Filled anew at each opening, since the bands still missing depend on the body shown and on
    // earlier edits. The entries do not go through add, so they call runHandler themselves.
    connect(bandMenu, &QMenu::aboutToShow, this, [this, bandMenu] {
        bandMenu->clear();
        const QString body = m_view->body();
        for (BandKind kind : m_doc.missingBands(body))
            bandMenu->addAction(m_doc.bandCaption(BandRef{body, kind, -1}), this, [this, body, kind] {
                platform::runHandler([&] { m_doc.addBand(body, kind); });
            });
    });
    // A click on the button opens the menu at once instead of triggering the empty action.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(addBand)))
        button->setPopupMode(QToolButton::InstantPopup);
    add("actRemoveBand", QStringLiteral("Remove Band"), QKeySequence(), [this] {
        if (auto band = m_doc.currentBand())
            m_doc.removeBand(*band);
    });
    // Makes the last group's header the current band, taking the new group to be the last: with
    // three groups after the addition the index is 2. The selection is emptied first, so that the
    // band and not a component is what is being edited.
    add("actAddGroup", QStringLiteral("Add Group"), QKeySequence(), [this] {
        const QString body = m_view->body();
        m_doc.addGroup(body, QString());
        m_doc.select({});
        m_doc.setCurrentBand(BandRef{body, BandKind::GroupHeader, int(m_doc.body(body)->groups.size()) - 1});
    });
    // A band outside the groups has a negative group index, so the action does nothing there.
    add("actRemoveGroup", QStringLiteral("Remove Group"), QKeySequence(), [this] {
        if (auto band = m_doc.currentBand(); band && band->group >= 0)
            m_doc.removeGroup(band->subreport, band->group);
    });
    // With neither a selection nor a current band, the property table falls back to the report and
    // its page settings.
    add("actPageSetup", QStringLiteral("Page Setup"), QKeySequence(), [this] {
        m_doc.select({});
        m_doc.setCurrentBand(std::nullopt);
    });
    bar->addSeparator();
    bar->addWidget(new QLabel(QStringLiteral(" Body: "), bar));
    bar->addWidget(m_bodies);
    auto *zoom = new QComboBox(bar);
    zoom->setObjectName(QStringLiteral("cboZoom"));
    // The number is kept as item data, so that choosing a zoom and finding the stored one in
    // loadSettings do not depend on the caption.
    for (int percent : {50, 75, 100, 150, 200})
        zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    connect(zoom, &QComboBox::activated, this, [this, zoom] { m_view->setZoom(zoom->currentData().toInt()); });
    bar->addWidget(zoom);
    bar->addSeparator();
    add("actPreview", QStringLiteral("Preview"), QKeySequence(), [this] {
        if (m_report)
            previewLayout(*m_report, m_doc.layout(), m_preview);
    })->setEnabled(m_report != nullptr);
    // reject leads to done, so this button asks about unsaved changes just as closing the window
    // does.
    add("actClose", QStringLiteral("Close"), QKeySequence(), [this] { reject(); });
}

QWidget *DesignerWindow::buildPalette()
{
    auto *palette = new QWidget(this);
    palette->setObjectName(QStringLiteral("palette"));
    auto *column = new QVBoxLayout(palette);
    auto *group = new QButtonGroup(palette);
    // An exclusive group would not let the checked button be released by a click. Here all buttons
    // may be up, and the toggled handler sees to it that at most one is down.
    group->setExclusive(false);
    for (const KindInfo &info : componentKinds()) {
        auto *button = new QToolButton(palette);
        // A prefix "ppLabel" gives the object name "palLabel".
        button->setObjectName(QStringLiteral("pal") + QString(info.namePrefix).remove(QStringLiteral("pp")));
        button->setText(info.caption);
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(button);
        group->addButton(button);
        const ComponentKind kind = info.kind;
        connect(button, &QToolButton::toggled, this, [this, group, button, kind](bool on) {
            // One kind armed at a time; the next click on a band places it.
            for (QAbstractButton *other : group->buttons()) {
                if (other != button && on)
                    other->setChecked(false);
            }
            // Must come after the loop: each button released there runs this same handler with
            // false and disarms the view. Arming last leaves the new kind in force.
            m_view->arm(on ? std::optional<ComponentKind>(kind) : std::nullopt);
        });
    }
    // Releasing the pressed button also disarms the view through its toggled handler, so one press
    // places one component.
    connect(m_view, &BandView::placed, this, [group] {
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
    });
    column->addStretch();
    return palette;
}

// Refills the list while keeping the body being shown. If that subreport is gone, findData gives
// -1, the list falls back to "Report" and the view is moved there too.
void DesignerWindow::refreshBodies()
{
    const QString current = m_view->body();
    m_bodies->clear();
    m_bodies->addItem(QStringLiteral("Report"), QString());
    for (const QString &name : m_doc.subreports())
        m_bodies->addItem(name, name);
    const int index = m_bodies->findData(current);
    m_bodies->setCurrentIndex(std::max(0, index));
    if (index < 0)
        m_view->setBody(QString());
}

void DesignerWindow::updateActions()
{
    const bool selected = !m_doc.selection().isEmpty();
    const auto band = m_doc.currentBand();
    action(QStringLiteral("actCopy"))->setEnabled(selected);
    action(QStringLiteral("actDelete"))->setEnabled(selected);
    action(QStringLiteral("actPaste"))->setEnabled(m_doc.canPaste());
    action(QStringLiteral("actRemoveBand"))->setEnabled(band.has_value());
    action(QStringLiteral("actRemoveGroup"))->setEnabled(band && band->group >= 0);
}

// Tries the current band, then the first detail band of the body shown, then its first band of
// whatever kind. A body without bands gives nothing, and Paste then does nothing.
std::optional<BandRef> DesignerWindow::pasteTarget() const
{
    if (auto band = m_doc.currentBand())
        return band;
    const QList<BandRef> bands = m_doc.bands(m_view->body());
    for (const BandRef &ref : bands) {
        if (ref.kind == BandKind::Detail)
            return ref;
    }
    return bands.isEmpty() ? std::nullopt : std::optional<BandRef>(bands.front());
}

bool DesignerWindow::save()
{
    return platform::runHandler([this] { m_doc.save(); });
}

// Close, Escape and the window's close button all end here. Returning without calling
// QDialog::done keeps the dialog open, which is how Cancel and a failed save go back to designing.
void DesignerWindow::done(int result)
{
    if (m_doc.isModified()) {
        switch (platform::Messages::ask(
            QStringLiteral("Save the changes to the report template \"%1\"?").arg(m_doc.fileName()))) {
        case platform::Answer::Cancel: return;  // back to designing
        case platform::Answer::Yes:
            if (!save())
                return;  // not saved: the designer stays open
            break;
        case platform::Answer::No: break;
        }
    }
    saveSettings();
    QDialog::done(result);
}

void DesignerWindow::loadSettings()
{
    const platform::IniFile ini(designerIniPath());
    // The size the window has when it is not maximised, centred on the screen.
    const QSize size(std::max(400, ini.readInteger(kSection, QStringLiteral("Width"), 1000)),
                     std::max(300, ini.readInteger(kSection, QStringLiteral("Height"), 700)));
    resize(size);
    // The move uses the size just set. On a free area of 1920 x 1080 at the origin, a 1000 x 700
    // window goes to 959 - 499 = 460 and 539 - 349 = 190.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Maximised after sizing and moving, so that restoring the window returns to that geometry,
    // which saveSettings reads back.
    setWindowState(windowState() | Qt::WindowMaximized);

    const int zoom = ini.readInteger(kSection, QStringLiteral("Zoom"), 100);
    m_view->setZoom(zoom);
    if (auto *box = findChild<QComboBox *>(QStringLiteral("cboZoom")))
        box->setCurrentIndex(std::max(0, box->findData(m_view->zoom())));
    QList<int> sizes;
    // A part that is not a number becomes 0, and an empty entry splits into a single part, which
    // fails the size test below.
    for (const QString &part : ini.readString(kSection, QStringLiteral("Splitter")).split(u','))
        sizes.append(part.trimmed().toInt());
    // Needs one width for each of the three panes and a visible band view: "140,0,300" is refused
    // and the default widths are used.
    if (sizes.size() == 3 && sizes[1] > 0)
        m_splitter->setSizes(sizes);
    else
        m_splitter->setSizes({140, 800, 300});
}

void DesignerWindow::saveSettings() const
{
    try {
        platform::namingDamage([this] {
            platform::IniFile ini(designerIniPath());
            // The window is normally maximised, so its current size would be the screen's.
            // normalGeometry gives the size it returns to when restored.
            const QRect normal = normalGeometry();
            ini.writeInteger(kSection, QStringLiteral("Width"), normal.width());
            ini.writeInteger(kSection, QStringLiteral("Height"), normal.height());
            ini.writeInteger(kSection, QStringLiteral("Zoom"), m_view->zoom());
            QStringList sizes;
            for (int size : m_splitter->sizes())
                sizes.append(QString::number(size));
            ini.writeString(kSection, QStringLiteral("Splitter"), sizes.join(u','));
        });
    } catch (const std::exception &e) {
        // The window settings are a convenience: an unwritable folder must not keep the designer open.
        qWarning().noquote() << "Designer settings not saved:" << e.what();
    }
}

}  // namespace report::designer
