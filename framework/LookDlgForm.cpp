// The search window of the lookup components: its grid model, search and keys.

#include "framework/LookDlgForm.h"

#include "framework/LookDlg.h"
#include "framework/LookupText.h"
#include "session/AppSettings.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/StripedGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

namespace framework {

namespace {
// Shows a dataset in a grid and finds rows in it, by rewriting the SQL of a query or by locating
// in any other dataset. The constructor builds controls and columns; prepareShow must follow
// before the window runs, as it sizes the window, fires the init event and selects the first
// search column. Search text, match kind and column then feed Condition and SearchField, which
// runSearch applies to BaseSql. Grid row and dataset record follow each other, with m_syncing
// stopping the echo. OK, Cancel and closing the window all end in done, which saves the settings.
constexpr int IndicatorWidth = 12;  // the row-indicator column of the grid
}

void showDatabaseError(const std::exception &error) { platform::Messages::plain(QString::fromUtf8(error.what())); }

// --- Grid model ---------------------------------------------------------------

LookupGridModel::LookupGridModel(data::Dataset *dataset, QList<LookupColumn> columns, QObject *parent)
    : data::DatasetModel(dataset, parent), m_columns(std::move(columns))
{
    setObjectName(QStringLiteral("dsLookup"));
    applyColumns();
}

// m_columns is the master list. Names and titles are derived from it together, so a title cannot
// drift from its field when the order changes.
void LookupGridModel::applyColumns()
{
    QStringList names, titles;
    for (const LookupColumn &c : m_columns) {
        names << c.fieldName;
        titles << c.title;
    }
    setColumns(names, titles);
}

// The other columns keep their order: with CODE, NAME, PRICE, moving "price" gives PRICE, CODE,
// NAME. A column already in front counts as found and leaves the model alone; false means no
// column has that field.
bool LookupGridModel::moveToFront(const QString &fieldName)
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        if (i > 0) {
            m_columns.move(i, 0);
            applyColumns();
        }
        return true;
    }
    return false;
}

QVariant LookupGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return {};  // the row indicator shows no numbers
    return data::DatasetModel::headerData(section, orientation, role);
}

// --- Window -------------------------------------------------------------------

