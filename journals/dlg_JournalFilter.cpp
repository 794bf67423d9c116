#include "journals/dlg_JournalFilter.h"

#include "app/AppSettings.h"
#include "app/CurrentUser.h"
#include "framework/LookCboDlg2.h"
#include "journals/dm_StockJournal.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace journals {

namespace {

const QStringList statusItems = {QStringLiteral("Inbox"), QStringLiteral("Hold"), QStringLiteral("Post"),
                                 QStringLiteral("Trash")};
const QStringList outstandingItems = {QStringLiteral("All"), QStringLiteral("Un-Retrieve"), QStringLiteral("Partial"),
                                      QStringLiteral("Cancelled")};

framework::TLookupComboDg *makeLookupCombo(QWidget *parent, const QString &name, data::Dataset *list)
{
    auto *combo = new framework::TLookupComboDg(parent);
    combo->setObjectName(name);
    combo->setLookupTable(list);
    combo->setLookupField(QStringLiteral("M_CODE"));
    combo->setSelected({QStringLiteral("M_CODE\t10\tCode"), QStringLiteral("M_DESC\t30\tDescription"),
                        QStringLiteral("M_ODESC\t30\tOther Description")});
    combo->SetDefaultMatch(app::appSettings().DefaultSearchMatch);
    combo->setAutoDropDown(true);  // typing drops the list down
    return combo;
}

QWidget *makeRangeControl(QWidget *parent, const RangeDefinition &range, const QString &name, bool isTo,
                          TdmStockJournal &dm)
{
    switch (range.kind) {
    case RangeKind::Date: {
        auto *edit = new QDateEdit(QDate::currentDate(), parent);
        edit->setObjectName(name);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        edit->setCalendarPopup(true);
        return edit;
    }
    case RangeKind::RefNo: {
        auto *edit = new QLineEdit(isTo ? QStringLiteral("9999999999") : QStringLiteral("0000000000"), parent);
        edit->setObjectName(name);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edit));
        return edit;
    }
    case RangeKind::Code:
        break;
    }
    return makeLookupCombo(parent, name, range.lookup ? range.lookup(dm) : nullptr);
}

QVariant rangeValue(const QWidget *w)
{
    if (auto *date = qobject_cast<const QDateEdit *>(w))
        return date->date();
    auto *edit = qobject_cast<const QLineEdit *>(w);
    return edit ? QVariant(edit->text()) : QVariant();
}

QGroupBox *makeRadioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &items,
                          int columns)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QGridLayout(box);
    for (int i = 0; i < items.size(); ++i)
        layout->addWidget(new QRadioButton(items.at(i), box), i / columns, i % columns);
    return box;
}

}  // namespace

TdlgJournalFilter::TdlgJournalFilter(JournalDefinition journal, QWidget *parent)
    : QDialog(parent), m_journal(std::move(journal))
{
    setObjectName(m_journal.formName);
    setWindowTitle(m_journal.caption);
    m_dm = std::make_unique<TdmStockJournal>();  // C1
    buildControls();
    FormCreate();
}

TdlgJournalFilter::~TdlgJournalFilter() = default;

