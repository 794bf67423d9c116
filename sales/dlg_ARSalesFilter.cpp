// The AR sales filter shape: its controls, Extract's captions and OK's texts.

#include "sales/dlg_ARSalesFilter.h"

#include "session/CurrentUser.h"
#include "framework/LookCboDlg2.h"
#include "framework/filter/FilterControls.h"
#include "platform/core/DateFormat.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "sales/ArFilterTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sales {

using namespace framework::analysis;
using namespace framework::filter;

namespace {

// Turns the controls of an AR sales filter into the choices, captions and filter texts its queries
// need. The constructor passes the module's lists to the analysis filter, adds the boxes the
// configuration asks for and then settles which ranges are open. At Extract, extractionChoices
// reads the controls and loads the group names, withArCaptions fills the captions still empty and
// completeExtraction shows the statement. filterTexts reads the ranges and ticks separately. Apart
// from the status buttons, which are made in any case, the controls of an option switched off stay
// null, so code that reads them tests first.
AnalysisFilterDefinition analysisDefinition(TdmARSalesFilter &m, const ArFilterConfig &c)
{
    AnalysisFilterDefinition d;
    d.formName = c.formName;
    d.caption = c.caption;
    d.titles = {c.caption};
    d.lists = {m.QueryStore, m.QueryRegion,     m.qryStore,      m.QueryBrand, m.QueryCategory,
               m.QueryGroup, m.QueryDepartment, m.QuerySupplier, m.QueryStock, m.names.app};
    // The position in this list is the grouping index that TdmARSalesFilter::groupList takes, 0
    // for brand up to 4 for supplier. A new or moved entry needs the same change there, or rows
    // get names from the wrong list.
    d.groupings = {QStringLiteral("Group By Brand"), QStringLiteral("Group By Category"),
                   QStringLiteral("Group By Group"), QStringLiteral("Group By Department"),
                   QStringLiteral("Group By Default Supplier")};
    d.sorts = c.sorts;
    d.criteriaAlways = true;
    return d;
}

QGroupBox *box(QWidget *parent, const char *name, const QString &title)
{
    auto *b = new QGroupBox(title, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

// Three cases are tried in order and the first that applies decides: a restricted user, then a
// summary whose ranges follow the grouping, then the "Sku Code" tick. A restriction therefore also
// holds in a summary.
void TdlgARSalesFilter::enableRanges()
{
    RangePanel *r = ranges();
    if (restricted()) {
        // The user's own level stays as the restriction left it; nothing else opens.
        const int level = levels().user().level;
        // A negative level gives -1, which equals no range number, so the loop below closes every
        // range.
        const int own = level >= 0 ? levels().map().levels[size_t(level)] : -1;
        for (int i = BrandRange; i <= PluRange; ++i)
            r->setRangeEnabled(i, i == own);
        // The tick is cleared as well as disabled because filterTexts reads it even from a
        // disabled box.
        cbPluOnly->setChecked(false);
        cbPluOnly->setEnabled(false);
        return;
    }
    if (summary() && m_config.summaryRangesByGrouping) {
        cbPluOnly->setChecked(false);
        cbPluOnly->setEnabled(false);
        // Range numbers are compared directly with the grouping index, so both must keep the same
        // order: with index 2, only the range numbered 2 opens.
        for (int i = BrandRange; i <= PluRange; ++i)
            r->setRangeEnabled(i, i == groupingIndex());
        return;
    }
    cbPluOnly->setEnabled(true);
    // The tick swaps the two sides: ticked opens the item range alone, unticked opens brand to
    // supplier and closes the item range.
    const bool sku = cbPluOnly->isChecked();
    for (int i = BrandRange; i <= SupplierRange; ++i)
        r->setRangeEnabled(i, !sku);
    r->setRangeEnabled(PluRange, sku);
}

// The text shown in the store box is ignored; the caption is made from the store choice itself.
QString TdlgARSalesFilter::storeCaption(const StoreChoice &store, const QString &) const
{
    return storeCodeCaption(store);
}

// The base is built first and reads definition.config, so the move into m_config has to come after
// it, as it does in this initializer order.
TdlgARSalesFilter::TdlgARSalesFilter(ArShapeDefinition definition, QWidget *parent)
    : TdlgAnalysisFilter(analysisDefinition(definition.module, definition.config), definition.config.caption, parent),
      m_arModule(definition.module), m_config(std::move(definition.config))
{
    buildArChoices();
    // The shape's grouping and sort boxes.
    auto *sortBox = static_cast<QGroupBox *>(sortBy->parentWidget());
    sortBox->setTitle(m_config.sortLabel);
    // Hidden boxes keep their controls, so choices() still reads a grouping and a sort from them.
    if (!m_config.groupingAndSort) {
        groupBy->parentWidget()->hide();
        sortBox->hide();
    }
    if (!m_config.sortChoice)
        sortBox->hide();
    if (m_config.skuCodeTicked && cbPluOnly->isEnabled())
        cbPluOnly->setChecked(true);
    // Runs last because the ranges depend on the tick set just above, and setChecked does not emit
    // clicked, so no click handler would have updated them.
    ComboBox1Change();  // the ranges of enableRanges()
}

// The counter `at` advances only for boxes that are inserted, which puts them in a fixed order
// ahead of what the layout already holds. With no report format but a status choice, status goes
// to 0 and the dates to 1.
void TdlgARSalesFilter::buildArChoices()
{
    auto *layout = static_cast<QVBoxLayout *>(choicesBox()->layout());
    int at = 0;
    if (m_config.reportFormat) {
        auto *format = box(choicesBox(), "rgReportFormat", QStringLiteral(" Report Format "));
        auto *row = new QHBoxLayout(format);
        rbSkuDetail = new QRadioButton(m_config.detailLabel, format);
        rbSkuDetail->setObjectName(QStringLiteral("rbSkuDetail"));
        rbSkuDetail->setChecked(true);
        rbSummary = new QRadioButton(QStringLiteral("Summary"), format);
        rbSummary->setObjectName(QStringLiteral("rbSummary"));
        row->addWidget(rbSkuDetail);
        row->addWidget(rbSummary);
        layout->insertWidget(at++, format);
        // ComboBoxSort2 and CbCustomer are made further down. The handler captures `this` and
        // reads the members at the click, so it sees them then, or null where they are not
        // configured.
        for (QRadioButton *b : {rbSkuDetail, rbSummary})
            connect(b, &QRadioButton::clicked, this, [this] {
                platform::runHandler([this] {
                    enableRanges();
                    const bool detail = !summary();
                    for (QWidget *w : {static_cast<QWidget *>(sortBy), static_cast<QWidget *>(ComboBoxSort2),
                                       static_cast<QWidget *>(CbCustomer)})
                        if (w)
                            w->setEnabled(detail);
                    if (!detail && CbCustomer) {
                        // A summary takes no customer range. Going back to detail leaves the box
                        // unticked, and CbCustomerClick is called by hand because setChecked emits
                        // no clicked signal.
                        CbCustomer->setChecked(false);
                        CbCustomerClick();
                    }
                });
            });
    }
    auto *statusBox = box(choicesBox(), "rgStatus", QStringLiteral(" Status "));
    auto *statusRow = new QHBoxLayout(statusBox);
    // The button ids 0 to 3 are cast to SalesStatus in status(), so the order of the names must
    // follow that enum. The group exists even when the box is hidden, which leaves Post as the
    // fixed status.
    rgStatus = new QButtonGroup(statusBox);
    const char *statuses[] = {"Inbox", "Hold", "Post", "Trash"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QLatin1String(statuses[i]), statusBox);
        b->setObjectName(QStringLiteral("rbStatus") + QLatin1String(statuses[i]));
        rgStatus->addButton(b, i);
        statusRow->addWidget(b);
    }
    rgStatus->button(int(SalesStatus::Post))->setChecked(true);
    if (m_config.statusChoice)
        layout->insertWidget(at++, statusBox);
    else
        statusBox->hide();

    auto *dates = box(choicesBox(), "GroupBoxDate", QStringLiteral("Date From"));
    auto *dateRow = new QHBoxLayout(dates);
    DateTimePicker1 = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker1"), false, nullptr));
    DateTimePicker2 = static_cast<QDateEdit *>(rangeControl(dates, RangeKind::Date, QStringLiteral("DateTimePicker2"), true, nullptr));
    const QDate today = platform::today();
    // The period opens as the month so far: on the 17th, it runs from the 1st to the 17th.
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    dateRow->addWidget(DateTimePicker1);
    dateRow->addWidget(DateTimePicker2);
    layout->insertWidget(at++, dates);

    if (!m_config.sort2Label.isEmpty()) {
        auto *sortBox = box(choicesBox(), "PanelSort2", m_config.sort2Label);
        auto *row = new QHBoxLayout(sortBox);
        ComboBoxSort2 = new QComboBox(sortBox);
        ComboBoxSort2->setObjectName(QStringLiteral("ComboBoxSort2"));
        ComboBoxSort2->addItems(m_config.sorts2);
        row->addWidget(ComboBoxSort2);
        layout->insertWidget(at++, sortBox);
    }
    if (m_config.customerRange) {
        auto *customers = box(choicesBox(), "GroupBoxCustomer", QString());
        auto *row = new QHBoxLayout(customers);
        CbCustomer = new QCheckBox(QStringLiteral("Customer Filter"), customers);
        CbCustomer->setObjectName(QStringLiteral("CbCustomer"));
        LookupCboCustomer1 = codeLookupCombo(customers, QStringLiteral("LookupCboCustomer1"), m_arModule.QueryCustomer);
        LookupCboCustomer2 = codeLookupCombo(customers, QStringLiteral("LookupCboCustomer2"), m_arModule.QueryCustomer);
        data::Dataset &list = *m_arModule.QueryCustomer;
        // Moves to the last customer so that its code becomes the upper end of the range; an empty
        // list leaves that end as it was created.
        list.last();
        if (!list.isEmpty())
            LookupCboCustomer2->setText(list.fieldByName(QStringLiteral("M_CODE")).asString());
        row->addWidget(CbCustomer);
        row->addWidget(LookupCboCustomer1);
        row->addWidget(LookupCboCustomer2);
        layout->insertWidget(at++, customers);
        connect(CbCustomer, &QCheckBox::clicked, this, [this] { platform::runHandler([this] { CbCustomerClick(); }); });
        // The box starts unticked, so this first call disables both customer lookups.
        CbCustomerClick();
    }
    if (m_config.queryMemo) {
        Memo1 = new QPlainTextEdit(choicesBox());
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setReadOnly(true);
        Memo1->setMaximumHeight(80);
        layout->addWidget(Memo1);
    }
}

void TdlgARSalesFilter::CbCustomerClick()
{
    const bool on = CbCustomer && CbCustomer->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(LookupCboCustomer1), static_cast<QWidget *>(LookupCboCustomer2)})
        if (w)
            w->setEnabled(on);
}


