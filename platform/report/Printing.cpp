// The print dialog, its print-to-file choices, and the printer run.

#include "platform/report/Printing.h"

#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/report/FileDevice.h"
#include "platform/report/PagePainter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace report {

// Turns a print choice into output: a file written by a registered device, or a run on a printer.
// printWithDialog() leads the way: the dialog gathers the settings, request() reads them into a
// PrintRequest and carryOut() acts on that alone, without the dialog. The folder last used sits in
// one setting shared by the process, which setPrintFolderSettings() must fill before the folder
// functions touch the ini file. The dialog and the printer run both resolve the printer by name
// here, so one that vanishes in between gives way to the default.
QPrinterInfo choosePrinter(const QString &name)
{
    if (!name.trimmed().isEmpty()) {
        const QPrinterInfo named = QPrinterInfo::printerInfo(name.trimmed());
        if (!named.isNull())
            return named;
    }
    return QPrinterInfo::defaultPrinter();
}

namespace {

struct PrintFolderSettings {
    QString iniPath;
    QString user;
};

PrintFolderSettings &printFolderSettings()
{
    static PrintFolderSettings settings;
    return settings;
}

// Follows the device name in the ini key, blank included: a device "X" is kept under "X FOLDER".
// Another suffix would lose the folders already stored.
const QString kFolderKeySuffix = QStringLiteral(" FOLDER");

}  // namespace

void setPrintFolderSettings(const QString &iniPath, const QString &userCode)
{
    // A user code of blanks becomes empty here, which the folder functions take as not set.
    printFolderSettings() = {iniPath, userCode.trimmed()};
}

QString lastPrintFolder(const QString &deviceName)
{
    const PrintFolderSettings &s = printFolderSettings();
    QString folder;
    if (!s.iniPath.isEmpty() && !s.user.isEmpty())
        folder = platform::IniFile(s.iniPath).readString(s.user, deviceName + kFolderKeySuffix);
    // The empty test is needed because QDir takes an empty path as the working directory, which
    // exists. A remembered folder that has since been removed gives the home folder too.
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

void rememberPrintFolder(const QString &deviceName, const QString &folder)
{
    const PrintFolderSettings &s = printFolderSettings();
    if (s.iniPath.isEmpty() || s.user.isEmpty())
        return;
    try {
        platform::namingDamage(
            [&] { platform::IniFile(s.iniPath).writeString(s.user, deviceName + kFolderKeySuffix, folder); });
    } catch (const std::exception &e) {
        // The folder is a convenience: an unwritable file must not stop the printing.
        qWarning().noquote() << "Print folder not remembered:" << e.what();
    }
}

QString proposedPrintFile(const QString &folder, const QString &documentName, const QString &extension)
{
    QString name;
    // Each bad character becomes one underscore, so "Sales 3/4: May" gives "Sales 3_4_ May".
    for (const QChar c : documentName)
        name += c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('_') : c;
    // Runs after the replacement, so a leading tab is already an underscore and stays. Blanks and
    // dots go in whatever mix they come: " ..Q1. " ends as "Q1".
    while (!name.isEmpty() && (name.front().isSpace() || name.front() == u'.'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'.'))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Report");
    return QDir(folder).filePath(extension.isEmpty() ? name : name + QLatin1Char('.') + extension);
}

// Signals are connected last, so filling the boxes calls no slot while widgets are still missing;
// the closing updateEnabled() sets the first state instead. The widgets belong to the dialog,
// which deletes them.
PrintDialog::PrintDialog(int pageCount, const QString &printerName, bool allowToFile, QWidget *parent)
    : QDialog(parent), m_pageCount(pageCount), m_allowToFile(allowToFile)
{
    setObjectName(QStringLiteral("PrintDialog"));
    setWindowTitle(QStringLiteral("Print"));
    auto *form = new QFormLayout(this);

    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cboPrinter"));
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    const QPrinterInfo chosen = choosePrinter(printerName);
    if (!chosen.isNull())
        m_printer->setCurrentText(chosen.printerName());
    form->addRow(QStringLiteral("Printer"), m_printer);

    // The two radio buttons exclude each other because they share the dialog as parent; no button
    // group is needed.
    m_all = new QRadioButton(QStringLiteral("All pages"), this);
    m_all->setObjectName(QStringLiteral("rbAllPages"));
    m_all->setChecked(true);
    m_range = new QRadioButton(QStringLiteral("Pages"), this);
    m_range->setObjectName(QStringLiteral("rbPageRange"));
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("spnPageFrom"));
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("spnPageTo"));
    // A list without pages still gets the valid range 1 to 1. The range also lifts the first page
    // from 0 to 1, so the boxes start out spanning the whole document.
    for (QSpinBox *spin : {m_from, m_to})
        spin->setRange(1, qMax(1, pageCount));
    m_to->setValue(qMax(1, pageCount));
    auto *range = new QHBoxLayout;
    range->addWidget(m_all);
    range->addWidget(m_range);
    range->addWidget(m_from);
    range->addWidget(m_to);
    form->addRow(QStringLiteral("Print range"), range);

    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("spnCopies"));
    m_copies->setRange(1, 999);
    form->addRow(QStringLiteral("Copies"), m_copies);

    m_toFile = new QCheckBox(QStringLiteral("Print to File"), this);
    m_toFile->setObjectName(QStringLiteral("chkPrintToFile"));
    m_toFile->setVisible(allowToFile);
    form->addRow(m_toFile);
    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("cboFileDevice"));
    // The names shown are also the keys passed to the registry's find().
    for (const auto &device : FileDeviceRegistry::instance().devices())
        m_device->addItem(device->name());
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("edtFileName"));
    m_fileName->setMinimumWidth(m_fileName->fontMetrics().averageCharWidth() * 48);  // room for the proposed path
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    auto *file = new QHBoxLayout;
    file->addWidget(m_device);
    file->addWidget(m_fileName, 1);
    file->addWidget(browse);
    form->addRow(QStringLiteral("File"), file);
    for (QWidget *w : {static_cast<QWidget *>(m_device), static_cast<QWidget *>(m_fileName),
                       static_cast<QWidget *>(browse)})
        w->setVisible(allowToFile);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    form->addRow(buttons);

    // accept() and reject() both end in done(), where the file name is checked before the dialog
    // may close.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &PrintDialog::browse);
    connect(m_toFile, &QCheckBox::toggled, this, &PrintDialog::updateEnabled);
    connect(m_toFile, &QCheckBox::toggled, this, &PrintDialog::proposeFileName);
    connect(m_device, &QComboBox::currentTextChanged, this, &PrintDialog::proposeFileName);
    connect(m_range, &QRadioButton::toggled, this, &PrintDialog::updateEnabled);
    updateEnabled();
}

