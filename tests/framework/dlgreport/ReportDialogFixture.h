#pragma once

// A scratch program folder for the report dialogs (settings, rights module
// over scratch databases, the journal template folder with the store journal
// template) and a small journal dialog configured the way every family
// configures the base.

#include "AppEnvironment.h"
#include "framework/dlg_Report.h"

#include <QStringList>
#include <memory>

namespace dlgreport_test {

// The filter a journal dialog reads: mode, captions and its header rows.
struct StoreFilter {
    QString ReportMode = QStringLiteral("NORM");
    QString PeriodCaption = QStringLiteral("01/01/2026 - 31/01/2026");
    QString FilterCriteria;
    std::unique_ptr<data::Dataset> rows;  // S_STORE, S_NETTOTAL

    StoreFilter();
    ~StoreFilter();
};

// The store journal: a normal and an outstanding report over the filter's
// rows, chosen by the filter's mode.
class TdlgStoreJournalRpt : public framework::TdlgReport {
public:
    explicit TdlgStoreJournalRpt(const StoreFilter &filter);

private:
    static framework::ReportDialogConfig config(const StoreFilter &filter);
};

inline const QString DocNameNorm = QStringLiteral("Store Journal Without Sku Details");
inline const QString DocNameOut = QStringLiteral("OS Store Journal Without Sku Details");

// Scratch program folder. Groups: ADM holds the design right, CLERK none.
// The user ADMIN is in `group`.
class ReportDialogEnv : public testing_support::AppEnvironment {
public:
    explicit ReportDialogEnv(const QString &group = QStringLiteral("ADM"));

    QString journalFile(const QString &name) const;  // in the journal folder
    QString reportIni() const;                       // its text, "" when missing
    void writeReportIni(const QByteArray &text) const;
    bool reportIniExists() const;
    QStringList backEndLog() const;  // today's lines

private:
    static Builder environment(const QString &group);
};

}  // namespace dlgreport_test
