#pragma once

// Printing rendered pages: the print dialog (printer, pages, copies, and the
// print-to-file choice of the registered file devices) and the printer run.

#include "platform/report/PageList.h"

#include <QDialog>
#include <QPrinterInfo>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace report {

struct PrintRequest {
    QString printerName;
    int pageFrom = 0;  // 1-based, inclusive; 0 = all
    int pageTo = 0;
    int copies = 1;
    bool toFile = false;
    QString deviceName;  // a FileDeviceRegistry name
    QString fileName;
};

// The printer of that name; the system default when the name is blank or
// no printer has it (null when no printer is installed).
QPrinterInfo choosePrinter(const QString &name);

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(int pageCount, const QString &printerName, bool allowToFile, QWidget *parent = nullptr);
    PrintRequest request() const;
    void setPrintToFile(bool on);

protected:
    void done(int result) override;

private:
    void updateEnabled();
    void browse();

    int m_pageCount;
    bool m_allowToFile;
    QComboBox *m_printer;
    QRadioButton *m_all;
    QRadioButton *m_range;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QSpinBox *m_copies;
    QCheckBox *m_toFile;
    QComboBox *m_device;
    QLineEdit *m_fileName;
};

// Sends the pages as asked; failures are shown through the message service.
bool carryOut(const PageList &pages, const PrintRequest &request);

// Shows the print dialog (modal service) and carries out the choice.
// Returns false when cancelled or failed.
bool printWithDialog(const PageList &pages, const QString &printerName, bool allowToFile, bool toFileFirst = false);

}  // namespace report
