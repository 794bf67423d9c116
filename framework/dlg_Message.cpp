#include "framework/dlg_Message.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace framework {

namespace {
QPointer<TdlgMessage> g_instance;
}

TdlgMessage *dlgMessage() { return g_instance; }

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
    g_instance = this;
}

TdlgMessage::~TdlgMessage()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void TdlgMessage::ShowText(const QString &text)
{
    Label1->setText(text);
    show();
    Label1->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ShowWaitBox(const QString &text) { (new TdlgMessage)->ShowText(text); }

void CloseWaitBox()
{
    if (TdlgMessage *box = g_instance) {
        g_instance = nullptr;
        box->close();
    }
}

}  // namespace framework
