#pragma once

// The AR sales analyses and the free-of-charge deliveries over the AR filter
// shape: their connections, controls, queries and report dialogs.

#include "sales/dlg_ARSalesFilter.h"

namespace sales {

inline constexpr const char *ArConsoleTitle = "AR Consolidate Sales Analysis";
inline constexpr const char *ArPluTitle = "AR Sales Analysis By SKU";
inline constexpr const char *ArSumPluTitle = "AR Sales Analysis Summary By SKU";
inline constexpr const char *FocTitle = "Sales/Delivery Report By Foc SKU";

class TdlgARSalesConsoleFilter : public ArFamily {
    Q_OBJECT
public:
    explicit TdlgARSalesConsoleFilter(QWidget *parent = nullptr);

protected:
    framework::filter::ExtractionOf<ArChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;

private:
    QString m_detailSort;  // the sort of the last Sku Detail extraction
};

class TdlgARSalesPLUFilter : public ArFamily {
    Q_OBJECT
public:
    explicit TdlgARSalesPLUFilter(QWidget *parent = nullptr);

protected:
    framework::filter::ExtractionOf<ArChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

class TdlgARSalesSumPLUFilter : public ArFamily {
    Q_OBJECT
public:
    explicit TdlgARSalesSumPLUFilter(QWidget *parent = nullptr);

protected:
    framework::filter::ExtractionOf<ArChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;

private:
    QString m_detailSort;  // the sort of the last Sku Detail extraction
};

class TdlgDeliveryFocFilter : public ArFamily {
    Q_OBJECT
public:
    explicit TdlgDeliveryFocFilter(QWidget *parent = nullptr);

protected:
    framework::filter::ExtractionOf<ArChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

}  // namespace sales
