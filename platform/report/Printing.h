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

// Where print to file remembers, per user, the folder last used for each
// device (an ini file, one section per user code). The program sets it when
// the user logs in; unset, nothing is read or written.
void setPrintFolderSettings(const QString &iniPath, const QString &userCode);
// The folder last used for the device; the home folder when none is.
QString lastPrintFolder(const QString &deviceName);
void rememberPrintFolder(const QString &deviceName, const QString &folder);

// folder/documentName.extension, the document name made a file name:
// separators and characters a file name cannot hold become "_", blanks and
// dots around it go; nothing left gives "Report".
QString proposedPrintFile(const QString &folder, const QString &documentName, const QString &extension);

class PrintDialog : public QDialog {
    Q_OBJECT
public:
    PrintDialog(int pageCount, const QString &printerName, bool allowToFile, QWidget *parent = nullptr);
    PrintRequest request() const;
    void setPrintToFile(bool on);
    // The document whose name the file name proposed for print to file takes.
    void setDocumentName(const QString &name);

protected:
    void done(int result) override;

private:
    void updateEnabled();
    void browse();
    void proposeFileName();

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
    QString m_documentName;
    QString m_proposed;  // the name last proposed; once edited, the user's text stays
};

// Sends the pages as asked; failures are shown through the message service.
bool carryOut(const PageList &pages, const PrintRequest &request);

// Shows the print dialog (modal service) and carries out the choice.
// Returns false when cancelled or failed.
bool printWithDialog(const PageList &pages, const QString &printerName, bool allowToFile, bool toFileFirst = false);

}  // namespace report
