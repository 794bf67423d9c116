#pragma once

// Opens a catalogue entry as the user would and scripts its filter, the
// report dialog's Preview and the preview's print to a PDF file.

#include "MessageRecorder.h"

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

#include <functional>

namespace testing_support {

// `filterStep` gets the entry's modal filter and presses its OK; the filter is
// then rejected. Without `reportDialog` the filter's OK previews at once.
// Returns whether the entry was found and opened.
bool catalogueToPdf(MessageRecorder &messages, const QString &title, const QString &pdf,
                    std::function<void(QDialog *)> filterStep, bool reportDialog = true);

// A filter step for catalogueToPdf over a filter of one class: `step` gets
// it (to set it up and press its buttons); another window fails the test.
template <class Filter>
std::function<void(QDialog *)> asFilter(std::function<void(Filter &)> step)
{
    return [step](QDialog *dialog) {
        auto *filter = qobject_cast<Filter *>(dialog);
        EXPECT_NE(filter, nullptr) << "the entry opened " << (dialog ? dialog->objectName().toStdString() : "nothing");
        if (filter)
            step(*filter);
    };
}

}  // namespace testing_support
