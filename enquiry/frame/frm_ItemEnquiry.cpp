// The item enquiry window base: navigation, find box, search, store choice,
// date range, header, photo and transit panels, settings.

#include "enquiry/frame/frm_ItemEnquiry.h"

#include "session/AppSettings.h"
#include "session/CurrentUser.h"
#include "enquiry/frame/FieldEdit.h"
#include "enquiry/frame/NavigationBar.h"
#include "enquiry/frame/dm_ItemEnquiry.h"
#include "framework/LookDlg.h"
#include "platform/core/IniFile.h"
#include "platform/core/Messages.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/core/DateFormat.h"

#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace enquiry {

namespace {


// Builds the window shared by the item enquiry screens and drives it from the current row of
// tblStock. The constructor lays out the controls and leaves the body empty for the screen to
// fill; FormCreate then chooses store and dates, opens the filtered items and calls ChangeStore;
// the first show picks the photo panel and displays the first item. From then on the navigator,
// the find box and the search dialog just move tblStock, and its currentChanged signal leads to
// afterScroll, which updates photos, screen and edits. CurrentStore and m_shown carry the state
// between these steps.
QWidget *photoPanel(QWidget *parent, const char *name, const QString &caption, const char *imageName, QLabel **image)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, panel));
    *image = new QLabel(panel);
    (*image)->setObjectName(QLatin1String(imageName));
    (*image)->setFixedSize(180, 180);
    (*image)->setFrameShape(QFrame::StyledPanel);
    (*image)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*image);
    panel->hide();
    return panel;
}

