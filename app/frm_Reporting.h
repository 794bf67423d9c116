#pragma once

// The report catalogue window: the fixed tree of groups and folders, the
// entries the user's group may open, and the opening of an entry's window by
// its registered opener. While it is open the program's other windows are
// disabled; closing it ends the program.

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace app {

class TfrmReporting : public QMainWindow {
    Q_OBJECT
public:
    // `mainWindow` gives the caption, is minimised by WINDOW_MIN and is closed
    // when the catalogue goes. The window deletes itself when closed.
    explicit TfrmReporting(QWidget *mainWindow, QWidget *parent = nullptr);
    ~TfrmReporting() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void CheckBox1Click();
    void tvReportingClick();
    void tvSubReportingDblClick();
    void ShowPleaseWait();

    // The titles now listed, in order.
    QStringList listedEntries() const;
    // Selects the folder node with this text and runs the folder click; false
    // when the tree has no such node.
    bool selectFolder(const QString &text);
    // Selects the listed entry with this title (no opening); false when absent.
    bool selectEntry(const QString &title);

    QLabel *Label25 = nullptr;
    QLabel *lbReporting = nullptr;
    QTreeWidget *tvReporting = nullptr;
    QTreeWidget *tvSubReporting = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QList<QLabel *> stbMainMenu;  // the five status panels
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void openSelected();

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_previousActive;
    QList<QPointer<QWidget>> m_disabled;
    bool m_shown = false;
    bool m_closed = false;
};

// The catalogue while it exists (else nullptr).
TfrmReporting *frmReporting();

}  // namespace app
