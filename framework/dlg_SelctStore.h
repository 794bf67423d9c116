#pragma once

// A modal tick list of stores, narrowed by region, returning the ticked store
// codes. The dialog does not free itself; its list stays valid until its
// creator frees it.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace framework {

class TdlgSelctStore : public QDialog {
    Q_OBJECT
public:
    // Fills the region box and lists the stores flagged M_DEFAULT = "T".
    explicit TdlgSelctStore(QWidget *parent = nullptr);

    // Shows the dialog modally; the ticked codes in list order (empty after
    // Cancel).
    const QStringList &SelectStores();
    const QStringList &stores() const { return m_stores; }

    void SBtnDefaultClick();  // lists every store of the chosen region
    void SBtnTickAllClick();
    void SBtnUnTickClick();
    void SBtnOKClick();
    void SBtnCancelClick();

    QTreeWidget *ListView1 = nullptr;
    QComboBox *cboRegion = nullptr;
    QPushButton *SBtnTickAll = nullptr;
    QPushButton *SBtnUnTick = nullptr;
    QPushButton *SBtnDefault = nullptr;
    QPushButton *SBtnOK = nullptr;
    QPushButton *SBtnCancel = nullptr;

protected:
    // Typed characters never reach the region list: a region is chosen, not
    // searched by its first letters.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs `sql` on the system database and lists its stores; `onlyDefault`
    // keeps the rows whose M_DEFAULT is "T". A database error is shown and
    // the rows listed before it stay.
    void listStores(const QString &sql, bool onlyDefault);
    void setAllTicked(bool ticked);

    QStringList m_stores;
};

}  // namespace framework
