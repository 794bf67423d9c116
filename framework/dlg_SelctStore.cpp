// The modal tick list of stores, narrowed by region.

#include "framework/dlg_SelctStore.h"

#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/SqlText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace framework {

namespace {

// The system-data connection of the rights module.
const QString systemDatabase = QStringLiteral("CoMainMenuDB");

// Runs `sql` in a temporary query and hands each row to `row`; a database
// error is shown with its own text.
void forEachRow(const QString &sql, const std::function<void(data::Dataset &)> &row)
{
    // The try block encloses the whole loop, so an exception thrown by the row callback is shown
    // too and ends the listing. Rows already handed over keep their effect, and the constructor
    // carries on after a failed query.
    try {
        // The query lives only for this call, so a callback must copy the values it needs and not
        // keep the reference.
        data::Dataset query;
        query.setDatabaseName(systemDatabase);
        query.setSql(sql);
        query.open();
        for (query.first(); !query.eof(); query.next())
            row(query);
    } catch (const std::exception &e) {
        platform::Messages::error(QString::fromUtf8(e.what()));
    }
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    // The parent owns the button, so nobody deletes it by hand.
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

TdlgSelctStore::TdlgSelctStore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelctStore"));
    setWindowTitle(QStringLiteral("Select Store"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Store"), QStringLiteral("Description"), QStringLiteral("Region")});
    ListView1->setColumnWidth(0, 72);
    ListView1->setColumnWidth(1, 255);
    ListView1->setColumnWidth(2, 75);
    SBtnTickAll = button(this, "SBtnTickAll", QStringLiteral("Tick All"));
    SBtnUnTick = button(this, "SBtnUnTick", QStringLiteral("Un-tick"));
    cboRegion = new QComboBox(this);
    cboRegion->setObjectName(QStringLiteral("cboRegion"));
    cboRegion->setEditable(false);  // no typing
    // Routes the box's key presses through eventFilter below before the box sees them.
    cboRegion->installEventFilter(this);
    SBtnDefault = button(this, "SBtnDefault", QStringLiteral("..."));
    SBtnDefault->setToolTip(QStringLiteral("Default"));
    SBtnOK = button(this, "SBtnOK", QStringLiteral("OK"));
    SBtnCancel = button(this, "SBtnCancel", QStringLiteral("Cancel"));

    auto *row = new QHBoxLayout;
    row->addWidget(SBtnTickAll);
    row->addWidget(SBtnUnTick);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Region"), this));
    row->addWidget(cboRegion);
    row->addWidget(SBtnDefault);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SBtnOK);
    buttons->addWidget(SBtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    resize(440, 360);

    const auto bind = [this](QPushButton *b, void (TdlgSelctStore::*handler)()) {
        // Each click goes through runHandler, the common entry for handlers. The member pointer is
        // captured by value because bind's parameter is gone by the time a click arrives.
        connect(b, &QPushButton::clicked, this, [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    bind(SBtnTickAll, &TdlgSelctStore::SBtnTickAllClick);
    bind(SBtnUnTick, &TdlgSelctStore::SBtnUnTickClick);
    bind(SBtnDefault, &TdlgSelctStore::SBtnDefaultClick);
    bind(SBtnOK, &TdlgSelctStore::SBtnOKClick);
    bind(SBtnCancel, &TdlgSelctStore::SBtnCancelClick);

    // Added before the query so that ALL is item 0 even when the regions cannot be read.
    // SBtnDefaultClick compares with this exact text.
    cboRegion->addItem(QStringLiteral("ALL"));
    forEachRow(QStringLiteral("SELECT M_CODE FROM MAS_REGION ORDER BY M_CODE"), [this](data::Dataset &q) {
        cboRegion->addItem(q.fieldByName(QStringLiteral("M_CODE")).asString());
    });
    cboRegion->setCurrentIndex(0);
    // The first listing shows only the default stores, although the region box says ALL. The full
    // list appears once the "..." button is pressed.
    listStores(QStringLiteral("SELECT * FROM MAS_STORE ORDER BY M_CODE"), true);
}

bool TdlgSelctStore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboRegion && event->type() == QEvent::KeyPress) {
        // Only keys that produce printable text are swallowed. "N" or a space stops here, while
        // the arrow keys carry no text and Return carries a control character, so both pass on and
        // the list can still be worked from the keyboard.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgSelctStore::listStores(const QString &sql, bool onlyDefault)
{
    forEachRow(sql, [this, onlyDefault](data::Dataset &q) {
        // The filter is applied per row, not in the SQL, and takes exactly "T"; an empty or
        // lower-case flag leaves the store out.
        if (onlyDefault && q.fieldByName(QStringLiteral("M_DEFAULT")).asString() != u"T")
            return;
        // Giving the tree as parent appends the item and makes the tree its owner. Column 0 must
        // stay the store code, since SBtnOKClick reads the result from there.
        auto *item = new QTreeWidgetItem(ListView1, {q.fieldByName(QStringLiteral("M_CODE")).asString(),
                                                     q.fieldByName(QStringLiteral("M_DESC")).asString(),
                                                     q.fieldByName(QStringLiteral("M_REGION")).asString()});
        // A tree item shows a tick box only once it has a check state, so setting it to unchecked
        // is what makes the box appear.
        item->setCheckState(0, Qt::Unchecked);
    });
}

const QStringList &TdlgSelctStore::SelectStores()
{
    // Blocks until the dialog closes. The result is then read from m_stores, which the OK and
    // Cancel handlers fill or empty.
    platform::Modal::exec(this);
    // A reference to the member, not a copy: showing the dialog again can change what an earlier
    // caller still holds.
    return m_stores;
}

void TdlgSelctStore::SBtnDefaultClick()
{
    // listStores only appends, so the old rows must go first or stores would appear twice. Ticks
    // made so far go with them.
    ListView1->clear();
    const QString region = cboRegion->currentText().trimmed();
    if (region == u"ALL")
        listStores(QStringLiteral("SELECT * FROM MAS_STORE ORDER BY M_CODE"), false);
    else
        listStores(QStringLiteral("SELECT * FROM MAS_STORE WHERE M_REGION=") + data::quotedStr(region) +
                       QStringLiteral(" ORDER BY M_CODE"),
                   false);
}

void TdlgSelctStore::setAllTicked(bool ticked)
{
    // Works on the rows listed now; stores of another region are not in the tree and so are not
    // touched.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void TdlgSelctStore::SBtnTickAllClick() { setAllTicked(true); }
void TdlgSelctStore::SBtnUnTickClick() { setAllTicked(false); }

void TdlgSelctStore::SBtnOKClick()
{
    // Rebuilt from nothing, so codes from an earlier showing do not remain.
    m_stores.clear();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            m_stores << ListView1->topLevelItem(i)->text(0);
    // With an empty list OK does nothing and the dialog stays open. With rows listed but none
    // ticked it closes and returns an empty list.
    if (ListView1->topLevelItemCount() > 0)
        accept();
}

void TdlgSelctStore::SBtnCancelClick()
{
    // Emptied before closing so that SelectStores returns no codes after Cancel, even if an
    // earlier showing had returned some.
    m_stores.clear();
    reject();
}

}  // namespace framework
