// Range controls, code lookup combos and the store box of the filter dialogs.

#include "framework/filter/FilterControls.h"

#include "session/AppSettings.h"
#include "framework/LookCboDlg2.h"
#include "platform/core/IniFile.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/ScreenFit.h"
#include "platform/core/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace framework::filter {

// Builds the widgets that filter dialogs are made of and reads them back as plain values. The
// choice helpers add themselves to the parent's layout, so that layout must exist before they are
// called. RangePanel keeps its from and to controls in two parallel lists whose index is also the
// grid row, and values() returns them in that order. StoreBox pairs radio buttons with code
// combos; choice() turns the ticked one into a StoreChoice, which caption() puts into words.
// StoreBox also looks codes up in the datasets that fill its combos, which moves their current
// row.
QHBoxLayout *okCloseRow(QWidget *owner, QPushButton *&ok, QPushButton *&close)
{
    ok = new QPushButton(QStringLiteral("OK"), owner);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    close = new QPushButton(QStringLiteral("Close"), owner);
    close->setObjectName(QStringLiteral("BitBtn2"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    return row;
}

QGroupBox *choiceBox(QWidget *parent, const QString &name, const QString &title)
{
    auto *b = new QGroupBox(title, parent);
    b->setObjectName(name);
    // The layout installs itself on the box; choiceCombo later finds it through box->layout().
    new QHBoxLayout(b);
    parent->layout()->addWidget(b);
    return b;
}

QComboBox *choiceCombo(QGroupBox *box, const QString &name, const QStringList &items)
{
    auto *c = new QComboBox(box);
    c->setObjectName(name);
    c->addItems(items);
    box->layout()->addWidget(c);
    return c;
}

QComboBox *choiceRow(QWidget *parent, const QString &box, const QString &title, const QString &name,
                     const QStringList &items, int current)
{
    QComboBox *c = choiceCombo(choiceBox(parent, box, title), name, items);
    c->setCurrentIndex(current);
    return c;
}

QCheckBox *choiceTick(QWidget *parent, const QString &name, const QString &caption, bool checked)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    parent->layout()->addWidget(c);
    return c;
}

void infoColour(QComboBox *combo)
{
    // A style sheet background would leave the highlight's text colour
    // (white) on the pale yellow; both colours are named with it. Only while
    // enabled: a locked combo is drawn as every locked control is.
    combo->setStyleSheet(QStringLiteral("QComboBox:enabled { background: #ffffe1; color: black; "
                                        "selection-background-color: palette(highlight); "
                                        "selection-color: palette(highlighted-text); }"));
}

TLookupComboDg *codeLookupCombo(QWidget *parent, const QString &name, data::Dataset *list)
{
    auto *combo = new TLookupComboDg(parent);
    combo->setObjectName(name);
    combo->setLookupTable(list);
    combo->setLookupField(QStringLiteral("M_CODE"));
    combo->setSelected({QStringLiteral("M_CODE\t10\tCode"), QStringLiteral("M_DESC\t30\tDescription"),
                        QStringLiteral("M_ODESC\t30\tOther Description")});
    combo->SetDefaultMatch(session::appSettings().DefaultSearchMatch);
    combo->setAutoDropDown(true);  // typing drops the list down
    // Room for the longest code, an item code's 15 characters in capitals,
    // and the drop-down button: a window narrower than its ranges squeezes
    // each box to this width, and ten digits' room cut "M100015-WHS" short.
    constexpr int longestCode = 15;
    combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QString(longestCode, QLatin1Char('X'))) + 28);
    return combo;
}

QWidget *rangeControl(QWidget *parent, RangeKind kind, const QString &name, bool isTo, data::Dataset *list)
{
    switch (kind) {
    case RangeKind::Date: {
        // Both ends of a date range start at today, so isTo makes no difference here.
        auto *edit = new ui::DateEdit(platform::today(), parent);
        edit->setObjectName(name);
        return edit;
    }
    case RangeKind::RefNo: {
        // The two starting texts span the whole ten-digit range, so a pair left untouched excludes
        // no ten-digit number.
        auto *edit = new QLineEdit(isTo ? QStringLiteral("9999999999") : QStringLiteral("0000000000"), parent);
        edit->setObjectName(name);
        // The pattern accepts from none to ten digits, so the edit can be emptied or hold a short
        // text such as "123"; nothing pads it with zeros.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edit));
        return edit;
    }
    // Leaves the switch for the shared return below, which builds the lookup combo.
    case RangeKind::Code:
        break;
    }
    return codeLookupCombo(parent, name, list);
}

QVariant rangeControlValue(const QWidget *control)
{
    if (auto *date = qobject_cast<const QDateEdit *>(control))
        return date->date();
    auto *edit = qobject_cast<const QLineEdit *>(control);
    // A null control, or one that is neither a date nor a line edit, gives an invalid QVariant.
    return edit ? QVariant(edit->text()) : QVariant();
}

