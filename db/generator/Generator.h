#pragma once

// The data generator's entry point: a deterministic data set for a given day.

#include "db/generator/Scale.h"
#include "db/generator/Writers.h"

#include <functional>

namespace db::gen {

// Creates outDir/POSSYS.FDB, POSAPP.FDB and POSSTK.FDB from the schema
// scripts and fills them at the given scale for a set made on `today`: its
// documents and sales reach today, with some in every report's default "this
// month". The same day gives the same data (fixed seed). Refuses to replace
// existing files; on failure removes the files it created. Throws
// std::runtime_error with a clear message. progress receives one line per
// finished step.
RowCounts generateDataSet(const QString &outDir, const Scale &scale, const QDate &today,
                          const std::function<void(const QString &)> &progress = {});

}  // namespace db::gen
