#pragma once

// The Extract / OK / Reset states of a filter that extracts first and then
// narrows the extracted rows: what each control may do in each state, and
// what the window tells the user to do next.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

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

// The next step of each phase, in words.
QString extractHint(ExtractPhase phase);

// The status line that shows the next step: it wraps within the window's
// width, so a longer hint does not widen the window under the pointer.
QLabel *createNextStepLabel(QWidget *parent);

// Shows the next step: the hint on the status line and as OK's tool tip, and
// Enter pressing Extract until the data is read, then OK.
void showExtractStep(ExtractPhase phase, QLabel *statusLine, QPushButton *extract, QPushButton *ok);

}  // namespace framework::filter
