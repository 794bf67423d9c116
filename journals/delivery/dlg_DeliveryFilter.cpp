// The delivery order journal as data: ranges, sorts, the sub-document choice.

#include "journals/delivery/dlg_DeliveryFilter.h"

#include "journals/JournalReport.h"
#include "journals/dm_StockJournal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace journals {

namespace {

// Describes the delivery order journal as data, with a radio group whose checked position travels
// as a number. The control's value function yields the position, the choices keep it under the
// subDocument key, and subDocumentSuffix turns it into an SQL condition. The order of the item
// texts and the cases of that switch must therefore change together.
ExtraControl subDocumentChoice()
{
    ExtraControl c;
    c.key = QStringLiteral("subDocument");
    c.create = [](QWidget *parent, TdmStockJournal &) -> QWidget * {
        auto *box = new QGroupBox(QStringLiteral("Sub Document"), parent);
        box->setObjectName(QStringLiteral("rgSubDoc"));
        auto *layout = new QGridLayout(box);
        const QStringList items = {QStringLiteral("All"), QStringLiteral("Supply"), QStringLiteral("Return")};
        for (int i = 0; i < items.size(); ++i) {
            auto *item = new QRadioButton(items.at(i), box);
            // The first item is checked, so the journal starts with no sub-document condition.
            item->setChecked(i == 0);
            layout->addWidget(item, 0, i);
        }
        return box;
    };
    c.value = [](const QWidget *box) -> QVariant {
        // The buttons were created in item order as children of the box, so the position in this
        // list is the item number.
        const QList<QRadioButton *> items = box->findChildren<QRadioButton *>();
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->isChecked())
                return i;
        return 0;
    };
    return c;
}

}  // namespace

// Supply means an empty sub-document and Return the code DR. Item 0 and unknown numbers add
// nothing, so the list is not narrowed. The missing leading blank works because the document term
// ends in a bracket: (S_Document = 'D')and S_Sub_Document = 'DR'.
QString subDocumentSuffix(int item)
{
    switch (item) {
    case 1:
        return QStringLiteral("and S_Sub_Document = ''");
    case 2:
        return QStringLiteral("and S_Sub_Document = 'DR'");
    default:
        return {};
    }
}

JournalDefinition deliveryJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgDeliveryFilter");
    j.caption = QStringLiteral("Delivery Order Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'D')");
    j.ranges = {
        documentDateRange(),
        refNoRange(),
    };
    // The customer ranges follow the two above, so they take the positions from 2 on. Check the
    // fixed personRange number below when ranges are added or moved.
    j.ranges += customerRanges();
    j.sorts = {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"Customer", "Customer", "ORDER BY S_CUSTOMER,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Sales Person", "Salesperson", "ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    };
    j.reportTypes = documentReportTypes("Delivery Order Journal", "Delivery", Figures::Price);
    j.extraControls = {subDocumentChoice()};
    // A missing key converts to 0, which is the All item.
    j.documentSuffix = [](const JournalChoices &c) { return subDocumentSuffix(c.extras.value("subDocument").toInt()); };
    j.personRange = 3;  // sales person
    return j;
}

}  // namespace journals