bool TdlgARSalesFilter::summary() const { return rbSummary && rbSummary->isChecked(); }

// checkedId() is -1 when no button is checked; the clamp turns that into 0, Inbox.
SalesStatus TdlgARSalesFilter::status() const { return SalesStatus(qBound(0, rgStatus->checkedId(), 3)); }

ArChoices TdlgARSalesFilter::choices(const ExtractChoices &base) const
{
    ArChoices c;
    c.from = DateTimePicker1->date();
    c.to = DateTimePicker2->date();
    c.status = status();
    c.store = base.store;
    c.grouping = groupingIndex();
    // An empty combo box has index -1, which is read as the first sort.
    c.sort = qMax(0, sortBy->currentIndex());
    c.sort2 = ComboBoxSort2 ? qMax(0, ComboBoxSort2->currentIndex()) : 0;
    c.summary = summary();
    // Both customer codes stay empty unless this is true.
    c.customerRange = CbCustomer && CbCustomer->isChecked() && !c.summary;
    if (c.customerRange) {
        c.customerFrom = LookupCboCustomer1->text();
        c.customerTo = LookupCboCustomer2->text();
    }
    // The term names the column through the alias MAS, so a statement that uses it must define
    // that alias.
    c.restrictionTerm = restrictionSqlTerm(QStringLiteral("MAS.M_Default_Supplier"));
    return c;
}

