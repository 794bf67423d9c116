#pragma once

// The modeless one-line wait box ("Please Wait...") shown while a slow
// listing window is being created; that window closes it when first shown.

#include <QDialog>

class QLabel;

namespace framework {

class TdlgMessage : public QDialog {
    Q_OBJECT
public:
    explicit TdlgMessage(QWidget *parent = nullptr);
    ~TdlgMessage() override;

    // Sets the text, repaints it at once and shows the box without waiting.
    void ShowText(const QString &text);

    QLabel *Label1 = nullptr;
};

// The open wait box, or nullptr.
TdlgMessage *dlgMessage();
// Creates the box (no owner) and shows `text` in it.
void ShowWaitBox(const QString &text);
// Closes the open wait box, if any; it frees itself.
void CloseWaitBox();

}  // namespace framework
