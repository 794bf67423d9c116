# Unity builds (CMAKE_UNITY_BUILD, set by scripts/build.sh) compile each
# target's sources in batches, which cuts a cold build to a fraction. The
# sources below define a file-local name (an anonymous-namespace helper or a
# static) that another source of their target also defines, so they are
# compiled on their own until the shared helper gets one home.
set(POS_UNITY_OWN_UNIT
  enquiry/movement/dm_StockMoveEnq.cpp
  enquiry/stockcard/StockCardRules.cpp
  enquiry/supplier/frm_SuppPurcEnq.cpp
  framework/bysku/dlg_PluFilter.cpp
  journals/adjustreason/AdjustReasonSql.cpp
  platform/data/localsql/RowGroups.cpp
  platform/data/localsql/SemiJoin.cpp
  platform/data/localsql/ServerRows.cpp
  platform/data/localsql/SqlLexer.cpp
  platform/data/localsql/SqlWriter.cpp
  platform/data/worktable/WorkTable.cpp
  platform/report/designer/DesignDocument_Properties.cpp
  platform/report/designer/PropertyEditor.cpp
  sales/bysku/ConsignmentSql.cpp
  sales/dlg_DeliveryCustFilter.cpp
  sales/dm_DeliveryCustFilter.cpp
  sales/salesperson/dlg_SpSaleSchemaFilter.cpp
  sales/salesperson/dm_SpSaleSchema.cpp
  sales/wholesales/WholeSalesSql.cpp
  sales/wholesales/dlg_WholeSalesPLUFilter.cpp
  stockanalysis/analysis/ForecastSql.cpp
  stockanalysis/analysis/StkFSMoveSql.cpp
  stockanalysis/analysis/dlg_StkFSMoveFilter.cpp
  stockanalysis/analysis/dlg_StockBalFcFilter.cpp
  stockanalysis/detail/StkDetailSql.cpp
  stockanalysis/dlg_CheckDouble.cpp
  stockanalysis/dlg_StkOrdFilter.cpp
  stockanalysis/dm_StkOrdFilter.cpp
  stockanalysis/listings/dlg_CostException.cpp
  stockanalysis/listings/dlg_MasterListing.cpp
  stockanalysis/listings/dlg_OfferFilter.cpp
  stockanalysis/listings/dlg_WriteOffFilter.cpp
  stockanalysis/movement/dlg_StkMoveFilter.cpp
  stockanalysis/reorder/ReorderStoreSql.cpp
  stockanalysis/reorder/dlg_StkOrdDTYFilter.cpp
  stockanalysis/reorder/dlg_StkOrdStoreFilter.cpp
  stockanalysis/stocktake/StkTakeSql.cpp
  stockanalysis/stocktake/dlg_StkTakeFilter.cpp
  stockanalysis/stocktake/dm_StkTakeFilter.cpp
  stockbalance/balancenew/StkBalNSql.cpp
  stockbalance/balancenew/dlg_StkBalFilterN.cpp
  stockbalance/crosstab/CrosstabReport.cpp
  stockbalance/crosstab/CrosstabSql.cpp
  stockbalance/crosstab/dlg_StkBalFilterCrosstab.cpp
  stockbalance/dlg_StkBal2FilterAS.cpp
  stockbalance/dlg_StkBalFilter.cpp
  stockbalance/dlg_StkBalStoreTotal.cpp
  stockbalance/monthly/dlg_StkBal_MTHFilter.cpp
  tests/enquiry/EnquiryScreensTest.cpp
  tests/enquiry/SerialEnquiryTest.cpp
  tests/enquiry/StockCardScreenTest.cpp
  tests/enquiry/SupplierEnquiryTest.cpp
  tests/journals/quotation/JournalSqlTest.cpp
  tests/platform/data/DatasetDetailTest.cpp
  tests/platform/data/DatasetTest.cpp
  tests/platform/data/TerminationTest.cpp
  tests/platform/data/WorkTableTest.cpp
  tests/platform/report/designer/KindPropertiesTest.cpp
  tests/sales/SalesFixture.cpp
  tests/sales/SalesReportsTest.cpp
  tests/sales/WholeSalesReportsTest.cpp
  tests/session/VisibleEntriesTest.cpp
  tests/stockanalysis/SalesStkTest.cpp
  tests/stockanalysis/StkDetailReportsTest.cpp
  tests/stockanalysis/StkFSMoveTest.cpp
  tests/stockanalysis/StkOrdFilterTest.cpp
  tests/stockanalysis/StkOrdFixture.cpp
  tests/stockanalysis/StockBalFcTest.cpp
  tests/stockbalance/CrosstabFixtureTest.cpp
  tests/stockbalance/MonthlyBalanceFixtureTest.cpp
  tests/stockbalance/StkBalSqlTest.cpp
  tests/stockbalance/StockBalanceFixtureTest.cpp
)

function(pos_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  # A test's fixture in an anonymous namespace is a base of GoogleTest's
  # generated class; in a batch the compiler takes the source for a header
  # and would warn of it.
  _pos_collect_targets(${CMAKE_SOURCE_DIR} targets)
  list(TRANSFORM POS_UNITY_OWN_UNIT PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
    set_source_files_properties(${files} TARGET_DIRECTORY ${t}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()
