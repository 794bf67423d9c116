// Registration of the stock analysis entries of this folder.

#include "stockanalysis/analysis/AnalysisCatalogue.h"

#include "stockanalysis/analysis/dlg_SalesStkFilter.h"
#include "stockanalysis/analysis/dlg_StkFSMoveFilter.h"
#include "stockanalysis/analysis/dlg_StockBalFcFilter.h"

namespace stockanalysis::analysis {

void registerAnalysisEntries()
{
    registerSalesStkEntry();
    registerStkFSMoveEntry();
    registerStockBalFcEntry();
}

}  // namespace stockanalysis::analysis
