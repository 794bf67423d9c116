// The message and modal services and the Qt message box sink.

#include "platform/core/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <atomic>

namespace platform {

namespace {

// Routes message boxes and modal dialogs through two replaceable sinks, and runs event handlers so
// that their exceptions end in an error box. The Messages and Modal functions forward to whatever
// g_messages and g_modal point at, which is the Qt sinks until setSink swaps them. Both Qt sinks
// test this flag on entry and answer without opening a window once beginEnding has set it; nothing
// here clears it again. runHandler reports through Messages::error, so its text reaches the
// installed sink too.
std::atomic<bool> g_ending{false};

class QtMessageSink final : public MessageSink {
public:
    bool show(MessageKind kind, const QString &text, const QString &caption) override
    {
        if (g_ending)
            return false;  // nobody waits for an answer
        // Indexed by the numeric value of MessageKind, so the rows must keep the enum's order and
        // a new kind needs a row at its own position: Confirmation is 2 and takes the third row.
        static const struct {
            QMessageBox::Icon icon;
            QMessageBox::StandardButtons buttons;
        } looks[] = {
            {QMessageBox::Critical, QMessageBox::Ok},                    // Error
            {QMessageBox::Information, QMessageBox::Ok},                 // Information
            {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},  // Confirmation
            {QMessageBox::NoIcon, QMessageBox::Ok},                      // Plain
            {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},  // ReplacingConfirmation
        };
        const auto &look = looks[int(kind)];
        const QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
        QMessageBox box(look.icon, title, displayText(text), look.buttons, QApplication::activeWindow());
        // Texts are shown as written: SQL and database errors may hold "<".
        box.setTextFormat(Qt::PlainText);
        const bool question = kind == MessageKind::Confirmation || kind == MessageKind::ReplacingConfirmation;
        if (question)
            box.setDefaultButton(kind == MessageKind::Confirmation ? QMessageBox::Yes : QMessageBox::No);
        const int answer = box.exec();
        // A box with only OK gives true however it is closed; a question gives true for Yes alone.
        return !question || answer == QMessageBox::Yes;
    }

    Answer ask(const QString &text, const QString &caption) override
    {
        if (g_ending)
            return Answer::No;  // as a confirmation: nobody waits for an answer
        const QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
        QMessageBox box(QMessageBox::Question, title, displayText(text),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        // With three buttons, closing the box or pressing Escape must map to a definite one; the
        // default branch below then turns it into Answer::Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }
};

class QtModalSink final : public ModalSink {
public:
    // While ending, the dialog is never run, so callers get the same result as from a cancelled
    // one. The sink does not take ownership of the dialog.
    int exec(QDialog *dialog) override { return g_ending ? int(QDialog::Rejected) : dialog->exec(); }
};

QtMessageSink g_qtMessages;
QtModalSink g_qtModal;
// Never null, since setSink puts the Qt sink back for nullptr; callers therefore use it unchecked.
// No lock guards it, unlike the atomic flag.
MessageSink *g_messages = &g_qtMessages;
ModalSink *g_modal = &g_qtModal;

}  // namespace

QString displayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

namespace Messages {
void error(const QString &text, const QString &caption) { g_messages->show(MessageKind::Error, text, caption); }
void information(const QString &text, const QString &caption)
{
    g_messages->show(MessageKind::Information, text, caption);
}
bool confirm(const QString &text, const QString &caption)
{
    return g_messages->show(MessageKind::Confirmation, text, caption);
}
Answer ask(const QString &text, const QString &caption) { return g_messages->ask(text, caption); }

bool confirmReplacing(const QString &text, const QString &caption)
{
    return g_messages->show(MessageKind::ReplacingConfirmation, text, caption);
}
void plain(const QString &text, const QString &caption) { g_messages->show(MessageKind::Plain, text, caption); }

// Reports the Qt sink as nullptr, so handing the result back to setSink restores the earlier state
// in either case. The sink is not owned and must outlive its installation.
MessageSink *setSink(MessageSink *sink)
{
    MessageSink *old = g_messages == &g_qtMessages ? nullptr : g_messages;
    g_messages = sink ? sink : &g_qtMessages;
    return old;
}
}  // namespace Messages

namespace Modal {
int exec(QDialog *dialog) { return g_modal->exec(dialog); }

ModalSink *setSink(ModalSink *sink)
{
    ModalSink *old = g_modal == &g_qtModal ? nullptr : g_modal;
    g_modal = sink ? sink : &g_qtModal;
    return old;
}
}  // namespace Modal

void abortSilently() { throw SilentAbort(); }

void beginEnding() { g_ending = true; }

bool isEnding() { return g_ending; }

bool runHandler(const std::function<void()> &handler)
{
    // SilentAbort derives from std::exception, so its handler has to come first; otherwise a quiet
    // stop would show a box reading "silent abort".
    try {
        handler();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        Messages::error(QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        // Leaving an event handler by an unknown exception would end the program.
        Messages::error(QStringLiteral("Unexpected error."));
        return false;
    }
}

}  // namespace platform
