// The stock receiving journal as data, and the ranges and sorts of the
// journals of supplier documents.

#include "journals/receive/dlg_ReceiveFilter.h"

#include "journals/JournalReport.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"

#include <QCheckBox>

namespace journals {

namespace {

// Sets up the stock receiving journal and the ranges and sorts that journals of supplier documents
// share. receiveJournal() combines them with a tick box made by focChoice(); the box's value
// travels under the key "focOnly" in the choices, and the afterOpen step reads it there to filter
// the line dataset.
ExtraControl focChoice()
{
    ExtraControl c;
    c.key = QStringLiteral("focOnly");
    c.create = [](QWidget *parent, TdmStockJournal &) -> QWidget * {
        auto *box = new QCheckBox(QStringLiteral("FOC/SHORT/OVER"), parent);
        box->setObjectName(QStringLiteral("cbFOC"));
        return box;
    };
    // The cast holds because create above makes a QCheckBox; a change of widget there must be
    // matched here.
    c.value = [](const QWidget *box) -> QVariant { return static_cast<const QCheckBox *>(box)->isChecked(); };
    return c;
}

}  // namespace

QList<RangeDefinition> supplierDocumentRanges(const QString &personLabel, const QString &personCriteria)
{
    return {
        documentDateRange(),
        refNoRange(),
        codeRange("Supplier", "wwDBLookupCombo7", "wwDBLookupCombo8", "S_Supplier", "S_Supplier", "Supplier      : ",
                  [](TdmStockJournal &dm) { return dm.tblSupplier; }),
        codeRange(personLabel, "wwDBLookupCombo3", "wwDBLookupCombo4", "S_SalesPErson", "S_SalesPerson",
                  personCriteria, [](TdmStockJournal &dm) { return dm.tblUser; }),
        prepareByRange(),
    };
}

// The store follows directly after the chosen column in every order that does not start with it,
// so equal values stay grouped by store.
QList<SortDefinition> supplierDocumentSorts(const QString &personLabel)
{
    return {
        {"Store", "Store", "ORDER BY S_STORE_FROM,S_DATE,S_REFNO"},
        {"Document Date", "Document Date", "ORDER BY S_DATE,S_STORE_FROM,S_REFNO"},
        {"Reference No.", "Reference No", "ORDER BY S_REFNO,S_STORE_FROM,S_DATE"},
        {"Supplier", "Supplier", "ORDER BY S_SUPPLIER,S_STORE_FROM,S_DATE,S_REFNO"},
        {personLabel, personLabel, "ORDER BY S_SALESPERSON,S_STORE_FROM,S_DATE,S_REFNO"},
        {"Prepare By", "Prepare By", "ORDER BY S_USER,S_STORE_FROM,S_DATE,S_REFNO"},
    };
}

void applyFocLineFilter(data::Dataset &lines, bool focOnly)
{
    // Switched off first, so a filter left by an earlier run does not survive an unticked box.
    lines.setFiltered(false);
    if (!focOnly)
        return;
    // Keeps negative quantities as well as positive ones: 3 and -2 pass, 0 is dropped.
    lines.setFilter(QStringLiteral("S_FOC<>0"));
    lines.setFiltered(true);
}

JournalDefinition receiveJournal()
{
    JournalDefinition j;
    j.formName = QStringLiteral("dlgReceiveFilter");
    j.caption = QStringLiteral("Stock Receipt Filter");
    j.documentTerm = QStringLiteral("(S_Document = 'R')");
    j.ranges = supplierDocumentRanges("Order By", "Order By      : ");
    j.sorts = supplierDocumentSorts("Order By");
    j.reportTypes = documentReportTypes("Stock Receiving Journal", "Receive", Figures::Cost);
    j.extraControls = {focChoice()};
    j.afterOpen = [](TdmStockJournal &dm, const JournalChoices &c) {
        // The key must match the one set in focChoice().
        applyFocLineFilter(*dm.tmpPluLinkID, c.extras.value("focOnly").toBool());
    };
    j.personRange = 3;    // order by
    // Counted from 0 in supplierDocumentRanges(): document date 0, reference number 1, supplier 2,
    // person 3.
    j.supplierRange = 2;  // supplier
    return j;
}

}  // namespace journals
