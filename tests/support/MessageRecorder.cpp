// The message and modal recorder of the tests.

#include "MessageRecorder.h"

namespace testing_support {

// setSink() hands back the sink it replaces, which the destructor puts back. Recorders may
// therefore nest, provided the last one made goes first.
MessageRecorder::MessageRecorder()
    : m_prevMessages(platform::Messages::setSink(this)), m_prevModal(platform::Modal::setSink(this))
{
}

MessageRecorder::~MessageRecorder()
{
    platform::Messages::setSink(m_prevMessages);
    platform::Modal::setSink(m_prevModal);
}

bool MessageRecorder::show(platform::MessageKind kind, const QString &text, const QString &)
{
    m_messages.append({kind, text});
    const bool asks = kind == platform::MessageKind::Confirmation || kind == platform::MessageKind::ReplacingConfirmation;
    // A plain message returns true and uses up no scripted answer; for a confirmation, No and
    // Cancel both give false.
    return !asks || nextAnswer() == platform::Answer::Yes;
}

platform::Answer MessageRecorder::ask(const QString &text, const QString &)
{
    m_messages.append({platform::MessageKind::Confirmation, text});
    return nextAnswer();
}

platform::Answer MessageRecorder::nextAnswer()
{
    if (m_answers.empty())
        return platform::Answer::Yes;
    const platform::Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

int MessageRecorder::exec(QDialog *dialog)
{
    m_modalNames.append(dialog->objectName());
    if (m_modalActions.empty())
        return QDialog::Rejected;
    // Taken off the queue before it runs: an action that clicks a button may open another dialog,
    // which re-enters exec() and must find the next action in front.
    ModalAction action = std::move(m_modalActions.front());
    m_modalActions.pop_front();
    return action(dialog);
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &m : m_messages)
        out.append(m.text);
    return out;
}

}  // namespace testing_support
