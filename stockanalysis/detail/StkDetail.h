#pragma once

// The stock detail reports over the analysis filter shape: "Stock Ledger
// Report", "Stock Area Status Report", "Stock Purchase Latest Information"
// and "Daily Sales Receive Report" (each a definition, its Extract and its
// report dialogs as table rows), and the registration of these four and of
// "Latest Supplier Stock Report".

#include "framework/analysis/AnalysisReport.h"
#include "framework/analysis/dlg_AnalysisFilter.h"
#include "framework/filter/FamilyFilter.h"
#include "stockanalysis/detail/StkDetailSql.h"

#include <memory>

class QComboBox;

namespace stockanalysis::detail {

class TdmStkDetail;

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

// The choice controls a family adds (those it has).
struct DetailControls {
    QComboBox *first = nullptr;   // ComboBox3
    QComboBox *second = nullptr;  // ComboBox4
    QWidget *from = nullptr;      // the date range
    QWidget *to = nullptr;
};

// "Stock Ledger Report": line sort, document status and a date range.
class TdlgStkLedgerFilter : public framework::filter::ModuleFilter<stockanalysis::detail::TdmStkDetail, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkLedgerFilter(const QString &title, QWidget *parent = nullptr);

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    QDialog *createReport() override;

private:
    DetailControls m_controls;
};

// "Stock Area Status Report": one store, a balance status.
class TdlgStkTracFilter : public framework::filter::ModuleFilter<stockanalysis::detail::TdmStkDetail, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkTracFilter(const QString &title, QWidget *parent = nullptr);

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    QDialog *createReport() override;

private:
    DetailControls m_controls;
};

// "Stock Purchase Latest Information": the supplier records' sort; no supplier range.
class TdlgStkPurcFilter : public framework::filter::ModuleFilter<stockanalysis::detail::TdmStkDetail, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkPurcFilter(const QString &title, QWidget *parent = nullptr);

protected:
    framework::filter::PresenceCheck presenceCheck(const framework::filter::ExtractChoices &choices) override;
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    QDialog *createReport() override;

private:
    DetailControls m_controls;
};

// "Daily Sales Receive Report": one store or all, a date range.
class TdlgStkReceiveFilter : public framework::filter::ModuleFilter<stockanalysis::detail::TdmStkDetail, framework::analysis::TdlgAnalysisFilter> {
    Q_OBJECT
public:
    explicit TdlgStkReceiveFilter(const QString &title, QWidget *parent = nullptr);

protected:
    // "Store : S1" or "Store : All Store".
    QString storeCaption(const framework::filter::StoreChoice &choice, const QString &shown) const override;
    // The rows, with the captions "SubGroup" and "DateRange".
    framework::filter::Extraction extract(const framework::filter::ExtractChoices &choices) override;
    QDialog *createReport() override;

private:
    DetailControls m_controls;
};

// The filter of a catalogue title among the four; nullptr for another title.
std::unique_ptr<framework::analysis::TdlgAnalysisFilter> createDetailFilter(const QString &title);

// The "Group By" combo's grouping of a filter.
DetailGrouping detailGrouping(const framework::analysis::TdlgAnalysisFilter &filter);

}  // namespace stockanalysis::detail
