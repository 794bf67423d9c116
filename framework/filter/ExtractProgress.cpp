// The progress box of a long Extract, fed by the data layer's read progress.

#include "framework/filter/ExtractProgress.h"

#include "platform/core/NumberFormat.h"
#include "platform/data/Connection.h"
#include "platform/data/ReadProgress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework::filter {

ExtractProgress::ExtractProgress(QWidget *parent, int showAfterMs) : QDialog(parent), m_showAfterMs(showAfterMs)
{
    setObjectName(QStringLiteral("dlgExtractProgress"));
    setWindowTitle(QStringLiteral("Extracting"));
    setWindowModality(Qt::ApplicationModal);  // only Cancel answers while the data is read
    auto *layout = new QVBoxLayout(this);
    lblStage = new QLabel(progressText(QString(), {}), this);
    lblStage->setObjectName(QStringLiteral("lblStage"));
    lblStage->setMinimumWidth(320);
    layout->addWidget(lblStage);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(cancelButton);
    layout->addLayout(row);
    connect(cancelButton, &QPushButton::clicked, this, &ExtractProgress::cancel);
    m_started.start();
    m_lastEvents.start();
    m_scope = std::make_unique<data::ReadProgressScope>([this](const data::ReadProgress &p) { return report(p); });
}

ExtractProgress::~ExtractProgress() = default;

void ExtractProgress::setStep(const QString &step)
{
    m_step = step;
    lblStage->setText(progressText(m_step, {}));
}

QString ExtractProgress::progressText(const QString &step, const data::ReadProgress &progress)
{
    QString text = step.isEmpty() ? QStringLiteral("Reading the data") : step;
    if (progress.rows > 0)
        text += QStringLiteral(": %1 rows").arg(platform::formatFloat(QStringLiteral("#,0"), double(progress.rows)));
    return text;
}

void ExtractProgress::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    lblStage->setText(QStringLiteral("Cancelling..."));
    // The statement running in the engine stops too (as on the program's end).
    data::Connection::cancelRunningStatements();
}

bool ExtractProgress::report(const data::ReadProgress &progress)
{
    if (m_cancelled)
        return false;
    lblStage->setText(progressText(m_step, progress));
    if (!isVisible() && m_started.elapsed() >= m_showAfterMs)
        show();
    // Let the box paint and Cancel be clicked, a few times a second.
    if (isVisible() && m_lastEvents.elapsed() >= 100) {
        m_lastEvents.restart();
        QApplication::processEvents();
    }
    return !m_cancelled;
}

}  // namespace framework::filter