void TdlgJournalFilter::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Report Type"), this), 0, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const ReportTypeDefinition &t : m_journal.reportTypes)
        ComboBox1->addItem(t.text);
    top->addWidget(ComboBox1, 0, 1);
    Label16 = new QLabel(QStringLiteral("Outstanding Document"), this);
    Label16->setObjectName(QStringLiteral("Label16"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(outstandingItems);
    ComboBox2->setCurrentIndex(-1);
    Label16->hide();
    ComboBox2->hide();
    top->addWidget(Label16, 1, 0);
    top->addWidget(ComboBox2, 1, 1);

    auto *filterBox = new QGroupBox(QStringLiteral("Filter"), this);
    auto *filterLayout = new QVBoxLayout(filterBox);
    cbFilter = new QCheckBox(QStringLiteral("Filter"), filterBox);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    filterLayout->addWidget(cbFilter);
    Panel1 = new QWidget(filterBox);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *ranges = new QGridLayout(Panel1);
    for (int i = 0; i < m_journal.ranges.size(); ++i) {
        const RangeDefinition &r = m_journal.ranges.at(i);
        ranges->addWidget(new QLabel(r.label, Panel1), i, 0);
        m_from << makeRangeControl(Panel1, r, r.fromControl, false, *m_dm);
        ranges->addWidget(m_from.last(), i, 1);
        ranges->addWidget(new QLabel(QStringLiteral("To"), Panel1), i, 2);
        m_to << makeRangeControl(Panel1, r, r.toControl, true, *m_dm);
        ranges->addWidget(m_to.last(), i, 3);
    }
    Panel1->hide();
    filterLayout->addWidget(Panel1);
    layout->addWidget(filterBox);

    QStringList sortItems;
    for (const SortDefinition &s : m_journal.sorts)
        sortItems << s.item;
    rgSort = makeRadioGroup(this, QStringLiteral("rgSort"), QStringLiteral("Sort By"), sortItems, 2);
    if (auto *first = rgSort->findChild<QRadioButton *>())
        first->setChecked(true);
    layout->addWidget(rgSort);

    auto *storeBox = new QGroupBox(QStringLiteral("Store"), this);
    auto *storeLayout = new QGridLayout(storeBox);
    RadioButton1 = new QRadioButton(QStringLiteral("All Store"), storeBox);
    RadioButton2 = new QRadioButton(QStringLiteral("Select By Store"), storeBox);
    RadioButton3 = new QRadioButton(QStringLiteral("Select By Region"), storeBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton2->setChecked(true);
    wwDBLookupCombo17 = makeLookupCombo(storeBox, QStringLiteral("wwDBLookupCombo17"), m_dm->tblStore);
    wwDBLookupCombo18 = makeLookupCombo(storeBox, QStringLiteral("wwDBLookupCombo18"), m_dm->tblRegion);
    wwDBLookupCombo18->setEnabled(false);
    storeLayout->addWidget(RadioButton1, 0, 0);
    storeLayout->addWidget(RadioButton2, 1, 0);
    storeLayout->addWidget(wwDBLookupCombo17, 1, 1);
    storeLayout->addWidget(RadioButton3, 2, 0);
    storeLayout->addWidget(wwDBLookupCombo18, 2, 1);
    layout->addWidget(storeBox);

    rgStatus = makeRadioGroup(this, QStringLiteral("rgStatus"), QStringLiteral("Status"), statusItems, 4);
    rgStatus->findChildren<QRadioButton *>().at(2)->setChecked(true);
    layout->addWidget(rgStatus);

    auto *buttons = new QHBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("OK"), this);
    cxButton2 = new QPushButton(QStringLiteral("Close"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    layout->addLayout(buttons);

    connect(cbFilter, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { cbFilterClick(); }); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton3Click(); });
    connect(cxButton1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TdlgJournalFilter::FormCreate()
{
    // C2: the default store and its region.
    data::Dataset &stores = *m_dm->tblStore;
    if (stores.locate(QStringLiteral("M_CODE"), app::appSettings().DefaultStore)) {
        wwDBLookupCombo17->setText(stores.fieldByName(QStringLiteral("M_CODE")).asString());
        wwDBLookupCombo18->setText(stores.fieldByName(QStringLiteral("M_REGION")).asString());
    }
    // C3: the date ranges from the first of the month; a valid-date "to"
    // end (the second date range) at today plus the valid days.
    const QDate today = QDate::currentDate();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    bool ok = false;
    const int validDays = app::appSettings().ValidDays.trimmed().toInt(&ok);
    int dateRange = 0;
    for (int i = 0; i < m_journal.ranges.size(); ++i) {
        if (m_journal.ranges.at(i).kind != RangeKind::Date)
            continue;
        static_cast<QDateEdit *>(m_from.at(i))->setDate(firstOfMonth);
        static_cast<QDateEdit *>(m_to.at(i))->setDate(dateRange == 1 ? today.addDays(ok ? validDays : 0) : today);
        ++dateRange;
    }
    // C4, C5, C6.
    BaseSql = m_dm->tblMLedger->sql().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    ComboBox1->setCurrentIndex(0);
    ApplyUserRestriction();
}

QWidget *TdlgJournalFilter::rangeFrom(int i) const { return m_from.value(i); }
QWidget *TdlgJournalFilter::rangeTo(int i) const { return m_to.value(i); }

void TdlgJournalFilter::setRangeCode(int i, const QString &from, const QString &to)
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_from.value(i)))
        edit->setText(from);
    if (auto *edit = qobject_cast<QLineEdit *>(m_to.value(i)))
        edit->setText(to);
}

