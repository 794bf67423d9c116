#pragma once

// The size of a generated data set, and the named sizes.

#include <QString>

#include <optional>

namespace db::gen {

// The size of a generated data set.
struct Scale {
    QString name;
    int regions = 0;
    int stores = 0;
    int codesPerTable = 0;  // brands, categories, groups, departments
    int suppliers = 0;
    int customers = 0;
    int items = 0;          // item-master rows, matrix children included
    int documents = 0;      // documents of the stock ledger
    int averageLines = 0;   // lines per document
    int portalDocuments = 0;  // each of the portal and supplier-return tables
    int salesLines = 0;     // point-of-sale lines
};

// "tiny" (tests), "demo" (the demo folder) or "large" (benchmarks).
std::optional<Scale> scaleNamed(const QString &name);

}  // namespace db::gen
