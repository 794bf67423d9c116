// The modeless "Please Wait" box of slow listing windows.

#include "framework/dlg_Message.h"

#include "platform/core/CurrentInstance.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace framework {

// Shows a small wait box that is found through one registered pointer, so callers need not keep
// it. ShowWaitBox creates and fills the box, its constructor registers it, and CloseWaitBox looks
// it up and closes it.
TdlgMessage *dlgMessage() { return platform::CurrentInstance<TdlgMessage>::get(); }

TdlgMessage::TdlgMessage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(212, 52);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    Label1 = new QLabel(QStringLiteral("...Loading..."), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(Label1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(frame);
    platform::CurrentInstance<TdlgMessage>::set(this);
}

TdlgMessage::~TdlgMessage()
{
    platform::CurrentInstance<TdlgMessage>::release(this);
}

void TdlgMessage::ShowText(const QString &text)
{
    Label1->setText(text);
    show();
    Label1->repaint();
    // Paint events run now, while clicks and keys stay queued until the slow work is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowWaitBox(const QString &text) { (new TdlgMessage)->ShowText(text); }

void CloseWaitBox()
{
    if (TdlgMessage *box = dlgMessage()) {
        // Released before closing because WA_DeleteOnClose defers the deletion; until then
        // dlgMessage would still return the closing box. With no box open nothing happens.
        platform::CurrentInstance<TdlgMessage>::release(box);
        box->close();
    }
}

}  // namespace framework