int TdlgJournalFilter::ShowFilter(const QString &mode)
{
    ReportMode = mode;
    if (mode == u"OUT" && m_journal.hasOutstanding) {
        setWindowTitle(QStringLiteral("Outstanding ") + m_journal.caption);
        Label16->show();
        ComboBox2->show();
        ComboBox2->setCurrentIndex(0);
    } else {
        ComboBox2->setCurrentIndex(-1);
    }
    return platform::Modal::exec(this);
}

void TdlgJournalFilter::cbFilterClick()
{
    if (cbFilter->isChecked()) {
        Panel1->show();
        Panel1->repaint();
        if (RangeDefaultsLoaded != u"Y")
            LoadRangeDefaults();
    } else {
        Panel1->hide();
    }
}

void TdlgJournalFilter::LoadRangeDefaults()
{
    RangeDefaultsLoaded = QStringLiteral("Y");
    for (int i = 0; i < m_journal.ranges.size(); ++i) {
        const RangeDefinition &r = m_journal.ranges.at(i);
        data::Dataset *list = r.lookup ? r.lookup(*m_dm) : nullptr;
        if (!r.toDefaultsToLastCode || !list)
            continue;
        list->last();
        if (!list->isEmpty())
            static_cast<QLineEdit *>(m_to.at(i))->setText(list->fieldByName(QStringLiteral("M_CODE")).asString());
    }
}

void TdlgJournalFilter::RadioButton1Click()
{
    wwDBLookupCombo17->setEnabled(false);
    wwDBLookupCombo18->setEnabled(false);
}

void TdlgJournalFilter::RadioButton2Click()
{
    wwDBLookupCombo17->setEnabled(true);
    wwDBLookupCombo18->setEnabled(false);
}

void TdlgJournalFilter::RadioButton3Click()
{
    wwDBLookupCombo17->setEnabled(false);
    wwDBLookupCombo18->setEnabled(true);
}

void TdlgJournalFilter::ApplyUserRestriction()
{
    const app::CurrentUser &user = app::currentUser();
    if (user.UserLinkType != 0 && m_journal.personRange >= 0) {
        LockRestrictedFilter();
        setRangeCode(m_journal.personRange, user.UserCode, user.UserCode);
    }
    if (user.isSupplierLogin() && m_journal.supplierRange >= 0) {
        LockRestrictedFilter();
        setRangeCode(m_journal.supplierRange, user.UserCode, user.UserCode);
    }
}

void TdlgJournalFilter::LockRestrictedFilter()
{
    const app::CurrentUser &user = app::currentUser();
    cbFilter->setChecked(true);
    cbFilterClick();
    cbFilter->setEnabled(false);
    auto lock = [this](int range) {
        if (range < 0)
            return;
        m_from.at(range)->setEnabled(false);
        m_to.at(range)->setEnabled(false);
    };
    if (user.UserLinkType != 0)
        lock(m_journal.personRange);
    if (user.isSupplierLogin())
        lock(m_journal.supplierRange);
}

int TdlgJournalFilter::checkedIndex(QGroupBox *group) const
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked())
            return i;
    return -1;
}

