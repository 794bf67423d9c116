#pragma once

// The message boxes and modal dialogs of the program, through replaceable sinks.

#include <QString>
#include <exception>
#include <functional>

class QWidget;
class QDialog;

namespace platform {

// ReplacingConfirmation is a Yes/No question whose default (Enter) is No: it
// asks before something is overwritten.
enum class MessageKind { Error, Information, Confirmation, Plain, ReplacingConfirmation };

// The answer to a question that may also be cancelled.
enum class Answer { Yes, No, Cancel };

// Where message boxes go. The program uses the Qt box sink; tests install a
// recorder that keeps the texts and returns scripted answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Returns true for "Yes" (or "OK"), false for "No".
    virtual bool show(MessageKind kind, const QString &text, const QString &caption) = 0;
    // A Yes/No/Cancel question; a sink without Cancel answers as a confirmation.
    virtual Answer ask(const QString &text, const QString &caption)
    {
        return show(MessageKind::Confirmation, text, caption) ? Answer::Yes : Answer::No;
    }
};

// Where modal windows are shown. Tests replace it so that no test blocks.
class ModalSink {
public:
    virtual ~ModalSink() = default;
    virtual int exec(QDialog *dialog) = 0;
};

// The one message service. Texts are the system's own; "\r\n" is a line break.
namespace Messages {
void error(const QString &text, const QString &caption = {});
void information(const QString &text, const QString &caption = {});
bool confirm(const QString &text, const QString &caption = {});  // Yes/No
Answer ask(const QString &text, const QString &caption = {});     // Yes/No/Cancel; Escape cancels
bool confirmReplacing(const QString &text, const QString &caption = {});  // Yes/No, No by default
void plain(const QString &text, const QString &caption = {});

// Installs a sink; nullptr restores the Qt boxes. Returns the previous one.
MessageSink *setSink(MessageSink *sink);
}  // namespace Messages

// The one modal-showing service.
namespace Modal {
int exec(QDialog *dialog);
ModalSink *setSink(ModalSink *sink);
}  // namespace Modal

// Thrown after an error message to stop the running handler quietly.
class SilentAbort : public std::exception {
public:
    const char *what() const noexcept override { return "silent abort"; }
};

// Stops the running handler quietly.
[[noreturn]] void abortSilently();

// The one place where event handlers are entered: a SilentAbort ends the
// handler quietly, any other exception is shown in the error box with its
// message. Returns false when the handler did not run to its end.
bool runHandler(const std::function<void()> &handler);

// Once the program is ending (asked to by a signal), no message box shows
// and no window waits: messages are dropped, questions answer No and modal
// windows Cancel at once. Safe from any thread.
void beginEnding();
bool isEnding();

// Converts the system's "\r\n" line breaks to the display's.
QString displayText(const QString &text);

}  // namespace platform
