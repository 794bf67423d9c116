#pragma once

// The log viewer: one day of one log kind, shown read-only.

#include "session/dm_MMGroupAccess.h"

#include <QDate>
#include <QDialog>
#include <QSpinBox>
#include <QStringList>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

// The files the viewer tries for a kind ("POS", "STOCK", "REPORT"), a day and
// the extension field's value, in order. The first is the path other programs
// write to (LogPath/kind/yyyy/mm/kind-yyyymmdd.nnn, or without LogPath
// AppDir/kind/yyyy/mm/kind-yyyymmdd.Log); it names the file in the "not found"
// message. For the logs this program writes (POS: the BackEnd log, REPORT:
// the Report log) the writer's own file follows.
QStringList LogBookCandidates(const QString &kind, const session::LogSettings &settings, const QString &appDir,
                              const QDate &day, int extension);

// A number edit that shows its value with three digits ("007").
class ThreeDigitEdit : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override;
};

class TdlgLogBook : public QDialog {
    Q_OBJECT
public:
    explicit TdlgLogBook(QWidget *parent = nullptr);

    // Stores the kind, sets the caption and shows the viewer modally.
    int Execute(const QString &kind, const QString &caption);

    const QString &kind() const { return m_kind; }

    void FormShow();
    void BitBtn2Click();  // OK: find and show the day's file
    void BitBtn1Click();  // Close

    QDateEdit *DateTimePicker1 = nullptr;
    ThreeDigitEdit *CurrencyEdit1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPlainTextEdit *wwDBRichEdit1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    session::LogSettings settings() const;

    QString m_kind;
};

// The viewer while it is open (else nullptr).
TdlgLogBook *dlgLogBook();

}  // namespace app
