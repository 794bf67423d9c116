#pragma once

// The AR sales analyses and the free-of-charge deliveries as rows of the AR
// filter shape: their connections, controls, queries and report dialogs.

#include "sales/dlg_ARSalesFilter.h"

namespace sales {

inline constexpr const char *ArConsoleTitle = "AR Consolidate Sales Analysis";
inline constexpr const char *ArPluTitle = "AR Sales Analysis By SKU";
inline constexpr const char *ArSumPluTitle = "AR Sales Analysis Summary By SKU";
inline constexpr const char *FocTitle = "Sales/Delivery Report By Foc SKU";

ArFilterConfig arConsoleFilter();  // TdlgARSalesConsoleFilter
ArFilterConfig arPluFilter();      // TdlgARSalesPLUFilter
ArFilterConfig arSumPluFilter();   // TdlgARSalesSumPLUFilter
ArFilterConfig focFilter();        // TdlgDeliveryFocFilter

}  // namespace sales