JournalChoices TdlgJournalFilter::choices() const
{
    JournalChoices c;
    c.filter = cbFilter->isChecked();
    for (int i = 0; i < m_journal.ranges.size(); ++i)
        c.ranges << RangeChoice{rangeValue(m_from.at(i)), rangeValue(m_to.at(i))};
    c.sort = checkedIndex(rgSort);
    c.status = checkedIndex(rgStatus);
    c.scope = RadioButton1->isChecked()   ? StoreScope::All
              : RadioButton3->isChecked() ? StoreScope::Region
                                          : StoreScope::Store;
    c.storeCode = c.scope == StoreScope::Region ? wwDBLookupCombo18->text() : wwDBLookupCombo17->text();
    c.reportMode = ReportMode;
    return c;
}

QStringList TdlgJournalFilter::regionStores(const QString &region)
{
    data::Dataset &q = *m_dm->qryStore;
    q.close();
    q.setSql(QStringLiteral("Select M_Code From Mas_Store Where M_Region = ") + data::quotedStr(region));
    q.open();
    QStringList stores;
    for (q.first(); !q.eof(); q.next())
        stores << q.fieldByName(QStringLiteral("M_CODE")).asString();
    return stores;
}

QString TdlgJournalFilter::storeCaption(const JournalChoices &c) const
{
    auto describe = [](data::Dataset *list, const QString &code) {
        return list->locate(QStringLiteral("M_CODE"), code)
                   ? list->fieldByName(QStringLiteral("M_DESC")).asString()
                   : QString();
    };
    switch (c.scope) {
    case StoreScope::All:
        break;
    case StoreScope::Store:
        return c.storeCode + QStringLiteral(" (") + describe(m_dm->tblStore, c.storeCode) + u')';
    case StoreScope::Region:
        return QStringLiteral("All Store In ") + c.storeCode + QStringLiteral(" (") +
               describe(m_dm->tblRegion, c.storeCode) + u')';
    }
    return QStringLiteral("All Store");
}

void TdlgJournalFilter::BitBtn1Click()
{
    // 1. The outstanding variant.
    if (ComboBox2->currentIndex() >= 0)
        ReportMode = outstandingMode(ComboBox2->currentIndex(), ReportMode);
    JournalChoices c = choices();
    c.reportMode = ReportMode;
    // 2. Every failing range in one message; nothing runs.
    const QString errors = rangeErrors(m_journal, c);
    if (!errors.isEmpty()) {
        platform::Messages::error(rangeErrorMessage(errors));
        platform::abortSilently();
    }
    // 4, 5, 7: captions and the region's stores.
    SortCaption = c.sort >= 0 && c.sort < m_journal.sorts.size() ? m_journal.sorts.at(c.sort).caption : QString();
    StoreCaption = storeCaption(c);
    if (c.scope == StoreScope::Region)
        c.regionStores = regionStores(c.storeCode);
    // 9, 10: criteria.
    FilterCriteria = app::appSettings().ReportWithFilterCriteria == u"T" ? filterCriteria(m_journal, c) : QString();
    // 11, 12: the header SQL.
    const QString sql = journalSql(BaseSql, m_journal, c);
    data::Dataset &headers = *m_dm->tblMLedger;
    headers.close();
    headers.clearSql();
    headers.setSql(sql);
    headers.open();
    showReport();
}

void TdlgJournalFilter::showReport()
{
    // 13. By the first character of the report type.
    const QString type = ComboBox1->currentText();
    for (const ReportTypeDefinition &t : m_journal.reportTypes) {
        if (type.isEmpty() || t.text.isEmpty() || t.text.at(0) != type.at(0) || !t.create)
            continue;
        std::unique_ptr<QDialog> report(t.create(*this));
        platform::Modal::exec(report.get());
        return;
    }
}

void TdlgJournalFilter::BitBtn2Click()
{
    reject();
}

void TdlgJournalFilter::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TdlgJournalFilter::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    // The data module ends with the filter that created it.
    m_dm.reset();
}

}  // namespace journals
