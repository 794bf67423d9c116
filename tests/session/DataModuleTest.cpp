// Connections, datasets and teardown of the data-module helper.
#include "session/DataModule.h"
#include "AppEnvironment.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dataset.h"

#include <QObject>
#include <gtest/gtest.h>

using session::DataModule;
using testing_support::AppEnvironment;

namespace {

// A module like the program's: its datasets first, then its connections;
// the last connection names an alias that may be missing.
struct Module : QObject {
    // The datasets name CoTestSys before that connection exists, which works because they are
    // opened only after both connects. If the second connect throws, this body is left early, but
    // parts is already complete and its destructor still runs.
    explicit Module(const char *lastAlias) : parts(this)
    {
        codes = parts.codeList("tblRegion", "CoTestSys", "M_Code, M_Desc", "Mas_Region");
        stores = parts.dataset("tblStore", "CoTestSys", {"Select M_Code, M_Region From Mas_Store"});
        // RegionDesc is found by matching the store's M_Region with M_Code in codes and taking
        // M_Desc: region N gives North.
        DataModule::addLookups(stores, {{"RegionDesc", "M_Region", codes, "M_Code", "M_Desc"}});
        stores->setMasterSource(codes);
        parts.connect("dbSys", "CoTestSys", "POSSYS");
        parts.connect("dbLast", "CoTestLast", lastAlias, DataModule::ReadWrite);
        // codes opens before stores, which uses it both as lookup source and as master.
        codes->open();
        stores->open();
    }
    // As a member, parts is destroyed before the QObject base deletes its children, so it can free
    // what it built while the owner still exists.
    DataModule parts;
    data::Dataset *codes = nullptr;
    data::Dataset *stores = nullptr;
};

}  // namespace

TEST(DataModule, BuildsNamedPartsAndFreesThemBeforeTheOwner)
{
    AppEnvironment env(AppEnvironment::Builder().databases({"POSSYS", "POSAPP"}).appFolder().seed(
        [](testing_support::Seed &seed) {
            seed.regions({{"N", "North"}});
            seed.stores({"M_CODE", "M_REGION"}, {{"S1", "N"}});
        }));
    {
        Module module("POSAPP");
        // codeList makes the statement from the column list and the table, one piece per line with
        // CR LF, and orders by the first column.
        EXPECT_EQ(module.codes->sqlText(), "Select\r\nM_Code, M_Desc\r\nFrom\r\nMas_Region\r\nOrder By\r\nM_Code");
        EXPECT_EQ(module.stores->fieldByName("RegionDesc").asString(), "North");
        data::Connection *sys = data::Connection::find("CoTestSys");
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->objectName(), "dbSys");
        // dbSys was connected without a mode and is read-only; dbLast asked for ReadWrite.
        EXPECT_TRUE(sys->isReadOnly());
        EXPECT_FALSE(data::Connection::find("CoTestLast")->isReadOnly());
        // After release the pointers codes and stores must not be used any more. The module's
        // destructor then runs with its parts already gone.
        module.parts.release();
        EXPECT_TRUE(module.findChildren<QObject *>().isEmpty());
    }
    EXPECT_EQ(data::Connection::find("CoTestSys"), nullptr);
}

TEST(DataModule, AFailedConnectionLeavesNoNameTaken)
{
    AppEnvironment env(AppEnvironment::Builder().databases({"POSSYS"}).appFolder());
    // POSSYS connects first and POSHIS then throws, so the failure comes with the datasets and one
    // open connection already made. Both names must be free afterwards.
    EXPECT_THROW(Module("POSHIS"), data::DatabaseError);  // no such alias in Aliases.ini
    EXPECT_EQ(data::Connection::find("CoTestSys"), nullptr);
    EXPECT_EQ(data::Connection::find("CoTestLast"), nullptr);
    // The same names can be taken again at once.
    EXPECT_NO_THROW(Module("POSSYS"));
}
