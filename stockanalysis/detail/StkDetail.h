#pragma once

// The stock detail reports over the analysis filter shape: "Stock Ledger
// Report", "Stock Area Status Report", "Stock Purchase Latest Information"
// and "Daily Sales Receive Report" (each a definition, its Extract and its
// report dialogs as table rows, made from the extracted choices), and the
// registration of these four and of "Latest Supplier Stock Report".

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <memory>

class QComboBox;

namespace stockanalysis::detail {

class TdmStkLedger;
class TdmStkTrac;
class TdmStkPurc;
class TdmStkReceive;

// One family's report dialogs: short name prefix ("StkLedger" + B, C, G, D,
// S), document prefix, title prefix of the layouts and the groupings it has.
struct DetailFamily {
    QString shortPrefix;
    QString docPrefix;
    QString titlePrefix;
    int groupings = 5;
};

struct DetailReportRow {
    framework::analysis::AnalysisReportRow dialog;
    QString letter;  // "B"
    QString title;   // "Stock Ledger Report By Brand"
};

const DetailFamily &ledgerFamily();
const DetailFamily &tracFamily();
const DetailFamily &purcFamily();
const DetailFamily &receiveFamily();
QList<DetailReportRow> detailReportRows(const DetailFamily &family);

// The two date pickers of a family's date range.
struct DateRangeControls {
    QWidget *from = nullptr;
    QWidget *to = nullptr;
};

// "Stock Ledger Report": line sort, document status and a date range.
class TdlgStkLedgerFilter
    : public framework::filter::FamilyFilter<TdmStkLedger, LedgerChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkLedgerFilter(const QString &title, QWidget *parent = nullptr);

    QComboBox *lineSort = nullptr;  // ComboBox3 "Ledger Sort By"
    QComboBox *status = nullptr;    // ComboBox4 "Document Status"
    DateRangeControls dates;        // DateTimePicker1, DateTimePicker2

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::ExtractionOf<LedgerChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;

private:
    LedgerChoices choices(const framework::filter::StoreChoice &store) const;
};

// "Stock Area Status Report": one store, a balance status.
class TdlgStkTracFilter
    : public framework::filter::FamilyFilter<TdmStkTrac, TracChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkTracFilter(const QString &title, QWidget *parent = nullptr);

    QComboBox *balance = nullptr;  // ComboBox3 "Balance Status"

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::ExtractionOf<TracChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

// "Stock Purchase Latest Information": the supplier records' sort; no supplier range.
class TdlgStkPurcFilter
    : public framework::filter::FamilyFilter<TdmStkPurc, PurcChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkPurcFilter(const QString &title, QWidget *parent = nullptr);

    QComboBox *recordSort = nullptr;  // ComboBox3 "Supplier Information Sort By"

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::ExtractionOf<PurcChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;

private:
    PurcChoices choices(const framework::filter::StoreChoice &store) const;
};

// "Daily Sales Receive Report": one store or all, a date range.
class TdlgStkReceiveFilter
    : public framework::filter::FamilyFilter<TdmStkReceive, ReceiveChoices, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkReceiveFilter(const QString &title, QWidget *parent = nullptr);

    DateRangeControls dates;  // Date1, Date2

protected:
    // "Store : S1" or "Store : All Store".
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The rows, with the captions "SubGroup" and "DateRange".
    framework::filter::ExtractionOf<ReceiveChoices> extractChoices(
        const framework::filter::ExtractChoices &choices) override;
};

// The filter of a catalogue title among the four; nullptr for another title.
std::unique_ptr<framework::analysis::TdlgAnalysisFilter> createDetailFilter(const QString &title);

}  // namespace stockanalysis::detail
