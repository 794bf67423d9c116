#pragma once

// Items in a scratch application database, a read-only connection and an
// item query over them; message and modal services recorded.

#include "db/ScratchDatabases.h"
#include "framework/LookDlg.h"
#include "platform/core/Paths.h"
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "AppEnvironment.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace lookup_test {

inline const QString ItemSql = QStringLiteral("Select M_PLUCODE, M_DESC, M_TYPE From Mas_Stock");

class ItemQuery : public ::testing::Test, protected testing_support::AppEnvironment {
protected:
    ItemQuery() : AppEnvironment(Builder().databases({"POSAPP"}).appFolder())
    {
        testing_support::Seed seed;
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_TYPE"}, {{"L1", "A001", "Apple", "NM"},
                                                                    {"L2", "A002", "Apricot", "NM"},
                                                                    {"L3", "B001", "Banana", "NM"},
                                                                    {"L4", "C001", "Cherry", "PK"},
                                                                    {"L5", "O'NE", "O'neil pack", "NM"}});
        seed.writeTo(dbs);
        connection = std::make_unique<data::Connection>(QStringLiteral("dbLookupApp"), QStringLiteral("POSAPP"), true);
        query.setDatabaseName(QStringLiteral("dbLookupApp"));
        query.setSql(ItemSql);
    }
    ~ItemQuery() override
    {
        query.close();
        connection.reset();
    }

    // Codes of the query's rows in its order.
    QStringList codes()
    {
        QStringList out;
        for (int i = 0; i < query.recordCount(); ++i)
            out << query.valueAtRecord(i, query.fieldByName("M_PLUCODE").index()).toString();
        return out;
    }

    std::unique_ptr<data::Connection> connection;
    data::Dataset query;
};

// Shows the window as the modal service would, active, so keys and focus act.
inline framework::TfrmLookupDlg *activate(QDialog *dialog)
{
    dialog->show();
    QApplication::setActiveWindow(dialog);
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    return static_cast<framework::TfrmLookupDlg *>(dialog);
}

}  // namespace lookup_test
