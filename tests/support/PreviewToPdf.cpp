// Modal script from a report dialog's Preview to a PDF file.
#include "PreviewToPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace testing_support {

void queuePreviewToPdf(MessageRecorder &messages, const QString &pdf)
{
    messages.onNextModal([](QDialog *dialog) {
        if (auto *preview = dialog->findChild<QPushButton *>("BitBtn1"))
            preview->click();
        return int(QDialog::Rejected);
    });
    queuePrintToPdf(messages, pdf);
}

void queuePrintToPdf(MessageRecorder &messages, const QString &pdf)
{
    messages.onNextModal([](QDialog *dialog) {
        if (auto *toFile = dialog->findChild<QPushButton *>("btnPrintToFile"))
            toFile->click();
        return int(QDialog::Rejected);
    });
    messages.onNextModal([pdf](QDialog *dialog) {
        dialog->findChild<QCheckBox *>("chkPrintToFile")->setChecked(true);
        dialog->findChild<QComboBox *>("cboFileDevice")->setCurrentText("PDF File");
        dialog->findChild<QLineEdit *>("edtFileName")->setText(pdf);
        QFile::remove(pdf);  // the test reads what this run writes; replacing a file would be asked about
        dialog->accept();
        return int(QDialog::Accepted);
    });
}

}  // namespace testing_support
