#pragma once

// The progress box of a long Extract: about a second after Extract starts it
// shows what the extraction is doing, in the user's words, and the rows read,
// with a Cancel button; Cancel stops the running statement and the read. The
// data layer runs each statement off the GUI thread while the box watches,
// so the box shows and paints while the engine works.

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
    // The step the family names ("Reading stock movements"); unset: "Reading the data".
    void setStep(const QString &step);
    // The text shown: "Reading stock movements: 22,000 rows", the step alone
    // until rows come.
    static QString progressText(const QString &step, const data::ReadProgress &progress);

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
    QString m_step;
    bool m_cancelled = false;
    std::unique_ptr<data::ReadProgressScope> m_scope;
};

}  // namespace framework::filter
