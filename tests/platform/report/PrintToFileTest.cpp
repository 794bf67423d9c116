// Print to file: the proposed file name, the folder remembered per user and
// device, and the warning before a file is replaced.

#include "MessageRecorder.h"
#include "TempAppDir.h"
#include "platform/report/Printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace report;
using testing_support::MessageRecorder;

namespace {

// Per-user folder settings for one test, cleared afterwards.
struct FolderSettings {
    // Declared as a member so that the folder exists when the constructor names the file in it,
    // and is removed only after the destructor has reset the settings.
    testing_support::TempAppDir dir;
    explicit FolderSettings(const QString &user) { setPrintFolderSettings(dir.file("PrintToFile.ini"), user); }
    // The settings are shared by the whole process. Without the reset, later tests would go on
    // using this user and a file in a folder that is gone.
    ~FolderSettings() { setPrintFolderSettings({}, {}); }
};

// The field is found by its object name, and findChild returns null for an unknown one. Renaming
// the widget in the dialog means changing the name here too.
QString fileNameOf(PrintDialog &d) { return d.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->text(); }
void chooseDevice(PrintDialog &d, const QString &name)
{
    // On a combo box that can't be edited, setCurrentText leaves the selection alone when no entry
    // matches, so the name must match the entry exactly.
    d.findChild<QComboBox *>(QStringLiteral("cboFileDevice"))->setCurrentText(name);
}

}  // namespace

