// The stock take variance data module.

#include "stockanalysis/stocktake/dm_StkTakeFilter.h"

#include "framework/ReportDialogConfig.h"
#include "platform/core/CurrentInstance.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "stockanalysis/movement/MoveSql.h"
#include "stockanalysis/stocktake/StkTakeSql.h"

namespace stockanalysis {

namespace {

// Sets up the connections and datasets of the stock take variance and gives each item row its
// figures. The item and figure queries are separate: calcFields finds an item's figures by link ID
// and fills the calculated fields that the report prints. The figure query must therefore be open
// before item rows are read.
const QString sysDb = QStringLiteral("CoStkTakeFilterSys");
// This name and the next are also written out inside the SQL text of StkTakeSql.cpp and must be
// changed together with it.
const QString appDb = QStringLiteral("CoStkTakeFilterApp");
const QString stkDb = QStringLiteral("CoStkTakeFilterStk");

// Same order as columns 1 to 6 of takeFiguresSql: quantities at even indexes, values at odd ones.
const char *const Figures[] = {"TotalPrevBal", "TotalPrevBalVal", "TotalBal", "TotalBalVal", "TotalLost", "TotalLostVal"};

}  // namespace

TdmStkTakeFilter *dmStkTakeFilter() { return platform::CurrentInstance<TdmStkTakeFilter>::get(); }

TdmStkTakeFilter::TdmStkTakeFilter(QObject *parent) : QObject(parent), m_module(this)
{
    setObjectName(QStringLiteral("dmStkTakeFilter"));
    // Fills the inherited dataset pointers, so it must come before the loop that uses them.
    ItemFigureLists::operator=(makeItemFigureLists(m_module, sysDb, appDb));
    qryStore = m_module.dataset("qryStore", sysDb);
    qryCheckStk = m_module.dataset("qryCheckStk", stkDb);
    qrySumBal = m_module.dataset("qrySumBal", stkDb);
    using framework::Picture;
    for (data::Dataset *d : {tblStock, tblStockSupp}) {
        for (int i = 0; i < 6; ++i)
            d->addCalculatedField(QLatin1String(Figures[i]), QMetaType::Double)
                .setDisplayFormat(framework::pictureFormat(i % 2 ? Picture::Cos : Picture::Qty));
        d->addCalculatedField(QStringLiteral("TotalVariance"), QMetaType::Double)
            .setDisplayFormat(framework::pictureFormat(Picture::Var));
        d->setOnCalcFields([this](data::Dataset &row) { calcFields(row); });
    }
    m_module.connect("dbSys", sysDb, "POSSYS");
    m_module.connect("dbApp", appDb, "POSAPP");
    m_module.connect("dbStk", stkDb, "POSSTK", session::DataModule::ReadOnly, session::DataModule::OnFirstUse);
    openItemFigureLists(*this);
    platform::CurrentInstance<TdmStkTakeFilter>::set(this);
}

TdmStkTakeFilter::~TdmStkTakeFilter() { platform::CurrentInstance<TdmStkTakeFilter>::release(this); }

void TdmStkTakeFilter::calcFields(data::Dataset &row) const
{
    // Starts at zero, so an item without figures shows zeros.
    double v[6] = {};
    const QString link = row.fieldByName(QStringLiteral("M_PLULINKID")).asString();
    if (qrySumBal->isOpen() && qrySumBal->locate(QStringLiteral("S_PLULINKID"), link))
        for (int i = 0; i < 6; ++i)
            v[i] = qrySumBal->field(i + 1).asFloat();
    // Indexes 1, 3 and 5 (the values) and 2 (the counted quantity) go through moveCurrency; 0 and
    // 4 are stored as read.
    for (int i = 0; i < 6; ++i)
        row.fieldByName(QLatin1String(Figures[i])).setValue(i % 2 || i == 2 ? moveCurrency(v[i]) : v[i]);
    // Uses the quantities as read: a book of 40 and a variance of -2 give -5.
    row.fieldByName(QStringLiteral("TotalVariance")).setValue(variancePercent(v[0], v[4]));
}

}  // namespace stockanalysis
