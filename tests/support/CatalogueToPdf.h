#pragma once

// Opens a catalogue entry as the user would and scripts its filter, the
// report dialog's Preview and the preview's print to a PDF file.

#include "MessageRecorder.h"

#include <QString>

#include <functional>

class QDialog;

namespace testing_support {

// `filterStep` gets the entry's modal filter and presses its OK; the filter is
// then rejected. Returns whether the entry was found and opened.
bool catalogueToPdf(MessageRecorder &messages, const QString &title, const QString &pdf,
                    std::function<void(QDialog *)> filterStep);

}  // namespace testing_support
