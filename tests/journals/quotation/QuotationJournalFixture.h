#pragma once

// A scratch program folder for the quotation journal: three documents of
// two stores with their lines, the group SALES holding QUOJOU, and the
// journal template folder with small templates of the two reports and their
// outstanding forms.

#include "AppEnvironment.h"

#include <functional>

namespace quotation_test {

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

// The text of a PDF: non-empty lines, blanks collapsed, joined by "|".
QString pdfText(const QString &file);
// True when every piece occurs in `text`, each after the one before.
bool inOrder(const QString &text, const QStringList &pieces);

}  // namespace quotation_test
