#pragma once

#include "db/generator/Scale.h"
#include "db/generator/Writers.h"

#include <functional>

namespace db::gen {

// Creates outDir/POSSYS.FDB, POSAPP.FDB and POSSTK.FDB from the schema
// scripts and fills them at the given scale, always with the same data (fixed
// seed, fixed reference date 2026-12-01). Refuses to replace existing files;
// on failure removes the files it created. Throws std::runtime_error with a
// clear message. progress receives one line per finished step.
RowCounts generateDataSet(const QString &outDir, const Scale &scale,
                          const std::function<void(const QString &)> &progress = {});

}  // namespace db::gen