TfrmLookupDlg::TfrmLookupDlg(const LookupSettings &settings, data::Dataset *dataset) : m_dataset(dataset)
{
    setObjectName(QStringLiteral("frmLookupDlg"));
    setWindowTitle(QStringLiteral("Trimming Search Record"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setMinimumSize(183, 338);
    buildControls();

    if (!settings.Caption.isEmpty())
        setWindowTitle(settings.Caption);
    // Checking a button in code raises no clicked signal, so Match has to be set separately. A
    // kind other than Exact or Begin checks the partial button.
    Match = matchFromText(settings.DefaultMatch);
    (Match == LookupMatch::Exact ? rbExact : Match == LookupMatch::Begin ? rbBegin : rbPartial)->setChecked(true);
    Focus = settings.DefaultFocus;
    cxCheckBoxFocus->setChecked(Focus);
    // Upper-cased because prepareShow compares it with upper-cased field names.
    DefaultFieldSearch = settings.DefaultFieldSearch.toUpper();
    m_registryId = settings.RegistryID;
    m_registryWrite = settings.RegistryWrite;
    m_registryPath = settings.RegistryPath;
    m_setupIniId = settings.SetupIniID;
    m_setupIniWrite = settings.SetupIniWrite;
    m_setupIniPath = settings.SetupIniPath;

    // User buttons: hidden without a caption; a layout closes the gap, so the
    // second takes the first one's place when that is hidden.
    const QList<std::pair<QPushButton *, QPushButton *>> users{{btnUser1T, btnUser1}, {btnUser2T, btnUser2}};
    const QStringList captions{settings.UserButton1Caption, settings.UserButton2Caption};
    for (int i = 0; i < 2; ++i) {
        users[i].first->setText(captions[i]);
        users[i].second->setText(captions[i]);
        users[i].first->setVisible(!captions[i].isEmpty());
    }
    m_onUser1 = settings.OnUserButton1Click;
    m_onUser2 = settings.OnUserButton2Click;
    m_onInit = settings.OnInitDialog;
    m_onClose = settings.OnCloseDialog;

    // Taken before any search replaces the SQL, since each search starts from this text and the
    // caller restores it afterwards.
    if (isQuery())
        BaseSql = dataset->sqlText();
    buildColumns(settings.Selected);

    // Connected only after buildColumns, because syncGridToDataset uses the model and the
    // selection model made there.
    connect(dataset, &data::Dataset::currentChanged, this, &TfrmLookupDlg::syncGridToDataset);
    connect(dataset, &data::Dataset::opened, this, &TfrmLookupDlg::syncGridToDataset);
    syncGridToDataset();
}

TfrmLookupDlg::~TfrmLookupDlg() = default;

// A dataset with SQL but no table name counts as a query. This decides whether a search rewrites
// the SQL and narrows the rows, or merely moves to a matching record.
bool TfrmLookupDlg::isQuery() const
{
    return m_dataset && m_dataset->tableName().isEmpty() && !m_dataset->sql().isEmpty();
}

void TfrmLookupDlg::buildControls()
{
    // The object names are more than labels: the lookup combo finds the search edit by the name
    // "edtSearchChr" to seed it.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    edtSearchChr = static_cast<QLineEdit *>(named(new QLineEdit(this), "edtSearchChr"));
    cxCheckBoxFocus = static_cast<QCheckBox *>(named(new QCheckBox(QStringLiteral("Focus Search Characters"), this), "cxCheckBoxFocus"));
    grdLookup = static_cast<ui::StripedGrid *>(named(new ui::StripedGrid(this), "grdLookup"));
    // The caller gives each column's width in characters.
    grdLookup->setFitColumns(false);
    cboSearchBy = static_cast<QComboBox *>(named(new QComboBox(this), "cboSearchBy"));
    rbExact = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("&Exact Match"), this), "rbExact"));
    rbBegin = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("&Begin Match"), this), "rbBegin"));
    rbPartial = static_cast<QRadioButton *>(named(new QRadioButton(QStringLiteral("&Partial Match"), this), "rbPartial"));
    rbPartial->setChecked(true);
    auto button = [&](const QString &text, const char *name) {
        auto *b = static_cast<QPushButton *>(named(new QPushButton(text, this), name));
        b->setAutoDefault(false);  // Enter belongs to the search characters and the grid
        return b;
    };
    btnOkT = button(QStringLiteral("&OK"), "btnOkT");
    btnCancelT = button(QStringLiteral("&Cancel"), "btnCancelT");
    btnUser1T = button({}, "btnUser1T");
    btnUser2T = button({}, "btnUser2T");
    // The twins of the four buttons stay hidden; they only carry the captions.
    btnOk = button(QStringLiteral("&OK"), "btnOk");
    btnCancel = button(QStringLiteral("&Cancel"), "btnCancel");
    btnUser1 = button({}, "btnUser1");
    btnUser2 = button({}, "btnUser2");
    for (QPushButton *twin : {btnOk, btnCancel, btnUser1, btnUser2})
        twin->hide();

    auto *searchLabel = new QLabel(QStringLiteral("&Search Characters"), this);
    searchLabel->setBuddy(edtSearchChr);
    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(edtSearchChr, 1);
    top->addWidget(cxCheckBoxFocus);

    auto *byLabel = new QLabel(QStringLiteral("Search B&y"), this);
    byLabel->setBuddy(cboSearchBy);
    auto *searchBy = new QHBoxLayout;
    searchBy->addWidget(byLabel);
    searchBy->addWidget(cboSearchBy, 1);
    auto *matches = new QHBoxLayout;
    for (QRadioButton *rb : {rbExact, rbBegin, rbPartial})
        matches->addWidget(rb);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnUser1T, btnUser2T})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOkT);
    buttons->addWidget(btnCancelT);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdLookup, 1);
    layout->addLayout(searchBy);
    layout->addLayout(matches);
    layout->addLayout(buttons);

    grdLookup->verticalHeader()->setFixedWidth(IndicatorWidth);
    grdLookup->verticalHeader()->setDefaultSectionSize(grdLookup->fontMetrics().height() + 4);
    edtSearchChr->installEventFilter(this);
    grdLookup->installEventFilter(this);

    auto handler = [](std::function<void()> body) { return [body] { platform::runHandler(body); }; };
    // Marks the text as not yet searched, so the next Enter searches a query instead of accepting
    // its current row.
    connect(edtSearchChr, &QLineEdit::textChanged, this, [this] { m_searchChanged = true; });
    connect(cboSearchBy, &QComboBox::currentIndexChanged, this, handler([this] { cboSearchByChange(); }));
    // Uses clicked, not toggled: toggled would fire for the button going off as well as for the
    // one going on, and also when code sets a button.
    for (QRadioButton *rb : {rbExact, rbBegin, rbPartial})
        connect(rb, &QRadioButton::clicked, this, handler([this] { SearchMethodClick(); }));
    connect(cxCheckBoxFocus, &QCheckBox::clicked, this, handler([this] { cxCheckBoxFocusClick(); }));
    connect(btnOkT, &QPushButton::clicked, this, handler([this] { btnOkClick(); }));
    connect(grdLookup, &QAbstractItemView::doubleClicked, this, handler([this] { btnOkClick(); }));
    // reject leads to done, so a cancelled window also fires the close event and saves its
    // settings.
    connect(btnCancelT, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUser1T, &QPushButton::clicked, this, handler([this] {
                if (m_onUser1)
                    m_onUser1(this);
            }));
    connect(btnUser2T, &QPushButton::clicked, this, handler([this] {
                if (m_onUser2)
                    m_onUser2(this);
            }));
}

