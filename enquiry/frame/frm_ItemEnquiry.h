#pragma once

// The window every item enquiry screen starts from: the navigation bar over
// the item table, the find box, the search dialog, the store choice and date
// range where the screen has them, the item header with its photo and
// transit panels, and the settings that hide attribute and size and relabel
// the cost. A screen is an ItemEnquiryOf its own data module and adds its
// header fields, its body and its ChangeStore.

#include "enquiry/frame/EnquiryScreen.h"
#include "enquiry/frame/EnquiryTexts.h"
#include "framework/ModuleHolder.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <memory>

class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace data {
class Dataset;
}
namespace framework {
class TLookupDialog;
}
namespace ui {
class StripedGrid;
}

namespace enquiry {

class FieldEdit;
class TdmItemEnquiry;

class TfrmItemEnquiry : public QDialog {
    Q_OBJECT
public:
    TdmItemEnquiry &module() const { return m_data; }

    // State kept by the frame.
    QString CurrentStore;
    QString SavedBookmark;
    QString PhotoFolder;  // Register.ini [DATABASE] STOCK_PHOTO_PATH
    QString PhotoMode;    // Register.ini [DATABASE] STOCK_PHOTO_LOADSAVE

    // Navigation bar, find box and store choice.
    QToolButton *fcImageBtn1 = nullptr, *fcImageBtn2 = nullptr, *fcImageBtn3 = nullptr, *fcImageBtn4 = nullptr,
                *fcImageBtn5 = nullptr, *fcImageBtn6 = nullptr, *fcImageBtn7 = nullptr, *fcImageBtn8 = nullptr;
    QLineEdit *wwDBEditFind = nullptr;
    QToolButton *fcImageBtn9 = nullptr;
    FieldEdit *storeDescription = nullptr;  // M_DESC of tblStore
    QToolButton *fcImageBtn10 = nullptr;
    framework::TLookupDialog *LookupDialog1 = nullptr;
    framework::TLookupDialog *wwDBLookupComboDlg11 = nullptr;
    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QWidget *PanelPICTURE = nullptr, *Panel9 = nullptr, *Panel7 = nullptr, *PanelEnt = nullptr;
    QLabel *DBImage1 = nullptr, *Image1 = nullptr;

    // Handlers (each entered through platform::runHandler).
    void fcImageBtn7Click();                     // Search
    void fcImageBtn9Click();                     // find box
    void chooseStore(const QString &storeCode);  // the store lookup's choice
    virtual void ChangeStore() = 0;

protected:
    // `module` outlives the window and every widget of it (ItemEnquiryOf holds it).
    TfrmItemEnquiry(const EnquiryScreen &screen, TdmItemEnquiry &module, QWidget *parent);

    // Creation steps after the screen built its header and body; run last by
    // the screen's constructor.
    void FormCreate();
    void showEvent(QShowEvent *event) override;

    // Layout for the screen to fill.
    QGridLayout *headerLayout() const { return m_header; }
    QGridLayout *transitLayout() const { return m_transit; }
    QVBoxLayout *bodyLayout() const { return m_body; }
    // A labelled read-only field in the header grid; `labelName` names the
    // label ("Label12") for saved layouts and tests.
    FieldEdit *addHeaderField(int row, int column, const QString &label, ::data::Dataset *dataset, const QString &field,
                              const char *labelName = nullptr);
    FieldEdit *addField(QGridLayout *layout, int row, int column, ::data::Dataset *dataset, const QString &field);
    // A classification on a row of its own in a header of `columns` labelled
    // fields: its code first, then its description over the rest of the row.
    void addCodeRow(int row, int columns, const QString &label, ::data::Dataset *dataset, const QString &field,
                    const QString &descField, const char *labelName = nullptr);
    // The header field on `field` (the first one), and the label of a header field.
    FieldEdit *headerField(const QString &field) const;
    QLabel *labelOf(const FieldEdit *headerField) const { return m_labels.value(headerField); }
    // The header field whose label reads `latestCaption` under COST_METHOD "LATEST".
    void setCostLabel(const QString &field, const QString &latestCaption)
    {
        m_costLabel = labelOf(headerField(field)), m_latestCaption = latestCaption;
    }
    // The control that takes the focus when shown (instead of the find box).
    void setMainGrid(QWidget *grid) { m_mainGrid = grid; }
    QWidget *mainGrid() const { return m_mainGrid; }
    // Re-reads the per-item panels after a move; the frame loads the photo first.
    virtual void itemMoved() {}
    void refreshFields();

private:
    void buildNavigationBar(QVBoxLayout *layout);
    void buildHeader(QVBoxLayout *layout);
    void buildDateRange(QVBoxLayout *layout);
    void locateItem(const QVariant &linkId, const QString &shownOnFailure, bool *found);
    void afterScroll();
    void loadPathPhoto();
    void readPhotoSettings();

    EnquiryScreen m_screen;
    TdmItemEnquiry &m_data;
    QGridLayout *m_header = nullptr;
    QGridLayout *m_transit = nullptr;
    QVBoxLayout *m_body = nullptr;
    QLabel *m_costLabel = nullptr;
    QString m_latestCaption;
    QWidget *m_mainGrid = nullptr;
    QList<FieldEdit *> m_fields;
    QHash<const FieldEdit *, QLabel *> m_labels;  // of the header fields
    bool m_shown = false;
};

// A screen over its own data module (a TdmItemEnquiry), reached typed: the
// module is made before the frame's widgets and freed after the last of them.
template <class Module>
class ItemEnquiryOf : private framework::ModuleHolder<Module>, public TfrmItemEnquiry {
public:
    Module &module() const { return *this->m_module; }

protected:
    ItemEnquiryOf(const EnquiryScreen &screen, std::unique_ptr<Module> module, QWidget *parent)
        : framework::ModuleHolder<Module>(std::move(module)), TfrmItemEnquiry(screen, *this->m_module, parent)
    {
    }
};

}  // namespace enquiry
