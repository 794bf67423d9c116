#pragma once

// The "Trimming Search Record" window of the lookup components: search
// characters, "Search By" column, Exact/Begin/Partial match, a striped grid
// over the lookup dataset and up to two user buttons.

#include "framework/LookDlgSql.h"
#include "platform/data/DatasetModel.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class StripedGrid;
}

namespace framework {

class TfrmLookupDlg;
struct LookupSettings;

// The handler type of the lookup components' events; it receives the open window.
using TLookupDialogEvent = std::function<void(TfrmLookupDlg *LookupDialog)>;

// The grid's rows: the dataset's records in its order; its columns: the
// lookup column list, which can be re-ordered.
class LookupGridModel : public data::DatasetModel {
    Q_OBJECT
public:
    LookupGridModel(data::Dataset *dataset, QList<LookupColumn> columns, QObject *parent = nullptr);

    const QList<LookupColumn> &columns() const { return m_columns; }
    // Puts the column of the field first; false when no column shows it.
    bool moveToFront(const QString &fieldName);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void applyColumns();

    QList<LookupColumn> m_columns;
};

class TfrmLookupDlg : public QDialog {
    Q_OBJECT
public:
    TfrmLookupDlg(const LookupSettings &settings, data::Dataset *dataset);
    ~TfrmLookupDlg() override;

    data::Dataset *dataset() const { return m_dataset; }
    bool isQuery() const;
    const QString &baseSql() const { return BaseSql; }
    const QString &condition() const { return Condition; }
    LookupGridModel *gridModel() const { return m_model; }

    // The show step: size, centring, OnInitDialog, the initial search column
    // and focus. Runs once before the window is shown.
    void prepareShow();

    // Window handlers.
    void btnOkClick();
    void cboSearchByChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void buildColumns(const QStringList &selected);
    void edtSearchChrKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SearchMethodClick();
    void cxCheckBoxFocusClick();
    void FormClose();
    // Re-runs the query with the current condition ordered by the search
    // column; a database error is shown with its message.
    void runSearch();
    void syncGridToDataset();
    int columnPixels(const LookupColumn &column) const;
    QString closeText() const;

    QPointer<data::Dataset> m_dataset;
    LookupGridModel *m_model = nullptr;

    // Window state.
    QString BaseSql;
    QString SearchField;
    QString Condition;
    LookupMatch Match = LookupMatch::Partial;
    QString DefaultFieldSearch;
    bool Focus = true;
    bool m_searchChanged = false;
    bool m_syncing = false;
    QString m_registryId, m_registryPath, m_setupIniId, m_setupIniPath;
    bool m_registryWrite = false, m_setupIniWrite = false;
    TLookupDialogEvent m_onUser1, m_onUser2, m_onInit, m_onClose;

public:
    // Components, named as in the form.
    QLineEdit *edtSearchChr = nullptr;
    QCheckBox *cxCheckBoxFocus = nullptr;
    ui::StripedGrid *grdLookup = nullptr;
    QComboBox *cboSearchBy = nullptr;
    QRadioButton *rbExact = nullptr;
    QRadioButton *rbBegin = nullptr;
    QRadioButton *rbPartial = nullptr;
    QPushButton *btnOkT = nullptr;
    QPushButton *btnCancelT = nullptr;
    QPushButton *btnUser1T = nullptr;
    QPushButton *btnUser2T = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnUser1 = nullptr;
    QPushButton *btnUser2 = nullptr;
};

// Shows a database error with the database's own message.
void showDatabaseError(const std::exception &error);

}  // namespace framework
