// The modeless progress window of long exports.

#include "framework/dlg_Memo.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {

// Builds a modeless window of unwrapped text lines that deletes itself on closing, so its caller
// must not use the pointer afterwards.
TdlgMemo::TdlgMemo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMemo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(606, 293);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->clear();
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    // Hidden and left out of the layout, the button still emits clicked when code calls its
    // click().
    BtnClose->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    connect(BtnClose, &QPushButton::clicked, this, &TdlgMemo::BtnCloseClick);
}

void TdlgMemo::AddLine(const QString &text)
{
    Memo1->appendPlainText(text);
    // User input is handled here too, so other handlers can run in the middle of the caller's
    // export.
    QApplication::processEvents();
    show();
}

void TdlgMemo::BtnCloseClick() { close(); }

}  // namespace framework
