// Control states of the Extract-then-filter dialogs.

#include "framework/filter/ExtractState.h"

#include <QLabel>
#include <QPushButton>

namespace framework::filter {

// Maps the phase of an extract-then-filter dialog to the controls it may use and the words it
// shows. extractControls and extractHint work from their arguments alone and keep nothing, so a
// dialog has to ask again after each change of phase. showExtractStep puts the same hint on the
// status line, usually the label from createNextStepLabel, and on OK's tool tip, then moves the
// default button.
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

QString extractHint(ExtractPhase phase)
{
    return phase == ExtractPhase::Extracted
               ? QStringLiteral("Data extracted. Press OK for the report, or Reset to change the choices.")
               : QStringLiteral("Press Extract to read the data, then OK.");
}

QLabel *createNextStepLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblNextStep"));
    label->setWordWrap(true);
    // The other controls set the width; the label takes the height it needs.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    // setSizePolicy replaces the whole policy, including the flag that word wrap had set, so it is
    // set again here; a wrapped hint needs it to get its extra lines.
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

void showExtractStep(ExtractPhase phase, QLabel *statusLine, QPushButton *extract, QPushButton *ok)
{
    const QString hint = extractHint(phase);
    // The status line may be null; both buttons must exist.
    if (statusLine)
        statusLine->setText(hint);
    ok->setToolTip(hint);
    extract->setDefault(phase == ExtractPhase::Choosing);
    ok->setDefault(phase == ExtractPhase::Extracted);
}

}  // namespace framework::filter
