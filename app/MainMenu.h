#pragma once

// The main window: it holds the current user and the settings, and its
// creation and first showing carry the program's start-up checks.

#include "session/AppSettings.h"
#include "session/CurrentUser.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;

namespace platform {
class SingleInstance;
}

namespace session {
class TdmMMGroupAccess;
}

namespace app {

// The program's window caption and title.
extern const char *const ProgramCaption;  // "Kivo Backend Reporting v10.9.24.0"
extern const char *const ProgramTitle;    // "Kivo Backend Reporting"
// The name that keeps the program to one running copy.
extern const char *const SingleInstanceName;

// Takes the single-instance lock `name` into `lock`. False, after "Program
// Already Running !", when another copy holds it; false without a message for
// an empty name.
bool CreateSingleInstanceMutex(platform::SingleInstance &lock, const QString &name);

class TfrmSystem : public QMainWindow {
    Q_OBJECT
public:
    // Runs FormCreate for the program in `appDir` started with `arguments`
    // (without the program name). FormShow runs when the window is first shown.
    TfrmSystem(const QString &appDir, const QStringList &arguments, QWidget *parent = nullptr);
    ~TfrmSystem() override;

    void FormCreate();
    void LoadSetup();
    void FormShow();
    void LoadUserAccess();
    // True when the store is in Mas_Store; shows the error itself when not.
    bool CheckDefaultStore(const QString &storeCode);

    // Set when start-up failed a check: the program ends instead of running.
    bool terminateRequested() const { return m_terminate; }

    session::TdmMMGroupAccess *module() const { return m_module; }
    QLabel *UserLabelPanel = nullptr;  // the user label in the status bar

protected:
    void showEvent(QShowEvent *event) override;

private:
    [[noreturn]] void stop();
    bool moduleReady() const;  // its connections made and its user queries open

    QString m_appDir;
    QStringList m_arguments;
    session::AppSettings m_settings;
    session::CurrentUser m_user;
    session::TdmMMGroupAccess *m_module = nullptr;
    bool m_shown = false;
    bool m_terminate = false;
};

}  // namespace app