void setRangeControlText(QWidget *control, const QString &text)
{
    // The cast also yields null for a null control, which setCodes relies on when its index is out
    // of range.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
}

QStringList readRegionStores(data::Dataset &query, const QString &region)
{
    // The caller's earlier text and rows are given up here. Afterwards the query stays open past
    // its last row, and a region without stores gives an empty list.
    query.close();
    query.setSql(regionStoresSql(region));
    query.open();
    QStringList stores;
    for (query.first(); !query.eof(); query.next())
        stores << query.fieldByName(QStringLiteral("M_CODE")).asString();
    return stores;
}

RangePanel::RangePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    // addRange and setRangeVisible cast layout() to QGridLayout without a check, so the panel must
    // keep this kind of layout.
    new QGridLayout(this);
    // Showing the ranges can resize the window before this panel's show event.
    ui::keepOnScreen(window());
}

void RangePanel::showEvent(QShowEvent *event)
{
    ui::keepOnScreen(window());
    QWidget::showEvent(event);
}

void RangePanel::addRange(const QString &label, RangeKind kind, const QString &fromName, const QString &toName,
                          data::Dataset *list)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // Taken before m_from grows, because count() is the size of m_from. For the third range it is
    // 2, which becomes both its grid row and its index in the two lists; setRangeVisible depends
    // on the two being equal.
    const int row = count();
    grid->addWidget(new QLabel(label, this), row, 0);
    m_from << rangeControl(this, kind, fromName, false, list);
    grid->addWidget(m_from.last(), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), row, 2);
    m_to << rangeControl(this, kind, toName, true, list);
    grid->addWidget(m_to.last(), row, 3);
}

QList<RangeValue> RangePanel::values() const
{
    QList<RangeValue> out;
    // Hidden and disabled ranges are included too, so positions match the order of the addRange
    // calls.
    for (int i = 0; i < count(); ++i)
        out << RangeValue{rangeControlValue(m_from.at(i)), rangeControlValue(m_to.at(i))};
    return out;
}

void RangePanel::setCodes(int i, const QString &from, const QString &to)
{
    // value(i) gives nullptr for an index outside the list, so a wrong index changes nothing
    // instead of failing as at(i) would.
    setRangeControlText(m_from.value(i), from);
    setRangeControlText(m_to.value(i), to);
}

void RangePanel::setRangeEnabled(int i, bool enabled)
{
    if (i < 0 || i >= count())
        return;
    m_from.at(i)->setEnabled(enabled);
    m_to.at(i)->setEnabled(enabled);
}

void RangePanel::setRangeVisible(int i, bool visible)
{
    if (i < 0 || i >= count())
        return;
    auto *grid = static_cast<QGridLayout *>(layout());
    // The four columns are the label, the from control, the word "To" and the to control, as
    // addRange placed them.
    for (int column = 0; column < 4; ++column)
        if (QLayoutItem *item = grid->itemAtPosition(i, column); item && item->widget())
            item->widget()->setVisible(visible);
}

bool RangePanel::isRangeVisible(int i) const
{
    // isHidden() reports a row that was hidden on purpose even before the window is shown, when
    // isVisible() would be false for every row.
    return i >= 0 && i < count() && !m_from.at(i)->isHidden();
}

void RangePanel::showSubLevelRanges(const std::array<int, 4> &subRanges)
{
    // The order must match that of subRanges, since one index walks both arrays.
    static const char *const keys[] = {"DISABLE_SUB_BRAND", "DISABLE_SUB_CATEGORY", "DISABLE_SUB_GROUP",
                                       "DISABLE_SUB_DEPARTMENT"};
    const platform::IniFile setup(session::appSettings().setupIniPath());
    // With subRanges {4, 5, 6, 7} and a Setup.ini that holds only DISABLE_SUB_CATEGORY=F, range 5
    // is shown while 4, 6 and 7 fall back to "T" and are hidden. An index the panel lacks, such as
    // -1, is passed over by setRangeVisible.
    for (size_t i = 0; i < subRanges.size(); ++i)
        setRangeVisible(subRanges[i], setup.readString(QStringLiteral("GENERAL"), QLatin1String(keys[i]),
                                                       QStringLiteral("T")) != u"T");
}

