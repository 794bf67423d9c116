// Control states of the Extract-then-filter dialogs.

#include "framework/filter/ExtractState.h"

namespace framework::filter {

ExtractControls extractControls(ExtractPhase phase, bool filterLocked)
{
    const bool extracted = phase == ExtractPhase::Extracted;
    ExtractControls c;
    c.extract = !extracted;
    c.ok = extracted;
    c.reset = extracted;
    c.choices = !extracted;
    c.filterBox = extracted && !filterLocked;
    return c;
}

}  // namespace framework::filter