void PrintDialog::setPrintToFile(bool on)
{
    // Keeps the hidden box unticked when files are not allowed, so request() cannot ask for one.
    m_toFile->setChecked(on && m_allowToFile);
}

void PrintDialog::setDocumentName(const QString &name)
{
    m_documentName = name;
    proposeFileName();
}

// The field counts as untouched while its text equals the last proposal. Both start empty, so the
// first tick of the box fills it in. A name the user clears differs from the proposal and stays
// empty.
void PrintDialog::proposeFileName()
{
    // A name the user typed or browsed to stays; the proposal follows the device.
    if (!m_toFile->isChecked() || m_fileName->text() != m_proposed)
        return;
    const FileDevice *device = FileDeviceRegistry::instance().find(m_device->currentText());
    // The proposal is kept as well as shown, since the next call compares the field with it. An
    // unknown device gives a name without extension.
    m_proposed = proposedPrintFile(lastPrintFolder(m_device->currentText()), m_documentName,
                                   device ? device->defaultExtension() : QString());
    m_fileName->setText(m_proposed);
}

// Copies and printer go grey for a file because carryOut() hands neither to a device; the page
// range serves both ways. Disabled boxes keep their values, and request() still reads them.
void PrintDialog::updateEnabled()
{
    const bool toFile = m_toFile->isChecked();
    m_printer->setEnabled(!toFile);
    m_copies->setEnabled(!toFile);
    m_device->setEnabled(toFile);
    m_fileName->setEnabled(toFile);
    m_from->setEnabled(m_range->isChecked());
    m_to->setEnabled(m_range->isChecked());
}

void PrintDialog::browse()
{
    const FileDevice *device = FileDeviceRegistry::instance().find(m_device->currentText());
    const QString filter = device ? QStringLiteral("%1 (*.%2)").arg(device->name(), device->defaultExtension())
                                  : QString();
    // The replace question waits for done(), because the name may still gain an extension after
    // this.
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Print to File"), m_fileName->text(), filter,
                                                      nullptr, QFileDialog::DontConfirmOverwrite);  // OK asks
    if (!name.isEmpty())
        m_fileName->setText(name);
}