void TfrmLookupDlg::buildColumns(const QStringList &selected)
{
    QList<LookupColumn> columns = selected.isEmpty() ? defaultColumns(*m_dataset) : parseSelected(selected);
    m_model = new LookupGridModel(m_dataset, columns, this);
    grdLookup->setModel(m_model);
    auto applyWidths = [this] {
        for (int i = 0; i < m_model->columns().size(); ++i)
            grdLookup->horizontalHeader()->resizeSection(i, columnPixels(m_model->columns()[i]));
    };
    // A reset loses the current row and can lose the section sizes, so both are put back. The view
    // made its own connection in setModel above and has therefore handled the reset by the time
    // these run.
    connect(m_model, &QAbstractItemModel::modelReset, this, applyWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TfrmLookupDlg::syncGridToDataset);
    applyWidths();
    // The other direction of the link: a row picked in the grid becomes the dataset's record. Rows
    // count from 0 and records from 1, so row 4 is record 5. While m_syncing is set the move came
    // from the dataset and is not sent back.
    connect(grdLookup->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid() && m_dataset)
                    m_dataset->setRecNo(current.row() + 1);
            });

    // The first item added to an empty combo becomes current and would signal a change, starting a
    // search while the window is still being built.
    const QSignalBlocker block(cboSearchBy);
    // Only columns whose field exists in the dataset can be searched. The user sees the title,
    // while the field name travels as item data.
    for (const LookupColumn &c : columns)
        if (m_dataset->findField(c.fieldName))
            cboSearchBy->addItem(c.title, c.fieldName);
}

// Turns a width in characters into pixels by the average character: 20 characters at 7 pixels give
// 140. Wide letters may need more.
int TfrmLookupDlg::columnPixels(const LookupColumn &column) const
{
    return column.width * grdLookup->fontMetrics().averageCharWidth();
}

void TfrmLookupDlg::syncGridToDataset()
{
    // A closed or empty dataset has no record to show, and the grid is left as it is.
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->isEmpty())
        return;
    // Set around the selection change, because the currentRowChanged handler would otherwise call
    // setRecNo for a record that is already current.
    m_syncing = true;
    const QModelIndex index = m_model->index(m_dataset->recNo() - 1, 0);
    grdLookup->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grdLookup->scrollTo(index);
    m_syncing = false;
}

