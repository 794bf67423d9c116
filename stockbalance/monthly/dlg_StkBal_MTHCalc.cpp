// The monthly calculation window.

#include "stockbalance/monthly/dlg_StkBal_MTHCalc.h"

#include "session/AppSettings.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/DateEdit.h"
#include "stockbalance/monthly/MonthCalcRun.h"
#include "stockbalance/monthly/dlg_StkBal_MTHFilter.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stockbalance::monthly {

namespace {

// Lets the user pick a date range, an optional store and three settings, then run one movement
// kind at a time against the monthly figures. The constructor builds the controls first and then
// fills them from the application settings and Register.ini. A click on a kind button goes to
// runKind, which checks the access right and the choices, reads the sums and writes them through
// the owner window's CoData2 connection. The two memos show the SQL of the run, and m_running
// together with the disabled buttons keeps a second kind from starting meanwhile.
const QString General = QStringLiteral("GENERAL");

// Ties one line edit to its key in the GENERAL section, so that building, loading and saving can
// loop over the same table.
struct Setting {
    const char *edit;
    const char *caption;
    const char *key;
    // Text shown when the ini file holds no value for the key.
    const char *def;
};

// The order must match the Edit1, Edit2, Edit3 arrays in the constructor, buildControls and
// cxButton11Click, which pair edit and setting by index alone. A row moved here without them would
// save a value under another key.
const Setting Settings[] = {{"Edit1", "Return -> OWN USE : ", "OWN_USE_RETURN", "007"},
                            {"Edit2", "Return -> DAMAGE : ", "DAMAGE_RETURN", "008"},
                            {"Edit3", "HQ Store : ", "MAIN_STORE_CLOSE", "HQ01"}};

// Auto-default is off because Qt would otherwise let Enter in a line edit press a button of the
// dialog, which here could start a calculation.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Without a parent the dialog belongs to the owner window. The owner is kept by reference for its
// connection and store list, so it must outlive this dialog.
TdlgStkBal_MTHCalc::TdlgStkBal_MTHCalc(TdlgStkBal_MTHFilter &owner, QWidget *parent)
    : QDialog(parent ? parent : &owner), m_owner(owner)
{
    setObjectName(QStringLiteral("dlgStkBal_MTHCalc"));
    setWindowTitle(QStringLiteral("Stock Balance - MONTHLY | Data Calc"));
    buildControls();
    // The combo is not editable, so a default store that is not in the list leaves the selection
    // as it was.
    wwDBLookupCombo1->setCurrentText(session::appSettings().DefaultStore.trimmed());
    const platform::IniFile ini(registerIni());
    QLineEdit *const edits[] = {Edit1, Edit2, Edit3};
    for (size_t i = 0; i < std::size(Settings); ++i)
        edits[i]->setText(ini.readString(General, QLatin1String(Settings[i].key), QLatin1String(Settings[i].def)));
}

QString TdlgStkBal_MTHCalc::registerIni() const { return session::appSettings().registerIniPath(); }

// Creates every control the other methods use through the member pointers, which are null until
// this has run.
void TdlgStkBal_MTHCalc::buildControls()
{
    auto *grid = new QGridLayout;
    const QDate today = platform::today();
    const auto picker = [this](const char *name, const QDate &date) {
        auto *p = new ui::DateEdit(date, this);
        p->setObjectName(QLatin1String(name));
        return p;
    };
    // Every kind sums its month from the first: From shows where the sums start.
    wwDBDateTimePicker1 = picker("wwDBDateTimePicker1", QDate(today.year(), today.month(), 1));
    wwDBDateTimePicker2 = picker("wwDBDateTimePicker2", today);
    cbStore = new QCheckBox(QStringLiteral("Select Store"), this);
    cbStore->setObjectName(QStringLiteral("cbStore"));
    wwDBLookupCombo1 = new QComboBox(this);
    wwDBLookupCombo1->setObjectName(QStringLiteral("wwDBLookupCombo1"));
    // This is the owner's own dataset, not a copy: the loop moves its cursor and leaves it at the
    // end.
    data::Dataset *stores = m_owner.qryStore;
    for (stores->first(); !stores->eof(); stores->next())
        wwDBLookupCombo1->addItem(stores->fieldByName(QStringLiteral("M_CODE")).asString());
    grid->addWidget(new QLabel(QStringLiteral("Date FROM"), this), 0, 0);
    grid->addWidget(wwDBDateTimePicker1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("TO"), this), 0, 2);
    grid->addWidget(wwDBDateTimePicker2, 0, 3);
    grid->addWidget(cbStore, 1, 0);
    grid->addWidget(wwDBLookupCombo1, 1, 1);
    // The settings take rows 2, 3 and 4. After the loop row is 5, so SAVE at row - 1 stands beside
    // the last edit.
    int row = 2;
    QLineEdit **edits[] = {&Edit1, &Edit2, &Edit3};  // in Settings order
    for (size_t i = 0; i < std::size(Settings); ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(Settings[i].edit));
        grid->addWidget(new QLabel(QLatin1String(Settings[i].caption), this), row, 0);
        grid->addWidget(edit, row++, 1);
        *edits[i] = edit;
    }
    cxButton11 = button(this, QStringLiteral("cxButton11"), QStringLiteral("SAVE"));
    grid->addWidget(cxButton11, row - 1, 2);
    connect(cxButton11, &QPushButton::clicked, this, [this] { platform::runHandler([this] { cxButton11Click(); }); });

    auto *kinds = new QGridLayout;
    int i = 0;
    // Five buttons to a row: the seventh kind has i = 6 and lands in row 1, column 1. The click
    // handler keeps a reference to the kind, so the list from monthKinds() must last as long as
    // the dialog.
    for (const MonthKind &kind : monthKinds()) {
        QPushButton *b = button(this, QLatin1String(kind.buttonName), QLatin1String(kind.caption));
        kinds->addWidget(b, i / 5, i % 5);
        ++i;
        kindButtons << b;
        connect(b, &QPushButton::clicked, this, [this, &kind] { platform::runHandler([this, &kind] { runKind(kind); }); });
    }

    // Returns the memo together with the layout that holds it and its CLS button, as the caller
    // needs the first for the member and the second for placing.
    const auto memo = [this](const char *name, const char *clsName) {
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(name));
        m->setReadOnly(true);
        QPushButton *cls = button(this, QLatin1String(clsName), QStringLiteral("CLS"));
        connect(cls, &QPushButton::clicked, m, &QPlainTextEdit::clear);
        auto *box = new QVBoxLayout;
        box->addWidget(m, 1);
        box->addWidget(cls, 0, Qt::AlignRight);
        return std::pair{m, box};
    };
    auto [sqlMemo, sqlBox] = memo("MemoSQL", "cxButtonCLS_SQL");
    auto [logMemo, logBox] = memo("MemoLOG", "cxButtonCLS_LOG");
    MemoSQL = sqlMemo;
    MemoLOG = logMemo;
    auto *memos = new QHBoxLayout;
    memos->addLayout(sqlBox);
    memos->addLayout(logBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(kinds);
    layout->addLayout(memos, 1);
    resize(900, 560);
}

