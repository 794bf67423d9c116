// The report-dialog base: layout list, layout buttons, preview, print and designer.

#include "framework/dlg_Report.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "session/dm_MMGroupAccess.h"
#include "framework/ReportLayouts.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/Dataset.h"
#include "platform/report/DatasetPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/StandardIcon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

namespace framework {

namespace {

// Runs the dialog in which a saved report layout is picked, added, renamed or made the default.
// The constructor builds the controls and then calls FormCreate, which reads the design right and
// the layout list; if that fails, m_created stays false and the dialog refuses to open.
// SBtnNewClick serves all five layout buttons and switches between browsing the list and typing a
// name, with m_editMode telling Save whether a New or a Rename is under way. Names, count and
// default index live in the ini entries of m_docName, and the list is read again from them after a
// successful Save.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QToolButton *layoutButton(QWidget *parent, const char *name, const QString &hint, QStyle::StandardPixmap icon)
{
    auto *b = named(new QToolButton(parent), name);
    b->setToolTip(hint);
    b->setText(hint);
    b->setIcon(ui::standardIcon(parent, icon));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// The argument is moved into m_config before the body runs, so the body must read the member.
TdlgReport::TdlgReport(ReportDialogConfig config, QWidget *parent) : QDialog(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("dlgReport"));
    // A dialog border: a caption and a close box, no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(m_config.caption);
    buildControls();
    buildReports();
    // Called from a constructor, this cannot reach an override in a derived class, whose part does
    // not exist yet.
    m_created = platform::runHandler([this] { FormCreate(); });
    if (!m_created) {
        // After its message the dialog must not open: with its layout list
        // unread, New Report would register over saved layout 1.
        for (QWidget *w : std::initializer_list<QWidget *>{CBoxReport, edtReport, SBtnSave, SBtnCancel, SBtnDefault,
                                                           SBtnRename, SBtnNew, BitBtn1, BitBtn3, cbDesign})
            w->setEnabled(false);
    }
}

int TdlgReport::exec()
{
    // A dialog that failed to build answers like a cancelled one, so callers need no separate
    // check.
    return m_created ? QDialog::exec() : int(QDialog::Rejected);
}

void TdlgReport::setVisible(bool visible)
{
    // show() and open() come through here without passing exec, so the refusal is needed in both
    // places. Hiding is let through.
    if (visible && !m_created)
        return;
    QDialog::setVisible(visible);
}

TdlgReport::~TdlgReport()
{
    // The reports read through the pipelines; they go first.
    m_reports.clear();
    m_pipelines.clear();
}

void TdlgReport::buildControls()
{
    rgDocument = named(new QGroupBox(QStringLiteral("Document Type"), this), "rgDocument");
    // Left empty here; setDocumentItems later adds its radio buttons through rgDocument->layout(),
    // which would be null without this.
    new QVBoxLayout(rgDocument);

    CBoxReport = named(new QComboBox(this), "CBoxReport");
    CBoxReport->setEditable(false);  // a layout is chosen, never typed
    // The width comes from 30 characters, never from the layout names.
    CBoxReport->setMinimumContentsLength(30);
    CBoxReport->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edtReport = named(new QLineEdit(this), "edtReport");
    edtReport->setVisible(false);
    edtReport->installEventFilter(this);

    SBtnSave = layoutButton(this, "SBtnSave", QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    SBtnCancel = layoutButton(this, "SBtnCancel", QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    SBtnDefault = layoutButton(this, "SBtnDefault", QStringLiteral("Default"), QStyle::SP_DialogApplyButton);
    SBtnRename = layoutButton(this, "SBtnRename", QStringLiteral("Rename"), QStyle::SP_FileDialogDetailedView);
    SBtnNew = layoutButton(this, "SBtnNew", QStringLiteral("New Report"), QStyle::SP_FileDialogNewFolder);

    BitBtn1 = named(new QPushButton(QStringLiteral("Preview"), this), "BitBtn1");
    BitBtn3 = named(new QPushButton(QStringLiteral("Print"), this), "BitBtn3");
    BitBtn2 = named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    cbDesign = named(new QCheckBox(QStringLiteral("Report Designer"), this), "cbDesign");
    BitBtn1->setDefault(true);

    // While a layout is named its name box takes the list's place, the list
    // keeping its room: the dialog keeps its width and nothing moves under
    // the mouse.
    QSizePolicy listRoom = CBoxReport->sizePolicy();
    listRoom.setRetainSizeWhenHidden(true);
    CBoxReport->setSizePolicy(listRoom);
    auto *place = new QGridLayout;
    place->addWidget(CBoxReport, 0, 0);
    place->addWidget(edtReport, 0, 0, Qt::AlignVCenter);
    auto *layouts = new QHBoxLayout;
    layouts->addLayout(place, 1);
    for (QToolButton *b : {SBtnSave, SBtnCancel, SBtnDefault, SBtnRename, SBtnNew})
        layouts->addWidget(b);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbDesign);
    buttons->addStretch(1);
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2})
        buttons->addWidget(b);
    auto *form = new QVBoxLayout(this);
    form->addWidget(rgDocument);
    form->addLayout(layouts);
    form->addLayout(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border: not sizeable

    const auto handle = [this](QAbstractButton *button, std::function<void()> handler) {
        connect(button, &QAbstractButton::clicked, this, [handler] { platform::runHandler(handler); });
    };
    // The five buttons share one handler that tells them apart by the pointer passed. That pointer
    // is captured by value because the loop variable is gone when a click arrives.
    for (QToolButton *b : {SBtnSave, SBtnCancel, SBtnDefault, SBtnRename, SBtnNew})
        handle(b, [this, b] { SBtnNewClick(b); });
    handle(BitBtn1, [this] { BitBtn1Click(BitBtn1); });
    handle(BitBtn3, [this] { BitBtn3Click(); });
    handle(BitBtn2, [this] { BitBtn2Click(); });
    handle(cbDesign, [this] { cbDesignClick(); });
}

// --- creation ---------------------------------------------------------------

void TdlgReport::FormCreate()
{
    // Kept in a member because switchToBrowse needs it again each time naming ends.
    m_canDesign = session::UserHasAccess(DesignRight);
    cbDesign->setEnabled(m_canDesign);
    SBtnNew->setEnabled(m_canDesign);
    SBtnRename->setEnabled(m_canDesign);
    const QString folder = templateFolderPath(m_config.templateFolder);
    m_docName = m_config.docName;
    m_defaultTemplate = platform::joinPath(folder, m_config.templateBaseName + QStringLiteral(".rtm"));
    // With a template base name of Sales and no layout base name, the default template is
    // Sales.rtm and saved layout 3 is "Sales 3.rtm" in the same folder. A layout base name changes
    // only the saved layouts' names.
    const QString layoutBase = m_config.layoutBaseName.isEmpty() ? m_config.templateBaseName : m_config.layoutBaseName;
    m_layoutPrefix = platform::joinPath(folder, layoutBase + u' ');
    setDocumentItems({m_config.documentPrefix + m_docName});
    // Must follow the setting of m_docName, which readIni uses to find the entries.
    LoadReportList(QStringLiteral("D"));
}

// Replaces the document choices. The old buttons are deleted at once, so pointers to them taken
// earlier become invalid. The first new item is checked, and an empty list leaves nothing to
// check.
void TdlgReport::setDocumentItems(const QStringList &items)
{
    qDeleteAll(m_documentItems);
    m_documentItems.clear();
    qDeleteAll(rgDocument->findChildren<QButtonGroup *>());
    auto *group = new QButtonGroup(rgDocument);
    for (const QString &item : items) {
        auto *radio = new QRadioButton(item, rgDocument);
        group->addButton(radio);
        rgDocument->layout()->addWidget(radio);
        m_documentItems.append(radio);
    }
    if (!m_documentItems.isEmpty())
        m_documentItems.first()->setChecked(true);
}

// Returns the caption itself, not an index, so code comparing the result depends on the exact text
// given to setDocumentItems. Without a checked item the result is a null string.
QString TdlgReport::selectedDocument() const
{
    for (const QRadioButton *radio : m_documentItems)
        if (radio->isChecked())
            return radio->text();
    return {};
}

// --- layout list and buttons ------------------------------------------------

QString TdlgReport::readIni(const QString &key, const QString &mode) const
{
    return ReportIniReadWrite(platform::AppDir(), m_docName, key, QString(), mode);
}

void TdlgReport::writeIni(const QString &key, const QString &value) const
{
    ReportIniReadWrite(platform::AppDir(), m_docName, key, value, QStringLiteral("W"));
}

// Refills the list and selects by the selector: "L" takes the last item, "D" the stored default,
// and other text is read as an item index. The built-in format is item 0, so item i is saved
// layout i; a count of 3 gives items 0 to 3. Other methods rely on this match when they use the
// current index as an ini key.
void TdlgReport::LoadReportList(const QString &selector)
{
    CBoxReport->clear();
    CBoxReport->addItem(DefaultFormatItem);
    const int count =
        ReportIniNumber(readIni(ReportCountKey, QStringLiteral("RC")), m_docName, ReportCountKey, 0, MaxReportCount);
    for (int i = 1; i <= count; ++i)
        CBoxReport->addItem(readIni(QString::number(i), QStringLiteral("R")));

    int index;
    if (selector == u"L")
        index = CBoxReport->count() - 1;
    else if (selector == u"D")
        index = ReportIniNumber(readIni(DefaultReportKey, QStringLiteral("RC")), m_docName, DefaultReportKey);
    else
        index = ReportIniNumber(selector, m_docName, QStringLiteral("item index"));
    // An index outside the list selects nothing: with 3 saved layouts a stored default of 5
    // becomes -1.
    CBoxReport->setCurrentIndex(index >= 0 && index < CBoxReport->count() ? index : -1);
}

// The list is hidden but keeps its current index, which Save later uses to know which layout a
// Rename is for. New, Rename and Default are disabled so that no second action starts before Save
// or Cancel.
void TdlgReport::switchToNaming(const QString &text, const QString &mode)
{
    edtReport->setText(text);
    m_editMode = mode;
    CBoxReport->setVisible(false);
    edtReport->setVisible(true);
    SBtnSave->setEnabled(true);
    SBtnCancel->setEnabled(true);
    SBtnNew->setEnabled(false);
    SBtnRename->setEnabled(false);
    SBtnDefault->setEnabled(false);
    edtReport->setFocus();
}

void TdlgReport::switchToBrowse()
{
    CBoxReport->setVisible(true);
    edtReport->setVisible(false);
    SBtnSave->setEnabled(false);
    SBtnCancel->setEnabled(false);
    // Back to browsing gives New and Rename back only to designers.
    SBtnNew->setEnabled(m_canDesign);
    SBtnRename->setEnabled(m_canDesign);
    SBtnDefault->setEnabled(true);
    CBoxReport->setFocus();
}

void TdlgReport::SBtnNewClick(QObject *sender)
{
    if (sender == SBtnNew) {
        switchToNaming(QString(), QStringLiteral("N"));
    } else if (sender == SBtnRename) {
        // Item 0 is the built-in format, which is added by code and has no name entry to rewrite.
        if (CBoxReport->currentIndex() == 0) {
            platform::Messages::information(QStringLiteral("Default Report Not Allow To Rename !"));
            return;
        }
        switchToNaming(CBoxReport->currentText(), QStringLiteral("R"));
    } else if (sender == SBtnCancel) {
        edtReport->clear();
        m_editMode.clear();
        switchToBrowse();
    } else if (sender == SBtnSave) {
        // A layout without a name could not be told from the others: the
        // naming goes on.
        const bool naming = m_editMode == u"N" || m_editMode == u"R";
        if (naming && edtReport->text().trimmed().isEmpty()) {
            platform::Messages::information(QStringLiteral("Report Name Cannot Be Empty !"));
            edtReport->setFocus();
            return;
        }
        // The mode stays as it was until the next New, Rename or Cancel.
        switchToBrowse();
        const QString name = LayoutNameForIni(edtReport->text());
        if (m_editMode == u"N") {
            // Numbered after the registry itself, not after a list that a
            // broken value may have left short.
            const int number = ReportIniNumber(readIni(ReportCountKey, QStringLiteral("RC")), m_docName,
                                               ReportCountKey, 0, MaxReportCount - 1) +
                               1;
            // The limit of MaxReportCount - 1 on the count leaves room for the added 1, so a new
            // number never passes what LoadReportList accepts. A count of 4 gives layout 5, whose
            // file name ends in " 5.rtm".
            const QString target = m_layoutPrefix + QString::number(number) + QStringLiteral(".rtm");
            // On failure the list is not read again and keeps its old items and selection; the
            // dialog is already back to browsing.
            if (!AddSavedLayout(platform::AppDir(), m_docName, number, name, m_defaultTemplate, target))
                return;
            // The new layout has the highest number, so it is the last item and becomes the
            // selected one.
            LoadReportList(QStringLiteral("L"));
        } else if (m_editMode == u"R") {
            // Renaming item 2 writes the key "2", and the same text then serves as the selector
            // that picks item 2 again after the reload.
            const QString index = QString::number(CBoxReport->currentIndex());
            writeIni(index, name);
            LoadReportList(index);
        }
    } else if (sender == SBtnDefault) {
        if (platform::Messages::confirm(CBoxReport->currentText() + QStringLiteral(" Set As Default Report ?")))
            writeIni(DefaultReportKey, QString::number(CBoxReport->currentIndex()));
    }
}

bool TdlgReport::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the name box does. Enter then acts as Save and is consumed,
    // as otherwise it could go on to the dialog and press Preview, its default button.
    if (watched == edtReport && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (SBtnSave->isEnabled())
                platform::runHandler([this] { SBtnNewClick(SBtnSave); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- showing and closing ----------------------------------------------------

void TdlgReport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and must not log another "Activate".
    if (event->spontaneous())
        return;
    // Cleared on each showing, so a dialog opened again gets its own close line.
    m_closeLogged = false;
    platform::runHandler([this] { FormShow(); });
}

void TdlgReport::done(int result)
{
    // Cancel and the close box both end here; the close line is written once.
    if (!m_closeLogged) {
        // Set before FormClose runs, so a second call of done does not log again even if the first
        // logging failed.
        m_closeLogged = true;
        platform::runHandler([this] { FormClose(); });
    }
    QDialog::done(result);
}

void TdlgReport::FormShow()
{
    logForm(QStringLiteral("Activate"));
}

void TdlgReport::FormClose()
{
    logForm(QStringLiteral("Close"));
}

void TdlgReport::BitBtn2Click()
{
    // reject leads to done, which writes the close line, so nothing is logged here.
    reject();
}

void TdlgReport::cbDesignClick()
{
    // clicked arrives after the box has changed, so the logged word is the new state.
    logAction(QStringLiteral("Design"), cbDesign->isChecked() ? QStringLiteral("Tick") : QStringLiteral("Un-Tick"));
}

}  // namespace framework