TEST(PrintToFile, ProposesTheDocumentNameWithEachDevicesExtension)
{
    PrintDialog dialog(1, QString(), true);
    dialog.setDocumentName(QStringLiteral("Stock Balance (Brand)"));
    EXPECT_EQ(fileNameOf(dialog), QString()) << "nothing proposed before print to file is chosen";
    dialog.setPrintToFile(true);
    // One dialog goes through all the devices, so each step also shows that a proposed name,
    // unlike a typed one, is replaced when the device changes.
    const struct {
        const char *device, *file;
    } cases[] = {
        {"PDF File", "Stock Balance (Brand).pdf"},   {"HTML File", "Stock Balance (Brand).html"},
        {"XHTML File", "Stock Balance (Brand).xhtml"}, {"RTF File", "Stock Balance (Brand).rtf"},
        {"Excel File", "Stock Balance (Brand).xlsx"},  {"Lotus File", "Stock Balance (Brand).wk1"},
        {"Quattro File", "Stock Balance (Brand).wq1"}, {"Graphic File", "Stock Balance (Brand).png"},
        {"Dot Matrix", "Stock Balance (Brand).prn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device);
        chooseDevice(dialog, QString::fromLatin1(c.device));
        EXPECT_EQ(fileNameOf(dialog), QDir(QDir::homePath()).filePath(QString::fromLatin1(c.file)));
    }
    // A name the user typed stays when the device changes.
    dialog.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(QStringLiteral("/tmp/mine.txt"));
    // The table ended on Dot Matrix, so this is a real change of device.
    chooseDevice(dialog, QStringLiteral("PDF File"));
    EXPECT_EQ(fileNameOf(dialog), QStringLiteral("/tmp/mine.txt"));
}

TEST(PrintToFile, DocumentNamesBecomeFileNames)
{
    // Slashes, colons, question marks and line breaks become underscores, and leading dots are
    // dropped: "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd", which
    // stays inside /out. A name with nothing left, such as blanks and dots, becomes "Report".
    const struct {
        const char *document, *file;
    } cases[] = {
        {"Sales by Store", "/out/Sales by Store.pdf"},
        {"In/Out: Stock?", "/out/In_Out_ Stock_.pdf"},
        {"../../etc/passwd", "/out/_.._etc_passwd.pdf"},
        {"  ..  ", "/out/Report.pdf"},
        {"", "/out/Report.pdf"},
        {"Two\nlines", "/out/Two_lines.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(proposedPrintFile(QStringLiteral("/out"), QString::fromLatin1(c.document), QStringLiteral("pdf")),
                  QString::fromLatin1(c.file))
            << c.document;
}

TEST(PrintToFile, RemembersTheFolderPerUserAndDevice)
{
    MessageRecorder recorder;
    testing_support::TempAppDir out;
    // The folder has to exist, because a remembered folder that is missing is passed over in
    // favour of home, as the end of this test shows.
    QDir(out.path()).mkpath(QStringLiteral("pdfs"));
    {
        FolderSettings admin(QStringLiteral("ADMIN"));
        {
            PrintDialog dialog(1, QString(), true);
            dialog.setDocumentName(QStringLiteral("Journal"));
            dialog.setPrintToFile(true);
            chooseDevice(dialog, QStringLiteral("PDF File"));
            // No mine.pdf exists yet, so accept() has no question to ask. Its folder is what gets
            // remembered; the next dialog proposes its own document name there.
            dialog.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(out.file("pdfs/mine.pdf"));
            dialog.accept();
            EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        }
        PrintDialog again(1, QString(), true);
        again.setDocumentName(QStringLiteral("Journal"));
        again.setPrintToFile(true);
        chooseDevice(again, QStringLiteral("PDF File"));
        EXPECT_EQ(fileNameOf(again), out.file("pdfs/Journal.pdf"));
        chooseDevice(again, QStringLiteral("RTF File"));
        // The PDF folder must not carry over to RTF, for which this user has chosen nothing.
        EXPECT_EQ(fileNameOf(again), QDir(QDir::homePath()).filePath(QStringLiteral("Journal.rtf")));

        // Another user keeps his own folders in the same file.
        setPrintFolderSettings(admin.dir.file("PrintToFile.ini"), QStringLiteral("BUYER1"));
        EXPECT_EQ(lastPrintFolder(QStringLiteral("PDF File")), QDir::homePath());
        setPrintFolderSettings(admin.dir.file("PrintToFile.ini"), QStringLiteral("ADMIN"));
        // BUYER1 had nothing stored and got home. Going back to ADMIN finds the folder again, so
        // switching users keeps what was saved.
        EXPECT_EQ(lastPrintFolder(QStringLiteral("PDF File")), out.file("pdfs"));
        // A folder that has gone since falls back to home.
        QDir(out.file("pdfs")).removeRecursively();
        EXPECT_EQ(lastPrintFolder(QStringLiteral("PDF File")), QDir::homePath());
    }
    EXPECT_TRUE(recorder.messages().isEmpty());
}

TEST(PrintToFile, AsksBeforeReplacingAFile)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        MessageRecorder recorder;
        testing_support::TempAppDir out;
        const QString existing = out.write(QStringLiteral("Journal.pdf"), "old");
        PrintDialog dialog(1, QString(), true);
        dialog.setPrintToFile(true);
        chooseDevice(dialog, QStringLiteral("PDF File"));
        // The name is typed without an extension while the file on disk is Journal.pdf. The
        // question must name that file, so the extension has to be added before the dialog looks
        // for an existing one.
        dialog.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(out.file("Journal"));
        // The answer is queued first because accept() asks its question before it returns.
        recorder.answerNext(replace);
        // A new QDialog's result is 0, the same as Rejected. Starting from -1 shows whether
        // accept() left the dialog open or closed it with either result.
        dialog.setResult(-1);
        dialog.accept();
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages().first().kind, platform::MessageKind::ReplacingConfirmation);
        EXPECT_TRUE(recorder.lastText().contains(existing)) << recorder.lastText().toStdString();
        // No keeps the dialog open to choose another name; Yes goes on.
        EXPECT_EQ(dialog.result(), replace ? int(QDialog::Accepted) : -1);
        // Accepting settles the name but writes nothing, so the old content is there after either
        // answer.
        EXPECT_EQ(out.read(QStringLiteral("Journal.pdf")), QByteArray("old"));
    }
    // A new file is written without asking.
    MessageRecorder recorder;
    testing_support::TempAppDir out;
    PrintDialog dialog(1, QString(), true);
    dialog.setPrintToFile(true);
    dialog.findChild<QLineEdit *>(QStringLiteral("edtFileName"))->setText(out.file("New.pdf"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(recorder.messages().isEmpty());
}