CalcChoices TdlgStkBal_MTHCalc::choices() const
{
    CalcChoices c;
    c.from = wwDBDateTimePicker1->date();
    c.to = wwDBDateTimePicker2->date();
    // An empty store means that the box is not ticked. runKind relies on this and refuses a ticked
    // box with no store, which would otherwise look the same.
    if (cbStore->isChecked())
        c.store = wwDBLookupCombo1->currentText();
    c.ownUse = Edit1->text().trimmed();
    c.damage = Edit2->text().trimmed();
    c.hq = Edit3->text().trimmed();
    return c;
}

// Stops at the first setting that cannot be written; those before it stay written. Running a kind
// does not need a save first, since choices() reads the edits themselves.
void TdlgStkBal_MTHCalc::cxButton11Click()
{
    const QLineEdit *const edits[] = {Edit1, Edit2, Edit3};
    for (size_t i = 0; i < std::size(Settings); ++i)
        if (!session::WriteSetting(registerIni(), General, QLatin1String(Settings[i].key), edits[i]->text()))
            return;
}

// Refusals come first and change nothing: already running, no right, wrong range, no store. Only
// then is the run marked as started, the sums read and the month written.
bool TdlgStkBal_MTHCalc::runKind(const MonthKind &kind)
{
    if (m_running)
        return false;
    if (!mayWriteMonthFigures()) {
        platform::Messages::error(QStringLiteral("Access Denied !\r\nUser was not allow to change the monthly figures."));
        return false;
    }
    const CalcChoices c = choices();
    const QString wrongRange = rangeError(c.from, c.to);
    if (!wrongRange.isEmpty()) {
        platform::Messages::error(wrongRange);
        return false;
    }
    if (cbStore->isChecked() && c.store.isEmpty()) {
        platform::Messages::error(QStringLiteral("Please choose the store."));
        return false;
    }
    // No second kind may start before this one has written or failed.
    m_running = true;
    for (QPushButton *b : std::as_const(kindButtons))
        b->setEnabled(false);
    // Declared right after the buttons are disabled, so that its destructor enables them again on
    // each way out, including an exception other than DatabaseError.
    struct Done {
        TdlgStkBal_MTHCalc *self;
        ~Done()
        {
            self->m_running = false;
            for (QPushButton *b : std::as_const(self->kindButtons))
                b->setEnabled(true);
        }
    } done{this};
    // Lives outside the try block so that the catch can still show the selects gathered before the
    // failure.
    KindRun run;
    try {
        // All sums are read before the first write, so a failing select ends the run with the
        // stored figures untouched.
        const KindSums sums = readKindSums(*m_owner.CoData2, kind, c, run);
        writeKindSums(*m_owner.CoData2, kind, sums, c, run);
    } catch (const data::DatabaseError &e) {
        for (const QString &sql : std::as_const(run.selects))
            MemoSQL->appendPlainText(sql);
        platform::Messages::error(QStringLiteral("%1 was not calculated; nothing was written:\r\n%2")
                                      .arg(QLatin1String(kind.caption), QString::fromStdString(e.what())));
        return false;
    }
    for (const QString &sql : std::as_const(run.selects))
        MemoSQL->appendPlainText(sql);
    // Written statements are logged only after success; after a failure MemoLOG gets nothing, as
    // none of them took effect.
    for (const QString &sql : std::as_const(run.statements))
        MemoLOG->appendPlainText(sql.trimmed());
    // A kind with several groups reports each of them in its own message.
    for (const KindGroup &group : kind.groups)
        platform::Messages::plain(QLatin1String(group.message));
    return true;
}

}  // namespace stockbalance::monthly