StoreBox::StoreBox(QWidget *parent, data::Dataset *stores, data::Dataset *regions, StoreBoxLayout layout)
    : QGroupBox(QStringLiteral("Store"), parent), m_stores(stores), m_regions(regions)
{
    // Only the items are filled in; the name and the ticked option still come from the layout
    // passed in.
    if (layout.items.isEmpty())
        layout.items = standardStoreBox({StoreOption::All, StoreOption::Store, StoreOption::Region}).items;
    setObjectName(layout.name);
    auto *grid = new QGridLayout(this);
    for (const StoreBoxItem &i : layout.items) {
        const int row = int(m_items.size());
        Item item{i.option, new QRadioButton(i.caption, this), nullptr, nullptr};
        item.radio->setObjectName(i.radio);
        grid->addWidget(item.radio, row, 0);
        data::Dataset *list = i.option == StoreOption::Region ? regions : stores;
        // All gets no combo and only Range gets comboTo, so the pointers stay null elsewhere;
        // enableCombosOf tests for that, and choice() reads only the combos its case has.
        if (i.option != StoreOption::All) {
            item.combo = codeLookupCombo(this, i.combo, list);
            grid->addWidget(item.combo, row, 1);
        }
        if (i.option == StoreOption::Range) {
            grid->addWidget(new QLabel(QStringLiteral("To"), this), row, 2);
            item.comboTo = codeLookupCombo(this, i.comboTo, list);
            grid->addWidget(item.comboTo, row, 3);
        }
        m_items << item;
        // The row is captured rather than a pointer to the item, because m_items may move its
        // elements as later items are appended. The radio being switched off also emits toggled,
        // so only the one switched on acts.
        connect(item.radio, &QRadioButton::toggled, this, [this, row](bool on) {
            if (on)
                enableCombosOf(m_items.at(row));
        });
    }
    // If no item has the option layout.ticked, no radio is checked here and choice() returns a
    // default StoreChoice until the user picks one.
    for (const Item &i : std::as_const(m_items))
        if (i.option == layout.ticked) {
            i.radio->setChecked(true);
            enableCombosOf(i);
        }
}

// Returns the first item with this option. The pointer goes into m_items, which is filled only in
// the constructor.
const StoreBox::Item *StoreBox::item(StoreOption option) const
{
    for (const Item &i : m_items)
        if (i.option == option)
            return &i;
    return nullptr;
}

QRadioButton *StoreBox::radio(StoreOption option) const
{
    const Item *i = item(option);
    return i ? i->radio : nullptr;
}

TLookupComboDg *StoreBox::combo(StoreOption option, bool to) const
{
    const Item *i = item(option);
    return i ? (to ? i->comboTo : i->combo) : nullptr;
}

void StoreBox::enableCombosOf(const Item &ticked)
{
    for (const Item &i : std::as_const(m_items))
        for (TLookupComboDg *c : {i.combo, i.comboTo})
            if (c)
                c->setEnabled(&i == &ticked);
}

void StoreBox::selectDefaultStore(const QString &store)
{
    // locate moves the store list to the row that both reads below use. A store that is not listed
    // leaves both combos as they were.
    if (!m_stores || !m_stores->locate(QStringLiteral("M_CODE"), store))
        return;
    if (TLookupComboDg *c = combo(StoreOption::Store))
        c->setText(m_stores->fieldByName(QStringLiteral("M_CODE")).asString());
    // The region is filled in even while another choice is ticked, so switching to the region
    // choice starts from the default store's own region.
    if (TLookupComboDg *c = combo(StoreOption::Region))
        c->setText(m_stores->fieldByName(QStringLiteral("M_REGION")).asString());
}

StoreChoice StoreBox::choice() const
{
    StoreChoice c;
    const Item *ticked = nullptr;
    for (const Item &i : m_items)
        if (i.radio->isChecked())
            ticked = &i;
    if (!ticked)
        return c;
    switch (ticked->option) {
    case StoreOption::All: break;
    case StoreOption::Store:
        c.scope = StoreScope::Store;
        c.code = ticked->combo->text();
        break;
    case StoreOption::Region:
        c.scope = StoreScope::Region;
        c.code = ticked->combo->text();
        break;
    case StoreOption::Range:
        // A range also reports StoreScope::Store, so code that reads the choice must test `range`
        // to tell a single store from a from/to pair.
        c.scope = StoreScope::Store;
        c.range = true;
        c.code = ticked->combo->text();
        c.codeTo = ticked->comboTo->text();
        break;
    }
    return c;
}

QString StoreBox::caption(const StoreChoice &choice) const
{
    data::Dataset *list = choice.scope == StoreScope::Region ? m_regions : m_stores;
    // locate comes last, so the list's row moves only when a description is wanted. For all
    // stores, a range or an unknown code, storeCaption gets an empty description.
    const bool found = choice.scope != StoreScope::All && !choice.range && list && list->locate(QStringLiteral("M_CODE"), choice.code);
    return storeCaption(choice, found ? list->fieldByName(QStringLiteral("M_DESC")).asString() : QString());
}

}  // namespace framework::filter
