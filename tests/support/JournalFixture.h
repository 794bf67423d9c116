#pragma once

// The journals' scratch program folders: the quotation journal's (three
// documents of two stores with their lines, the group SALES holding QUOJOU,
// small templates of the two reports and their outstanding forms) and a
// journal family's, and the journal entry driven to a PDF.

#include "AppEnvironment.h"
#include "PdfText.h"

#include <functional>

class QDialog;

namespace journals {
class TdlgJournalFilter;
}

namespace journal_fixture {

class QuotationEnv : public testing_support::AppEnvironment {
public:
    // linkType and supplierGroup set the user's restriction; editAliases may
    // point the aliases at another engine once the rows are written.
    explicit QuotationEnv(int linkType = 0, bool supplierGroup = false,
                          std::function<void(const testing_support::TempAppDir &)> editAliases = {});
    // Replaces the fixture templates by the program's default ones.
    void installDefaultTemplates();

private:
    static Builder environment(int linkType, bool supplierGroup);

};

// A journal family's environment: the group holding the family's rights and
// the user ANN in it (restricted by linkType, a supplier group when asked),
// the family's rows, the journal settings with serial tracking as asked, and
// the program's default journal templates.
struct JournalFamily {
    QString group;      // e.g. STOCK
    QString groupName;  // e.g. Stock
    QStringList rights;
    std::function<void(testing_support::Seed &)> rows;
    std::function<void(session::AppSettings &)> settings;  // the family's own settings, if any
};

class JournalEnv : public testing_support::AppEnvironment {
public:
    JournalEnv(const JournalFamily &family, int linkType, bool supplierGroup, bool serials);
};

// Copies the program's journal templates matching `pattern` into the
// environment's journal folder.
void installJournalTemplates(testing_support::AppEnvironment &env, const QString &pattern);

// Catalogue entry -> filter (`choose` sets it up and presses OK) -> report
// dialog, where `whileReportIsOpen` gets the filter (to change its controls)
// before Preview -> PDF. Returns the PDF's text.
QString previewAfterChange(testing_support::AppEnvironment &env, const QString &title,
                           std::function<void(QDialog &filter)> choose,
                           std::function<void(QDialog &filter)> whileReportIsOpen);

// Ticks "All Store" of a journal filter whose store box offers it.
void allStores(journals::TdlgJournalFilter &f);

// Catalogue entry -> filter (all stores, `choose`, OK) -> report dialog
// (Preview) -> preview window (print to file) -> PDF. Returns the PDF's text.
QString journalToPdf(testing_support::AppEnvironment &env, const QString &title,
                     std::function<void(journals::TdlgJournalFilter &)> choose);

using testing_support::inOrder;
using testing_support::pdfText;

}  // namespace journal_fixture
