#pragma once

// The statement of "Serial Number Write Off Report" as a plain function.

#include <QString>

namespace stockanalysis::listings {

// "Group By Brand" .. "Group By Department" (the index of "Group By").
enum class WriteOffGroup { Brand, Category, Group, Department };

struct WriteOffChoices {
    WriteOffGroup grouping = WriteOffGroup::Brand;
    QString store;
    QString restrictionTerm;  // a restricted user's item term on the App alias; empty for another user
};

// The written-off serial numbers (status 'L') of the store, ordered by the
// grouping column, the item code and the serial number, so that every group
// and item prints whole.
QString writeOffSql(const WriteOffChoices &choices);

// The document and template name of a grouping: "Write Off Report By Brand" ...
QString writeOffDocument(WriteOffGroup grouping);

}  // namespace stockanalysis::listings
