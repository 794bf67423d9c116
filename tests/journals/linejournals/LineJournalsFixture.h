#pragma once

// A scratch program folder for the line journals: two stores, three items
// with their link codes and a fourth link code without item, receiving
// lines with and without descriptions in both stores (one of no cost),
// return lines of two suppliers, adjustment lines with reasons, transfers
// with a matched, a missing and a duplicated upload reference; the group
// STOCK holding the entries' rights; the shipped journal templates.

#include "AppEnvironment.h"
#include "PdfText.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace line_test {

struct UserKind {
    bool supplier = false;  // a supplier login "V1"
    int linkType = 0;       // brand links (B1) when 1
};

class LineEnv : public testing_support::AppEnvironment {
public:
    explicit LineEnv(UserKind user = {});

    // Runs a catalogue entry: `choose` sets the filter and presses its
    // buttons; a report dialog it opens previews into a PDF whose text
    // (lines joined by "|") is returned.
    // `reportDialog` false: the filter's window previews its report itself.
    QString catalogueToPdf(const QString &title, std::function<void(QDialog *)> choose, bool reportDialog = true);
    // One column of the fixture's stock database, by a condition.
    QStringList stockValues(const QString &sql);

private:
    static Builder environment(UserKind user);
};

using testing_support::inOrder;

}  // namespace line_test
