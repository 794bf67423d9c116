#pragma once

// What configures the item enquiry frame for one screen: its names, which
// panels it shows and the item columns its tables read.

#include <QString>
#include <QStringList>

namespace enquiry {

struct EnquiryScreen {
    QString name;              // "StockMoveEnq": frm/dm + name, connections Co + name + Sys/App/Stk
    QString caption;           // the window's title
    bool storeChoice = true;   // store button and description in the find-box panel
    bool dateRange = false;    // Panel4 with DateTimePicker1/2 and "Search"
    bool transitPanel = false; // PanelEnt beside the header
    bool focusFindBox = false; // the find box takes the focus when shown, else the main grid
    bool codeTables = false;   // tblBrand, tblCategory, tblGroup, tblDepartment for the header's descriptions
    QString dbPhotoCaption = QStringLiteral(" > FDB Photo");
    QString searchQueryName = QStringLiteral("qqryStock");
    QStringList itemColumns;   // of tblStock, besides the ones the frame needs
    QStringList searchColumns; // of the search dialog's query, besides the ones its filter needs
};

}  // namespace enquiry
