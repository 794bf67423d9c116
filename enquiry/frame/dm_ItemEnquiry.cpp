// Connections, item table, search list, store list and photo of an item enquiry screen.

#include "enquiry/frame/dm_ItemEnquiry.h"

#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"

namespace enquiry {

namespace {

// The columns the frame itself reads: the key, the order, the photo name,
// the matrix position and what the access filters name.
const QStringList frameColumns = {"M_PLULINKID", "M_PLUCODE", "M_LINKCODE", "M_PHOTO_NAME", "M_CS_ROW", "M_CS_COL",
                                  "M_BRAND", "M_CATEGORY", "M_GROUP", "M_DEPARTMENT"};

// Sets up the data side of an item enquiry screen. The constructor connects three databases and
// defines the datasets, but opens just the store list and, where the screen wants them, the code
// lists. The item table waits for openItems, which sets the access filter before reading;
// restrictCodeTable can narrow one code list before that. Detail queries and the photo query then
// work from the current row of tblStock.
QStringList withFrameColumns(const QStringList &columns)
{
    QStringList all = frameColumns;
    // Case is ignored, so a screen that lists M_PluCode does not select M_PLUCODE twice.
    for (const QString &c : columns)
        if (!all.contains(c, Qt::CaseInsensitive))
            all << c;
    return all;
}

}  // namespace

TdmItemEnquiry::TdmItemEnquiry(const EnquiryScreen &screen, QObject *parent)
    : QObject(parent),
      m_module(this),
      m_sys(QStringLiteral("Co") + screen.name + QStringLiteral("Sys")),
      m_app(QStringLiteral("Co") + screen.name + QStringLiteral("App")),
      m_stk(QStringLiteral("Co") + screen.name + QStringLiteral("Stk"))
{
    setObjectName(QStringLiteral("dm") + screen.name);
    dbSys = m_module.connect("dbSys", m_sys, "POSSYS");
    dbApp = m_module.connect("dbApp", m_app, "POSAPP");
    dbStk = m_module.connect("dbStk", m_stk, "POSSTK");

    // Photos stay in the database until an item is shown.
    tblStock = m_module.dataset("tblStock", m_app,
                                {"Select " + withFrameColumns(screen.itemColumns).join(QStringLiteral(", ")),
                                 "From Mas_Stock", "Order By M_PluCode, M_LinkCode"});
    qqryStock = m_module.dataset("qqryStock", m_app,
                                 {"Select " + withFrameColumns(screen.searchColumns).join(QStringLiteral(", ")),
                                  "From Mas_Stock"});
    // Replaces the fixed name given at creation with the screen's own.
    qqryStock->setObjectName(screen.searchQueryName);
    qryPhoto = m_module.dataset("qryPhoto", m_app, {"Select M_Photo From Mas_Stock Where M_PluLinkID = :M_PluLinkID"});
    tblStore = m_module.codeList("tblStore", m_sys, QStringLiteral("M_Code, M_Desc, M_ODesc"), "Mas_Store");
    // Opened at once because the window looks up its starting store before it opens the items.
    tblStore->open();
    if (screen.codeTables) {
        std::tie(tblBrand, tblCategory, tblGroup, tblDepartment) = m_module.itemCodeLists("tbl", m_app);
        for (data::Dataset *d : {tblBrand, tblCategory, tblGroup, tblDepartment})
            d->open();
        // Each lookup matches an item column to M_CODE: an item whose M_BRAND is X shows in
        // BrandDesc the M_DESC of brand X. They are added while tblStock is still closed.
        session::DataModule::addLookups(tblStock, {{"BrandDesc", "M_BRAND", tblBrand, "M_CODE", "M_DESC"},
                                               {"CategoryDesc", "M_CATEGORY", tblCategory, "M_CODE", "M_DESC"},
                                               {"GroupDesc", "M_GROUP", tblGroup, "M_CODE", "M_DESC"},
                                               {"DepartmentDesc", "M_DEPARTMENT", tblDepartment, "M_CODE", "M_DESC"}});
    }
}

// Runs before the members and child objects are destroyed, so the module is released while they
// still exist.
TdmItemEnquiry::~TdmItemEnquiry() { m_module.release(); }

void TdmItemEnquiry::openItems(const QString &itemFilter)
{
    // Both lists get the same filter so that the search dialog offers the items that tblStock can
    // then locate. Only tblStock is opened here.
    for (data::Dataset *d : {tblStock, qqryStock}) {
        d->setFilter(itemFilter);
        d->setFiltered(true);
    }
    tblStock->open();
    const struct {
        const char *field;
        const char *label;
    } labels[] = {{"M_PLUCODE", "Sku Code"}, {"M_DESC", "Description"}, {"M_COLOR", "Attribute"},
                  {"M_SIZE", "Size"},        {"M_BARCODE", "Barcode"},   {"M_ALU", "ALU"}};
    // Runs after opening and skips columns the screen did not select.
    for (const auto &l : labels)
        for (data::Dataset *d : {tblStock})
            if (data::Field *f = d->findField(QLatin1String(l.field)))
                f->setDisplayLabel(QLatin1String(l.label));
}

void TdmItemEnquiry::restrictCodeTable(int level, const QString &sql)
{
    data::Dataset *const tables[] = {tblBrand, tblCategory, tblGroup, tblDepartment};
    // The pointer test covers screens without code tables. Level 2, for example, picks index 1,
    // tblCategory.
    if (level < 1 || level > 4 || !tables[level - 1])
        return;
    data::Dataset *table = tables[level - 1];
    // The list is already open from the constructor, so it is closed, given its new text and read
    // again.
    table->close();
    table->setSql(sql);
    table->open();
}

QByteArray TdmItemEnquiry::currentPhoto()
{
    if (!tblStock->isOpen() || tblStock->isEmpty())
        return {};
    // The query must run again for each item, so it is closed before the key is set.
    qryPhoto->close();
    qryPhoto->setParam(QStringLiteral("M_PluLinkID"), tblStock->fieldByName(QStringLiteral("M_PLULINKID")).value());
    qryPhoto->open();
    // The value is taken before the query closes; without a row the empty variant becomes an empty
    // byte array.
    const QVariant photo = qryPhoto->isEmpty() ? QVariant() : qryPhoto->field(0).value();
    qryPhoto->close();
    return photo.toByteArray();
}

data::Dataset *TdmItemEnquiry::itemDetail(const char *name, const QStringList &sqlLines)
{
    data::Dataset *d = m_module.dataset(name, m_stk, sqlLines);
    d->setMasterSource(tblStock);
    return d;
}

void TdmItemEnquiry::setPicture(data::Dataset *dataset, const QStringList &fields, const QString &picture)
{
    for (const QString &name : fields)
        if (data::Field *f = dataset->findField(name))
            f->setDisplayFormat(picture);
}

}  // namespace enquiry
