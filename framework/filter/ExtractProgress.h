#pragma once

// The progress box of a long Extract: after about a second it shows what the
// extraction is doing (the stage, the rows read) with a Cancel button; Cancel
// stops the running statement and the read.

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QLabel;

namespace data {
class ReadProgressScope;
struct ReadProgress;
}

namespace framework::filter {

class ExtractProgress : public QDialog {
    Q_OBJECT
public:
    // Watches the reads made while the object lives.
    explicit ExtractProgress(QWidget *parent = nullptr, int showAfterMs = 1000);
    ~ExtractProgress() override;

    bool cancelled() const { return m_cancelled; }
    // The text shown for a report: "Reading rows (qryMove): 12000 rows read".
    static QString progressText(const data::ReadProgress &progress);

    QLabel *lblStage = nullptr;

public slots:
    void cancel();

protected:
    void reject() override { cancel(); }

private:
    bool report(const data::ReadProgress &progress);

    QElapsedTimer m_started;
    QElapsedTimer m_lastEvents;
    int m_showAfterMs;
    bool m_cancelled = false;
    std::unique_ptr<data::ReadProgressScope> m_scope;
};

}  // namespace framework::filter