void TfrmLookupDlg::prepareShow()
{
    if (const QScreen *s = screen()) {
        const QRect area = s->geometry();
        // Leaves 16 pixels of the screen free each way, so 1920 by 1080 allows at most 1904 by
        // 1064. Set before resize, which cannot exceed it.
        setMaximumSize(area.width() - 16, area.height() - 16);
        QList<int> pixels{IndicatorWidth};
        for (const LookupColumn &c : m_model->columns())
            pixels.append(columnPixels(c));
        resize(lookupClientSize(pixels));
        // Centred only after resize, since width and height must already be the final ones.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Fires once controls and columns exist but before the first search, so the handler can change
    // the SQL, the search text or the buttons and have it count from the start.
    if (m_onInit) {
        platform::runHandler([this] { m_onInit(this); });
        if (isQuery())
            BaseSql = m_dataset->sqlText();  // the event may have changed it
    }
    // Falls back to the first column when the default field is empty or not among the items.
    int item = 0;
    for (int i = 0; i < cboSearchBy->count(); ++i)
        if (cboSearchBy->itemData(i).toString().toUpper() == DefaultFieldSearch) {
            item = i;
            break;
        }
    {
        // Blocked because setCurrentIndex signals only when the index really changes, and item 0
        // is usually current already. The direct call below makes the first search happen exactly
        // once in both cases.
        const QSignalBlocker block(cboSearchBy);
        cboSearchBy->setCurrentIndex(item);
    }
    platform::runHandler([this] { cboSearchByChange(); });
    // cboSearchByChange puts the focus into the search characters, so the grid can take it only
    // afterwards.
    if (!cxCheckBoxFocus->isChecked())
        grdLookup->setFocus();
}

void TfrmLookupDlg::cboSearchByChange()
{
    if (cboSearchBy->count() == 0 || !m_dataset)
        return;
    SearchField = cboSearchBy->currentData().toString();
    DefaultFieldSearch = SearchField.toUpper();
    // Reruns the query with the condition built last; a condition on the new column is made only
    // at the next Enter.
    if (isQuery())
        runSearch();
    m_model->moveToFront(SearchField);
    // The same text means a different search in another column, so the next Enter must not pass
    // for a repeated one.
    m_searchChanged = true;
    edtSearchChr->setFocus();
}

void TfrmLookupDlg::runSearch()
{
    // Builds on BaseSql rather than the SQL now in the dataset, so conditions replace each other
    // instead of piling up: a search for A followed by one for B filters by B alone.
    m_dataset->close();
    m_dataset->setSql(BuildLookupSql(BaseSql, Condition, SearchField));
    try {
        m_dataset->open();
    } catch (const data::DatabaseError &e) {
        showDatabaseError(e);  // the query stays closed until the next search
    }
}

void TfrmLookupDlg::edtSearchChrKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys that accept or change the focus are dealt with first; what remains below is a search
    // with the present text.
    switch (searchCharsKey(key, modifiers)) {
    case LookupKey::Accept:
        btnOkClick();
        return;
    case LookupKey::FocusGrid:
        grdLookup->setFocus();
        return;
    case LookupKey::None:
        return;
    case LookupKey::Search:
        break;
    }
    const QString text = edtSearchChr->text();
    if (isQuery()) {
        Condition = searchCondition(SearchField, text, Match);
        // Enter again without a change takes the row on screen, which the
        // user may have moved to; searching again would take the first row.
        if (!m_searchChanged) {
            btnOkClick();
            return;
        }
        // Cleared before the search. Typing AB and pressing Enter searches; moving down two rows
        // and pressing Enter again accepts that third row.
        m_searchChanged = false;
        runSearch();
        return;
    }
    // Unlike a query, where empty text still runs a search, there is nothing to locate without
    // characters.
    if (text.isEmpty() || !m_dataset)
        return;
    // The text is converted to the field's data type before it is compared. On success only the
    // current record moves, and the grid follows through currentChanged; all rows stay visible.
    const data::Field &field = m_dataset->fieldByName(SearchField);
    const QVariant value = StrToFieldVariant(text, field.dataType());
    if (!m_dataset->locate(SearchField, value, data::LocateOption::CaseInsensitive | data::LocateOption::PartialKey))
        platform::Messages::information(cboSearchBy->currentText() + QLatin1Char(' ') + text + QStringLiteral(" Not Found !"));
}

