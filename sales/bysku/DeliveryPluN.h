#pragma once

// "Sales/Delivery Report By SKU": the period's delivery lines summed per item
// into the user's work table ("deliveryplu.db"), narrowed by code ranges and
// printed by the Group By choice with each item's lines.

#include "framework/bysku/PluSummary.h"

namespace sales::bysku {

inline constexpr const char *DeliveryPluNTitle = "Sales/Delivery Report By SKU";

framework::bysku::PluJournal deliveryPluN();  // TdlgDeliveryPluNFilter

}  // namespace sales::bysku
