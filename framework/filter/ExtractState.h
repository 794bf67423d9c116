#pragma once

// The Extract / OK / Reset states of a filter that extracts first and then
// narrows the extracted rows: what each control may do in each state.

namespace framework::filter {

enum class ExtractPhase { Choosing, Extracted };

struct ExtractControls {
    bool extract = false;  // "Extract"
    bool ok = false;       // "OK"
    bool reset = false;    // "Reset"
    bool choices = false;  // the choices the extraction reads
    bool filterBox = false;  // "Filter" (the code ranges)
};

// Choosing: only the choices and Extract. Extracted: the choices locked,
// Filter, OK and Reset usable, so OK can run again with other ranges.
// A user whose filter is locked by a restriction keeps "Filter" disabled.
ExtractControls extractControls(ExtractPhase phase, bool filterLocked);

}  // namespace framework::filter
