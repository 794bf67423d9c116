#pragma once

// The modeless progress window that grows line by line while a long export
// runs. Its caller closes it by clicking the hidden "Close" button.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace framework {

class TdlgMemo : public QDialog {
    Q_OBJECT
public:
    explicit TdlgMemo(QWidget *parent = nullptr);

    // Appends a line, lets pending window messages run and shows the window.
    void AddLine(const QString &text);
    void BtnCloseClick();

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnClose = nullptr;
};

}  // namespace framework
