#pragma once

// "Pda Palm Export": writes the listed items of a reorder report to a
// handheld terminal file (one file for one store) or one file per chosen
// store, each a copy of the template table "Template.DBF" filled with CODE
// and QUANTITY (the normal order quantity). Folders and the last file type
// come from PdaPalm.ini. One export per opening; a failed file is reported
// as failed and never replaces an existing one.

#include "stockanalysis/PdaPalmFile.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace data {
class Dataset;
}

namespace stockanalysis {

class TdlgPdaPalmExport : public QDialog {
    Q_OBJECT
public:
    explicit TdlgPdaPalmExport(QWidget *parent = nullptr);
    ~TdlgPdaPalmExport() override;

    // One file of `rows` (M_PLUCODE, M_NormLevel) named after `store`;
    // source "SUPP" (item and supplier rows) or "0" (item rows, whose count
    // is shown first). Shows the dialog modally.
    void ShowForStore(const QString &store, const QString &source, data::Dataset *rows);
    // One file per store of `stores` with that store's rows of `rows`
    // (M_PLUCODE, M_NormLevl, S_Store) under `baseFilter`. Shows the dialog modally.
    void ShowForStores(const QStringList &stores, const QString &baseFilter, data::Dataset *rows);

    // --- handlers --------------------------------------------------------
    void BitBtn1Click();  // "Start"
    void BitBtn2Click();  // "Close"
    void ComboBox1Exit();  // leaving the file type or Edit1

    const PdaPalmSettings &settings() const { return m_settings; }
    QString mode() const { return m_mode; }

    // --- controls (objectName = member name) ------------------------------
    QComboBox *ComboBox1 = nullptr;   // Export To :
    QLineEdit *Edit1 = nullptr;       // Batch No : (the store in the one-file mode)
    QLineEdit *Edit2 = nullptr;       // File Name :
    QLabel *Label4 = nullptr;         // the template path
    QLabel *LabelStatus = nullptr;
    QListWidget *ListBoxStore = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr;   // Start
    QPushButton *BitBtn2 = nullptr;   // Close

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepare();
    void exportOneFile();
    void exportPerStore();
    std::vector<PdaRecord> records(const QString &quantityField) const;
    void showProgress(int written, int total);

    PdaPalmSettings m_settings;
    QString m_mode;  // "1" one file, "Store" one file per store
    QString m_source;
    QString m_stamp;
    QString m_baseFilter;
    data::Dataset *m_rows = nullptr;
};

}  // namespace stockanalysis
