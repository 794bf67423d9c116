#pragma once

// The data module every item enquiry screen starts from: three read-only
// connections named after the screen, the item table browsed in code order
// (without photos), the search dialog's item query, the store list and the
// current item's database photo. A screen's module adds its own datasets.

#include "session/DataModule.h"
#include "enquiry/frame/EnquiryScreen.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

namespace data {
class Connection;
class Dataset;
}  // namespace data

namespace enquiry {

class TdmItemEnquiry : public QObject {
    Q_OBJECT
public:
    // Registers and opens the connections (raises data::DatabaseError, leaving
    // nothing registered) and opens the store list; the item table and the
    // screen's datasets open when the window is created.
    TdmItemEnquiry(const EnquiryScreen &screen, QObject *parent = nullptr);
    ~TdmItemEnquiry() override;

    // The connection names of the screen ("CoStockMoveEnqApp" ...).
    QString sysDatabase() const { return m_sys; }
    QString appDatabase() const { return m_app; }
    QString stkDatabase() const { return m_stk; }

    // The item table and the search list are filtered with the same text
    // before the item table opens.
    void openItems(const QString &itemFilter);
    // A link-restricted user's code table (1 brand .. 4 department) lists
    // only the linked codes; level 0 or a screen without code tables: nothing.
    void restrictCodeTable(int level, const QString &sql);
    // The database photo of the current item (empty without one); read for
    // that item only.
    QByteArray currentPhoto();

    data::Connection *dbSys = nullptr;
    data::Connection *dbApp = nullptr;
    data::Connection *dbStk = nullptr;
    data::Dataset *tblStock = nullptr;   // the screen's master; its details take :M_PluLinkID
    data::Dataset *qqryStock = nullptr;  // the search dialog's list (named by the screen)
    data::Dataset *tblStore = nullptr;
    data::Dataset *qryPhoto = nullptr;
    // On screens with code tables (else nullptr); the item table then has
    // BrandDesc, CategoryDesc, GroupDesc and DepartmentDesc from them.
    data::Dataset *tblBrand = nullptr, *tblCategory = nullptr, *tblGroup = nullptr, *tblDepartment = nullptr;

protected:
    // A query on the stock connection that follows the current item.
    data::Dataset *itemDetail(const char *name, const QStringList &sqlLines);
    // Sets the picture of the named fields that the dataset has (after it opened).
    static void setPicture(data::Dataset *dataset, const QStringList &fields, const QString &picture);

    session::DataModule m_module;

private:
    QString m_sys, m_app, m_stk;
};

}  // namespace enquiry
