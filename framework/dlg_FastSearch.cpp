// The quick locate of the item enquiry screens by SKU code, barcode or ALU.

#include "framework/dlg_FastSearch.h"

#include "platform/core/CurrentInstance.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

namespace framework {

namespace {

// The "Search By" items: caption, field searched, message of a miss.
struct SearchField {
    const char *caption;
    const char *field;
    const char *notFound;
};
// The position of an entry is also its radio button's id: the constructor numbers the buttons 0, 1
// and 2 from this array, and BitBtn1Click uses the checked id as the index back into it. Changing
// the order therefore changes what each number from searchBy means.
const SearchField SearchFields[] = {
    {"Sku Code", "M_PluCode", "Sku Code Not Found !"},
    {"Barcode", "M_Barcode", "Barcode Not Found !"},
    {"ALU", "M_ALU", "ALU Not Found !"},
};

// The keys of the enquiry screens whose item table the dialog may move.
const QStringList TargetKeys{"STOCKAREA", "STOCKCARD", "STOCKMOVE", "STOCKPERF",
                             "STOCKPURC", "STOCKSALE", "STOCKTURN", "SUPPRETURN"};

}  // namespace

// Reads the registration that the constructor sets and the destructor releases.
TdlgFastSearch *dlgFastSearch() { return platform::CurrentInstance<TdlgFastSearch>::get(); }

TdlgFastSearch::TdlgFastSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFastSearch"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fast Search"));
    platform::CurrentInstance<TdlgFastSearch>::set(this);

    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    rgSearchBy = new QGroupBox(QStringLiteral("Search By"), this);
    rgSearchBy->setObjectName(QStringLiteral("rgSearchBy"));
    m_searchBy = new QButtonGroup(rgSearchBy);
    auto *items = new QHBoxLayout(rgSearchBy);  // three columns
    for (int i = 0; i < int(std::size(SearchFields)); ++i) {
        auto *item = new QRadioButton(QLatin1String(SearchFields[i].caption), rgSearchBy);
        m_searchBy->addButton(item, i);
        items->addWidget(item);
    }
    // Needs the buttons made by the loop above, and makes Sku Code the choice when the dialog
    // opens.
    setSearchBy(0);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *code = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Code"), this);
    label->setBuddy(edtCode);
    code->addWidget(label);
    code->addWidget(edtCode);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(code);
    layout->addWidget(rgSearchBy);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog border: no resizing

    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { platform::runHandler([this] { BitBtn2Click(); }); });
}

TdlgFastSearch::~TdlgFastSearch()
{
    // Without this, dlgFastSearch could go on returning a dialog that has been destroyed.
    platform::CurrentInstance<TdlgFastSearch>::release(this);
}

// The eight entries differ only in the key they pass. A key must also stand in TargetKeys, or OK
// closes the dialog without searching.
int TdlgFastSearch::SearchStockArea(data::Dataset *tblStock) { return search(QStringLiteral("STOCKAREA"), tblStock); }
int TdlgFastSearch::SearchStockCard(data::Dataset *tblStock) { return search(QStringLiteral("STOCKCARD"), tblStock); }
int TdlgFastSearch::SearchStockMove(data::Dataset *tblStock) { return search(QStringLiteral("STOCKMOVE"), tblStock); }
int TdlgFastSearch::SearchStockPerf(data::Dataset *tblStock) { return search(QStringLiteral("STOCKPERF"), tblStock); }
int TdlgFastSearch::SearchStockPurc(data::Dataset *tblStock) { return search(QStringLiteral("STOCKPURC"), tblStock); }
int TdlgFastSearch::SearchStockSale(data::Dataset *tblStock) { return search(QStringLiteral("STOCKSALE"), tblStock); }
int TdlgFastSearch::SearchStockTurn(data::Dataset *tblStock) { return search(QStringLiteral("STOCKTURN"), tblStock); }
int TdlgFastSearch::SearchSuppReturn(data::Dataset *tblStock) { return search(QStringLiteral("SUPPRETURN"), tblStock); }

// Stores the key and the table for BitBtn1Click, runs the dialog modally and sees to its deletion,
// so the object must come from new and never live on the stack.
int TdlgFastSearch::search(const QString &targetKey, data::Dataset *table)
{
    TargetKey = targetKey;
    // The member is a QPointer, so it turns null if the table is destroyed while the dialog is
    // open, and OK then skips the search.
    m_table = table;
    // Closing may delete this object through WA_DeleteOnClose. The guard and the result are
    // locals, so nothing after exec touches a member unless the guard still holds.
    QPointer<TdlgFastSearch> self(this);
    const int result = platform::Modal::exec(this);
    // A dialog closed by its buttons is gone or queued by now; one that was
    // never closed is freed all the same.
    if (self)
        self->deleteLater();
    return result;
}

void TdlgFastSearch::BitBtn1Click()
{
    if (TargetKeys.contains(TargetKey) && m_table) {
        // With Barcode checked the index is 1, so M_Barcode is searched and a miss reports
        // "Barcode Not Found !". The table is the calling screen's own, so a hit moves that
        // screen.
        const SearchField &by = SearchFields[searchBy()];
        // Exactly as typed: no trimming, case-sensitive, whole value.
        if (!m_table->locate(QLatin1String(by.field), edtCode->text()))
            platform::Messages::error(QLatin1String(by.notFound));
    }
    // Reached after a hit, a miss or a skipped search, so another try means opening the dialog
    // again.
    close();
}

void TdlgFastSearch::BitBtn2Click() { close(); }

// checkedId gives -1 when nothing is checked; raising that to 0 keeps the result a valid index
// into SearchFields.
int TdlgFastSearch::searchBy() const { return qMax(0, m_searchBy->checkedId()); }

void TdlgFastSearch::setSearchBy(int index)
{
    // An index with no button gives null and leaves the selection as it was.
    if (QAbstractButton *item = m_searchBy->button(index))
        item->setChecked(true);
}

}  // namespace framework
