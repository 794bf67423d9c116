#pragma once

// A stand-in for the message and modal services that records and answers.

#include "platform/core/Messages.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>

namespace testing_support {

struct RecordedMessage {
    platform::MessageKind kind;
    QString text;
};

// Replaces the message and modal services for the lifetime of the object:
// keeps every message text, answers confirmations from a script (default Yes),
// and runs a scripted action for each modal dialog instead of blocking.
class MessageRecorder final : public platform::MessageSink, public platform::ModalSink {
public:
    using ModalAction = std::function<int(QDialog *)>;

    MessageRecorder();
    ~MessageRecorder() override;

    bool show(platform::MessageKind kind, const QString &text, const QString &caption) override;
    // Recorded as a confirmation; answered from the same script.
    platform::Answer ask(const QString &text, const QString &caption) override;
    int exec(QDialog *dialog) override;

    void answerNext(bool yes) { m_answers.push_back(yes ? platform::Answer::Yes : platform::Answer::No); }
    void answerNext(platform::Answer answer) { m_answers.push_back(answer); }
    // Runs for the next modal dialogs in turn; without one, a dialog is rejected.
    void onNextModal(ModalAction action) { m_modalActions.push_back(std::move(action)); }

    const QList<RecordedMessage> &messages() const { return m_messages; }
    QStringList texts() const;
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    QStringList modalNames() const { return m_modalNames; }
    void clear() { m_messages.clear(); m_modalNames.clear(); }

private:
    platform::Answer nextAnswer();

    QList<RecordedMessage> m_messages;
    QStringList m_modalNames;
    std::deque<platform::Answer> m_answers;  // a confirmation takes Cancel as No
    std::deque<ModalAction> m_modalActions;
    platform::MessageSink *m_prevMessages;
    platform::ModalSink *m_prevModal;
};

}  // namespace testing_support