bool TfrmLookupDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Returning true keeps the key from the edit and the dialog, so one press has one effect. Keys
    // that map to None go on as ordinary typing.
    if (watched == edtSearchChr && searchCharsKey(key->key(), key->modifiers()) != LookupKey::None) {
        platform::runHandler([&] { edtSearchChrKeyDown(key->key(), key->modifiers()); });
        return true;
    }
    // The grid gives up only its accept key; arrows and other keys keep their normal use.
    if (watched == grdLookup && gridKey(key->key(), key->modifiers()) == LookupKey::Accept) {
        platform::runHandler([this] { btnOkClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepts only when there is a row to take. With no hits, or with a query left closed by a failed
// search, OK ends like Cancel, so the caller never copies a row that is not there.
void TfrmLookupDlg::btnOkClick()
{
    done(m_dataset && m_dataset->isOpen() && !m_dataset->isEmpty() ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmLookupDlg::SearchMethodClick()
{
    // Starts no search by itself: the new kind is used at the next Enter, which the changed mark
    // turns into a search even when the text is the same.
    Match = rbExact->isChecked() ? LookupMatch::Exact : rbBegin->isChecked() ? LookupMatch::Begin : LookupMatch::Partial;
    m_searchChanged = true;
    edtSearchChr->setFocus();
}

void TfrmLookupDlg::cxCheckBoxFocusClick()
{
    Focus = cxCheckBoxFocus->isChecked();
    m_searchChanged = true;
    if (Focus)
        edtSearchChr->setFocus();
    else
        grdLookup->setFocus();
}

void TfrmLookupDlg::done(int result)
{
    // The close event comes before saving, so what the handler changes in the controls is still
    // saved. Both steps run while the window is open and for every result, Cancel included.
    if (m_onClose)
        platform::runHandler([this] { m_onClose(this); });
    platform::runHandler([this] { FormClose(); });
    QDialog::done(result);
}

// Reads the buttons and the check box rather than Match and Focus, because a handler that sets
// them in code raises no clicked signal and leaves those members behind. With field Name and the
// box ticked, the text ends in ",NAME,-1"; unticked, in ",NAME,0".
QString TfrmLookupDlg::closeText() const
{
    const LookupMatch match = rbExact->isChecked() ? LookupMatch::Exact
                              : rbBegin->isChecked() ? LookupMatch::Begin
                                                     : LookupMatch::Partial;
    return matchText(match) + QLatin1Char(',') + SearchField.toUpper() + QLatin1Char(',') +
           (cxCheckBoxFocus->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TfrmLookupDlg::FormClose()
{
    // The two stores are independent: either, both or neither may be written, each under its own
    // id and with the same text.
    if (m_registryWrite) {
        // The user's own settings store stands in for the registry key.
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope,
                           QString(m_registryPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
        registry.setValue(QStringLiteral("Lookup/") + m_registryId, closeText());
    }
    if (m_setupIniWrite) {
        // A relative path such as the default "Setup.Ini" is taken from the application's
        // directory, not from the current working directory; an absolute path is used as it
        // stands.
        QString path = platform::toLocalPath(m_setupIniPath);
        if (QDir::isRelativePath(path))
            path = platform::joinPath(platform::AppDir(), path);
        session::WriteSetting(platform::findCaseInsensitive(path), QStringLiteral("Lookup"), m_setupIniId, closeText());
    }
}

}  // namespace framework