void PrintDialog::done(int result)
{
    if (result == QDialog::Accepted && m_toFile->isChecked()) {
        // Looks at the raw field, because request() would turn an empty name into a bare
        // extension. Returning without QDialog::done() keeps the dialog open with its entries.
        if (m_fileName->text().trimmed().isEmpty()) {
            platform::Messages::error(QStringLiteral("Please enter the name of the file to print to."));
            return;
        }
        // Takes the name from request() so that the file tested is the one to be written: "out"
        // for a device with extension "pdf" is tested as "out.pdf".
        const QFileInfo file(request().fileName);
        if (file.exists()
            && !platform::Messages::confirmReplacing(
                QStringLiteral("The file \"%1\" already exists.\nDo you want to replace it?").arg(file.absoluteFilePath())))
            return;
        // Stored once the replacement is agreed but before anything is written, so a failed print
        // still leaves the folder remembered.
        rememberPrintFolder(m_device->currentText(), file.absolutePath());
    }
    QDialog::done(result);
}

PrintRequest PrintDialog::request() const
{
    PrintRequest r;
    r.printerName = m_printer->currentText();
    // With all pages chosen both ends stay 0. A range entered backwards is turned round: 7 to 3
    // prints 3 to 7.
    if (m_range->isChecked()) {
        r.pageFrom = qMin(m_from->value(), m_to->value());
        r.pageTo = qMax(m_from->value(), m_to->value());
    }
    r.copies = m_copies->value();
    r.toFile = m_toFile->isChecked();
    r.deviceName = m_device->currentText();
    r.fileName = m_fileName->text().trimmed();
    // Any suffix counts, not just the device's own: "list" gains the extension, "list.txt" stays.
    if (r.toFile && QFileInfo(r.fileName).suffix().isEmpty()) {
        if (const FileDevice *device = FileDeviceRegistry::instance().find(r.deviceName))
            r.fileName += QLatin1Char('.') + device->defaultExtension();
    }
    return r;
}

bool carryOut(const PageList &pages, const PrintRequest &request)
{
    const int count = int(pages.pages.size());
    // Ends beyond the document are cut back: of 10 pages, 8 to 20 prints 8 to 10. With no pages
    // and no range, from is 1 and to is 0, so the printer loop does not run.
    const int from = request.pageFrom > 0 ? qMin(request.pageFrom, count) : 1;
    const int to = request.pageTo > 0 ? qMin(request.pageTo, count) : count;
    if (request.toFile) {
        const FileDevice *device = FileDeviceRegistry::instance().find(request.deviceName);
        if (!device) {
            platform::Messages::error(QStringLiteral("Unknown print-to-file device \"%1\".").arg(request.deviceName));
            return false;
        }
        // Only a DeviceError becomes a message here; other exceptions pass on to the caller.
        try {
            device->write(pages, request.fileName, FileDeviceOptions(), from, to);
        } catch (const DeviceError &e) {
            platform::Messages::error(QString::fromStdString(e.what()));
            return false;
        }
        return true;
    }

    const QPrinterInfo info = choosePrinter(request.printerName);
    if (info.isNull()) {
        platform::Messages::error(QStringLiteral("No printer is installed."));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(pages.documentName);
    printer.setCopyCount(request.copies);
    // Puts the painter's origin at the paper's edge instead of the printable area's, so margins
    // are not added to the page's own positions.
    printer.setFullPage(true);
    auto pageSize = [](const Page &page) {
        return QPageSize(QSizeF(page.size.width() / double(kMilsPerInch), page.size.height() / double(kMilsPerInch)),
                         QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    };
    // Must come before begin(), which opens the first page at the size set by then.
    if (from <= to)
        printer.setPageSize(pageSize(pages.pages.at(from - 1)));
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::Messages::error(QStringLiteral("Cannot print to \"%1\".").arg(info.printerName()));
        return false;
    }
    for (int i = from; i <= to; ++i) {
        const Page page = pages.pages.at(i - 1);
        // begin() has already opened the first page, so only later ones need newPage(). The size
        // is set first because it takes effect with the page that follows.
        if (i > from) {
            printer.setPageSize(pageSize(page));
            printer.newPage();
        }
        paintPage(painter, page, printer.resolution());
    }
    painter.end();
    return true;
}

bool printWithDialog(const PageList &pages, const QString &printerName, bool allowToFile, bool toFileFirst)
{
    PrintDialog dialog(int(pages.pages.size()), printerName, allowToFile);
    // The name comes first so that ticking the box proposes a file named after the document.
    dialog.setDocumentName(pages.documentName);
    dialog.setPrintToFile(toFileFirst);
    if (platform::Modal::exec(&dialog) != QDialog::Accepted)
        return false;
    // The closed dialog is only hidden, so its widgets can still be read.
    return carryOut(pages, dialog.request());
}

}  // namespace report