// A null image clears the label, so the previous item's photo does not stay. Other images are
// stretched to the label's fixed size without keeping their proportions.
void showPicture(QLabel *label, const QImage &image)
{
    if (image.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap::fromImage(image.scaled(label->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

TfrmItemEnquiry::TfrmItemEnquiry(const EnquiryScreen &screen, TdmItemEnquiry &module, QWidget *parent)
    : QDialog(parent), m_screen(screen), m_data(module)
{
    setObjectName(QStringLiteral("frm") + screen.name);
    setWindowTitle(screen.caption);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing deletes the window, so it must be created with new and pointers to it are invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    buildNavigationBar(layout);
    buildHeader(layout);
    if (screen.dateRange)
        buildDateRange(layout);
    m_body = new QVBoxLayout;
    // The stretch factor gives the body the height that the bars above leave over.
    layout->addLayout(m_body, 1);

    LookupDialog1 = new framework::TLookupDialog(this);
    LookupDialog1->setObjectName(QStringLiteral("LookupDialog1"));
    LookupDialog1->setLookupTable(m_data.qqryStock);
    // Each entry is a column, its width and its title, separated by tabs.
    LookupDialog1->setSelected({"M_PLUCODE\t15\tSku Code", "M_BARCODE\t15\tBarcode", "M_ALU\t15\tALU",
                                "M_DESC\t40\tDescription", "M_COLOR\t10\tAttribute", "M_SIZE\t10\tSize"});
    wwDBLookupComboDlg11 = new framework::TLookupDialog(this);
    wwDBLookupComboDlg11->setObjectName(QStringLiteral("wwDBLookupComboDlg11"));
    wwDBLookupComboDlg11->setCaption(QStringLiteral("Select Store"));
    wwDBLookupComboDlg11->setLookupTable(m_data.tblStore);
    wwDBLookupComboDlg11->setSelected(
        {"M_CODE\t8\tCode", "M_DESC\t40\tDescription", "M_ODESC\t40\tOther Description"});
}

void TfrmItemEnquiry::buildNavigationBar(QVBoxLayout *layout)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelN"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The names follow the navigator's button order, since the returned list is unpacked by
    // position below. The navigator keeps the address of SavedBookmark, so the saved place is a
    // member and not a local.
    const QList<QToolButton *> nav = addNavigationButtons(
        this, bar, row,
        {{"fcImageBtn1", "fcImageBtn2", "fcImageBtn3", "fcImageBtn4", "fcImageBtn5", "fcImageBtn6", "fcImageBtn7",
          "fcImageBtn8"},
         [this] { return m_data.tblStock; },
         &SavedBookmark,
         [this] { fcImageBtn7Click(); }});
    fcImageBtn1 = nav[0], fcImageBtn2 = nav[1], fcImageBtn3 = nav[2], fcImageBtn4 = nav[3];
    fcImageBtn5 = nav[4], fcImageBtn6 = nav[5], fcImageBtn7 = nav[6], fcImageBtn8 = nav[7];
    row->addStretch();

    auto *search = new QWidget(bar);
    search->setObjectName(QStringLiteral("PanelSearch"));
    auto *find = new QHBoxLayout(search);
    find->setContentsMargins(0, 0, 0, 0);
    wwDBEditFind = new QLineEdit(search);
    wwDBEditFind->setObjectName(QStringLiteral("wwDBEditFind"));
    wwDBEditFind->setPlaceholderText(QStringLiteral("Barcode / Sku Code / ALU"));
    wwDBEditFind->setMinimumWidth(180);
    fcImageBtn9 = navButton(search, "fcImageBtn9", QStringLiteral("Find"), QStyle::SP_ArrowRight);
    connect(wwDBEditFind, &QLineEdit::returnPressed, this, [this] { platform::runHandler([this] { fcImageBtn9Click(); }); });
    connect(fcImageBtn9, &QToolButton::clicked, this, [this] { platform::runHandler([this] { fcImageBtn9Click(); }); });
    find->addWidget(wwDBEditFind);
    find->addWidget(fcImageBtn9);
    if (m_screen.storeChoice) {
        // This edit follows the current row of tblStore, not CurrentStore, so the two have to be
        // brought together again after a store dialog.
        storeDescription = new FieldEdit(m_data.tblStore, QStringLiteral("M_DESC"), search);
        storeDescription->setObjectName(QStringLiteral("wwDBEdit22"));
        storeDescription->setMinimumWidth(160);
        fcImageBtn10 = navButton(search, "fcImageBtn10", QStringLiteral("Store"), QStyle::SP_DirHomeIcon);
        fcImageBtn10->setToolTip(QStringLiteral("Select Store"));
        // The dialog works on tblStore itself. After a cancel the table is put back on
        // CurrentStore, so that the description shows the store whose data is on screen.
        connect(fcImageBtn10, &QToolButton::clicked, this, [this] {
            platform::runHandler([this] {
                if (wwDBLookupComboDlg11->Execute())
                    chooseStore(wwDBLookupComboDlg11->FieldValue(QStringLiteral("M_CODE")).toString());
                else
                    m_data.tblStore->locate(QStringLiteral("M_Code"), CurrentStore);
            });
        });
        find->addWidget(storeDescription);
        find->addWidget(fcImageBtn10);
    }
    row->addWidget(search);
    layout->addWidget(bar);
}

void TfrmItemEnquiry::buildHeader(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("PanelHeader"));
    m_header = new QGridLayout(header);
    row->addWidget(header, 1);
    if (m_screen.transitPanel) {
        PanelEnt = new QWidget(this);
        PanelEnt->setObjectName(QStringLiteral("PanelEnt"));
        m_transit = new QGridLayout(PanelEnt);
        // Stays hidden until FormCreate has opened the data and run ChangeStore.
        PanelEnt->hide();
        row->addWidget(PanelEnt, 0, Qt::AlignTop);
    }
    PanelPICTURE = new QWidget(this);
    PanelPICTURE->setObjectName(QStringLiteral("PanelPICTURE"));
    auto *photos = new QVBoxLayout(PanelPICTURE);
    photos->setContentsMargins(0, 0, 0, 0);
    // photoPanel leaves both panels hidden; the first showEvent makes one of them visible
    // according to PhotoMode.
    Panel9 = photoPanel(PanelPICTURE, "Panel9", m_screen.dbPhotoCaption, "DBImage1", &DBImage1);
    Panel7 = photoPanel(PanelPICTURE, "Panel7", QStringLiteral(" > Path Photo"), "Image1", &Image1);
    photos->addWidget(Panel9);
    photos->addWidget(Panel7);
    row->addWidget(PanelPICTURE, 0, Qt::AlignTop);
    layout->addLayout(row);
}

void TfrmItemEnquiry::buildDateRange(QVBoxLayout *layout)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto *row = new QHBoxLayout(panel);
    DateTimePicker1 = new ui::DateEdit(panel);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new ui::DateEdit(panel);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    BitBtn1 = new QPushButton(QStringLiteral("Search"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Search has no query of its own: it runs ChangeStore, the same step that a new store choice
    // runs.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { platform::runHandler([this] { ChangeStore(); }); });
    row->addWidget(new QLabel(QStringLiteral("Date Range From"), panel));
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("To"), panel));
    row->addWidget(DateTimePicker2);
    row->addWidget(BitBtn1);
    row->addStretch();
    layout->addWidget(panel);
}

FieldEdit *TfrmItemEnquiry::addField(QGridLayout *layout, int row, int column, ::data::Dataset *dataset,
                                     const QString &field)
{
    auto *edit = new FieldEdit(dataset, field, this);
    layout->addWidget(edit, row, column);
    // Being in m_fields is what lets refreshFields and headerField reach the edit, so bound edits
    // should be created here.
    m_fields << edit;
    return edit;
}

// A header column is a pair of grid cells, label and edit. The code takes cells 0 and 1, and the
// description runs from cell 3 to the last one: with 3 columns the span is 2 * 3 - 3 = 3, cells 3
// to 5 of 6.
void TfrmItemEnquiry::addCodeRow(int row, int columns, const QString &label, ::data::Dataset *dataset,
                                 const QString &field, const QString &descField, const char *labelName)
{
    addHeaderField(row, 0, label, dataset, field, labelName);
    FieldEdit *desc = addField(m_header, row, 3, dataset, descField);
    // Adding the edit a second time moves it from the single cell that addField gave it to the
    // wide one.
    m_header->addWidget(desc, row, 3, 1, 2 * columns - 3);
}

FieldEdit *TfrmItemEnquiry::addHeaderField(int row, int column, const QString &label, ::data::Dataset *dataset,
                                           const QString &field, const char *labelName)
{
    auto *caption = new QLabel(label, this);
    if (labelName)
        caption->setObjectName(QLatin1String(labelName));
    // Column 1 puts its label in cell 2 and its edit in cell 3.
    m_header->addWidget(caption, row, column * 2);
    FieldEdit *edit = addField(m_header, row, column * 2 + 1, dataset, field);
    caption->setBuddy(edit);
    // The map serves to hide a label together with its edit, and marks the edit as one that
    // headerField may return.
    m_labels.insert(edit, caption);
    return edit;
}

// Finds labelled edits only, so a description edit from addCodeRow is passed over. The name is
// compared without case, the first match wins, and null means that the screen does not show the
// field.
FieldEdit *TfrmItemEnquiry::headerField(const QString &field) const
{
    for (FieldEdit *e : m_fields)
        if (m_labels.contains(e) && e->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

void TfrmItemEnquiry::refreshFields()
{
    for (FieldEdit *e : std::as_const(m_fields))
        e->refresh();
}

// Expects the screen's controls and datasets to exist. Store and dates are set first so that they
// are in place when ChangeStore runs, and the items are open by then as well.
void TfrmItemEnquiry::FormCreate()
{
    const session::AppSettings &settings = session::appSettings();
    ::data::Dataset *stores = m_data.tblStore;
    if (m_screen.storeChoice) {
        // A default store that is not in the list falls back to the first store; an empty list
        // leaves CurrentStore empty.
        if (!stores->locate(QStringLiteral("M_Code"), settings.DefaultStore))
            stores->first();
        CurrentStore = stores->isEmpty() ? QString() : stores->fieldByName(QStringLiteral("M_Code")).asString();
    }
    if (m_screen.dateRange) {
        // The range starts on the first of the month: on 17 March it runs from 1 to 17 March. Both
        // ends come from one reading of the date, so they cannot fall in different months.
        const QDate today = platform::today();
        DateTimePicker2->setDate(today);
        DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    }
    readPhotoSettings();
    // The filter is in place before the items are read, so a hidden item is never current.
    const AccessFilter access = accessFilter(session::userRestriction());
    // Done before the items open, so their description lookups meet the code list in its final
    // form.
    m_data.restrictCodeTable(access.codeTableLevel, access.codeTableSql);
    m_data.openItems(access.itemFilter);
    ChangeStore();
    if (PanelEnt)
        PanelEnt->show();
    // Connected last, so the row changes caused by opening the items do not arrive here. Until the
    // window is shown m_shown holds changes back, and showEvent then calls afterScroll itself.
    connect(m_data.tblStock, &::data::Dataset::currentChanged, this, [this] {
        if (m_shown)
            platform::runHandler([this] { afterScroll(); });
    });
}

void TfrmItemEnquiry::readPhotoSettings()
{
    const platform::IniFile reg(session::appSettings().registerIniPath());
    PhotoFolder = reg.readString(QStringLiteral("DATABASE"), QStringLiteral("STOCK_PHOTO_PATH"));
    PhotoMode = reg.readString(QStringLiteral("DATABASE"), QStringLiteral("STOCK_PHOTO_LOADSAVE"));
}

void TfrmItemEnquiry::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown again after being hidden; the set-up below belongs to the first time
    // only.
    if (m_shown)
        return;
    // Set before the handler runs, so the set-up is not repeated at the next show even if it fails
    // part way.
    m_shown = true;
    platform::runHandler([this] {
        if (m_screen.focusFindBox || !m_mainGrid)
            wwDBEditFind->setFocus();
        else
            m_mainGrid->setFocus();
        // Any value other than exactly "PATH" selects the database photo.
        const bool pathPhoto = PhotoMode == QLatin1String("PATH");
        Panel7->setVisible(pathPhoto);
        Panel9->setVisible(!pathPhoto);
        const session::AppSettings &settings = session::appSettings();
        if (settings.AttributeSize == QLatin1String("F"))
            for (const char *name : {"M_COLOR", "M_SIZE"})
                if (FieldEdit *field = headerField(QLatin1String(name))) {
                    field->hide();
                    labelOf(field)->hide();
                }
        // The pointer is null on a screen that has no cost label.
        if (settings.CostMethod == QLatin1String("LATEST") && m_costLabel)
            m_costLabel->setText(m_latestCaption);
        // Displays the first item, whose row change came before the window was shown.
        afterScroll();
    });
}

void TfrmItemEnquiry::afterScroll()
{
    loadPathPhoto();
    // The photo is queried only when its panel is in use, which saves a database read per item in
    // path mode. isVisibleTo asks about the panel's own state and does not depend on the window
    // being on screen.
    if (Panel9->isVisibleTo(this)) {
        QImage image;
        // Empty or unreadable data leaves the image null, and showPicture then clears the label.
        image.loadFromData(m_data.currentPhoto());
        showPicture(DBImage1, image);
    }
    // The screen's own step comes before the refresh, so the edits are read again after whatever
    // it changed.
    itemMoved();
    refreshFields();
}

void TfrmItemEnquiry::loadPathPhoto()
{
    ::data::Dataset *items = m_data.tblStock;
    const QString name = items->isEmpty() ? QString() : items->fieldByName(QStringLiteral("M_PHOTO_NAME")).asString();
    const QString path = photoFilePath(PhotoFolder, name);
    // No photo name, a refused name and a missing file are ordinary cases and just clear the
    // picture. A file that exists but cannot be decoded is reported below.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Image1->clear();
        return;
    }
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    const QImage image = reader.read();
    if (image.isNull()) {
        // Cleared before the error is raised, so the previous item's picture does not stand beside
        // the message.
        Image1->clear();
        throw std::runtime_error(("Cannot read the picture " + path + ": " + reader.errorString()).toStdString());
    }
    showPicture(Image1, image);
}

// The table is filtered by the user's access, so an item outside it counts as not found. The
// caller supplies the text for the message and must pass a valid pointer for found.
void TfrmItemEnquiry::locateItem(const QVariant &linkId, const QString &shownOnFailure, bool *found)
{
    *found = m_data.tblStock->locate(QStringLiteral("M_PLULINKID"), linkId);
    if (!*found)
        platform::Messages::error(QStringLiteral("Item Search Not Found !\r") + shownOnFailure);
}

void TfrmItemEnquiry::fcImageBtn7Click()
{
    if (!LookupDialog1->Execute())
        return;
    // The key is among the frame's own columns, so the search query has it whatever columns the
    // screen lists.
    const QVariant linkId = LookupDialog1->FieldValue(QStringLiteral("M_PLULINKID"));
    bool found = false;
    locateItem(linkId, linkId.toString(), &found);
}

// Looks the text up in the barcode table first and in the item table second, then moves tblStock
// to the key it got. The queries ignore the user's filter; locateItem applies it.
void TfrmItemEnquiry::fcImageBtn9Click()
{
    const QString typed = wwDBEditFind->text();
    if (!findTextSearched(typed))
        return;
    // A text longer than every code column matches no item: no query, whose
    // index would refuse it.
    bool couldMatch = false;
    // One column that could hold the text is enough. A column missing from the table counts as a
    // possible match, which leaves the decision to the query.
    for (const char *column : {"M_PLUCODE", "M_BARCODE", "M_ALU"}) {
        const ::data::Field *f = m_data.tblStock->findField(QLatin1String(column));
        couldMatch = couldMatch || !f || f->couldHold(typed);
    }
    if (!couldMatch) {
        // Cut, so that the box keeps a readable width.
        const QString shown = typed.size() > 60 ? typed.left(60) + QStringLiteral("...") : typed;
        platform::Messages::error(QStringLiteral("Item Search Not Found !\r") + shown);
        return;
    }
    ::data::Dataset query;
    // A separate local dataset on the same connection name leaves the browsed table where it is
    // until a key is known.
    query.setDatabaseName(m_data.appDatabase());
    query.setSql(barcodeFindSql(typed));
    query.open();
    // The barcode table takes precedence: a text that is a barcode of one item there and the code
    // of another finds the first. The item table is asked only when the barcode table has no row.
    if (query.isEmpty()) {
        query.close();
        query.setSql(itemFindSql(typed));
        query.open();
    }
    if (query.isEmpty()) {
        platform::Messages::error(QStringLiteral("Item Search Not Found !\r") + typed);
        return;
    }
    // An item the user may not see is not found either.
    bool found = false;
    // Both queries select the link key as their only column, so field 0 fits either. With several
    // matches the first row is used.
    locateItem(query.field(0).value(), typed, &found);
    // The box is emptied only after a hit; otherwise the text stays for the user to correct.
    if (found)
        wwDBEditFind->clear();
}

void TfrmItemEnquiry::chooseStore(const QString &storeCode)
{
    // Choosing the same store again, or none, skips the reload. CurrentStore is set first so that
    // ChangeStore works with the new code.
    if (storeCode != CurrentStore && !storeCode.isEmpty()) {
        CurrentStore = storeCode;
        ChangeStore();
    }
    // Done in every case, because the dialog may have left the table on another row even when the
    // store did not change.
    m_data.tblStore->locate(QStringLiteral("M_Code"), CurrentStore);
    if (m_mainGrid)
        m_mainGrid->setFocus();
    refreshFields();
}

}  // namespace enquiry