// The names are loaded for the same grouping that the query will use, before the result rows look
// them up.
ArChoices TdlgARSalesFilter::extractionChoices(const ExtractChoices &base)
{
    const ArChoices c = choices(base);
    m_arModule.loadGroupNames(c.grouping, m_config.missingGroupName);
    return c;
}

Extraction TdlgARSalesFilter::withArCaptions(const ArChoices &c, Extraction e) const
{
    // The pattern is for platform::formatDateTime; in Qt's own date formats, mm would mean
    // minutes.
    const QString format = QStringLiteral("dd/mm/yyyy");
    const auto byDefault = [](QString &caption, const QString &text) {
        if (caption.isEmpty())
            caption = text;
    };
    byDefault(e.captions.dateRange, QStringLiteral("Date Range : ") +
                                        platform::formatDateTime(format, c.from.startOfDay()) + m_config.dateSeparator +
                                        platform::formatDateTime(format, c.to.startOfDay()));
    byDefault(e.captions.status, arStatusCaption(c.status));
    byDefault(e.captions.group, arGroupCaption(c.grouping));
    return e;
}

ArTables TdlgARSalesFilter::tables() const { return arTables(m_arModule.names.stk, m_arModule.names.app); }

void TdlgARSalesFilter::completeExtraction(Extraction &e)
{
    // The base goes first, so the memo shows the statement as the base leaves it.
    TdlgAnalysisFilter::completeExtraction(e);
    if (Memo1)
        Memo1->setPlainText(e.sql);
}

FilterTexts TdlgARSalesFilter::filterTexts() const
{
    const QList<RangeValue> v = ranges()->values();
    // QList::value gives a default entry for an index beyond the list, so a missing range reads as
    // a default one instead of failing.
    auto range = [&v](int i) { return CodeRange{v.value(i).from.toString(), v.value(i).to.toString()}; };
    ArOkInput in;
    in.summary = summary();
    in.grouping = groupingIndex();
    in.filter = cbFilter->isChecked();
    in.skuCode = cbPluOnly->isChecked();
    // The item range comes first here, although the panel numbers it after the others.
    in.ranges = {range(PluRange), range(BrandRange), range(CategoryRange), range(GroupRange), range(DepartmentRange),
                 range(SupplierRange)};
    in.restriction = {levels().user(), levels().allTicked()};
    return arFilterTexts(in);
}

}  // namespace sales
