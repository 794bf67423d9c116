// The reorder and alert fixture and a small dBase reader of its own.

#include "StkOrdFixture.h"

#include "session/CurrentUser.h"
#include "platform/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace stkord_fixture {

using testing_support::AppEnvironment;

// Builds the environment that the reorder, alert and stock take tests run in, and gives them
// helpers for the handheld settings file and for dBase output. The builder copies the report
// templates into an Analysis folder, seeds master data and stock movements, points the settings at
// that folder and picks the login. Callers may add files and seeds to the returned builder before
// making an AppEnvironment from it. The seeded quantities sit on purpose at, below and above the
// levels, so changing one moves rows in or out of reports.
AppEnvironment::Builder fixture(int linkType, const QString &supplierLogin)
{
    AppEnvironment::Builder b;
    b.file("Register.ini", "[REPORT]\r\n");
    const QDir source(testing_support::sourceDir() + "/templates/analysis");
    for (const QString &name : source.entryList({"Stock Reorder*.rtm", "Stock Alert*.rtm"}, QDir::Files)) {
        QFile file(source.filePath(name));
        file.open(QIODevice::ReadOnly);
        b.file("Analysis/" + name, file.readAll());
    }
    // Available stock is balance plus committed in less committed out. Green Tea in S01 has 4 + 2
    // - 0 = 6, exactly its minimum, so it tests the inclusive comparison; in S02 it has 15, above
    // its reorder quantity of 10.
    b.seed([](testing_support::Seed &seed) {
        seed.userGroups({"M_CODE", "M_DESC", "M_SUPPLIER"}, {{"MGR", "Managers", "F"}});
        // EMPTY is a region whose one store, S03, gets no movement rows, which gives tests a valid
        // store without data.
        seed.regions({{"NORTH", "Northern"}, {"EMPTY", "No Stores"}});
        seed.stores({"M_CODE", "M_DESC", "M_REGION"}, {{"S01", "Harbour", "NORTH"},
                                                       {"S02", "Hill", "NORTH"},
                                                       {"S03", "Empty Shop", "EMPTY"}});
        seed.users({{"ANN", "Ann Lee", "MGR"}});
        seed.codes("MAS_BRAND", {{"B1", "Teas"}, {"B2", "Grains"}});
        seed.codes("MAS_SUPPLIER", {{"SUP1", "Leaf Co"}, {"SUP2", "Hill Farms"}});
        // link id, code, description, brand, type, matrix row, reorder, min, max, normal order, order cost
        seed.items({"M_PLULINKID", "M_PLUCODE", "M_DESC", "M_BRAND", "M_TYPE", "M_CS_ROW", "M_ORDQTY", "M_MINLEVEL",
                    "M_MAXLEVEL", "M_NORMLEVEL", "M_ORDERCOST"},
                   {{"L1", "P1", "Green Tea", "B1", "NM", 0, 10, 6, 30, 5, 1.25},
                    {"L2", "P2", "Rice Bag", "B2", "NM", 0, 8, 6, 20, 12, 2},
                    {"L3", "P3", "Gift Set", "B1", "SI", 0, 10, 6, 30, 5, 1},
                    {"L4", "P4", "Tea Matrix", "B1", "CS", -1, 10, 6, 30, 5, 1},
                    {"L5", "P5", "Oolong", "B1", "NM", 0, 10, 2, 5, 0, 3}});
        // Green Tea has two suppliers, so a join on this table returns it twice. Gift Set and Tea
        // Matrix have none here, so an inner join drops them.
        seed.rows("POSAPP", "MAS_STOCK_SUPP", {"M_PLULINKID", "M_SUPPLIER"},
                  {{"L1", "SUP1"},
                   {"L1", "SUP2"},
                   {"L2", "SUP2"},
                   {"L5", "SUP1"}});
        // store, item, balance, average cost, committed in, committed out
        seed.movements({"S_STORE", "S_PLULINKID", "S_BALANCE", "S_AVGCOST", "S_COMMIT_IN", "S_COMMIT_OUT"},
                       {{"S01", "L1", 4, 2, 2, 0},
                        {"S02", "L1", 15, 2, 0, 0},
                        {"S01", "L2", 3, 1.5, 0, 1},
                        {"S02", "L2", 1, 1.5, 0, 0},
                        {"S01", "L3", 0, 1, 0, 0},
                        {"S01", "L4", 0, 1, 0, 0},
                        {"S01", "L5", 1, 3, 0, 0}});
    });
    // AnalysisFolder must name the folder the templates were copied into above, as seen from the
    // temporary program folder.
    b.settings([](session::AppSettings &s, const testing_support::TempAppDir &dir) {
        s.AnalysisFolder = dir.file("Analysis");
        s.CompanyName = "Kivo Retail";
        s.DefaultStore = "S01";
        s.ReportWithFilterCriteria = "T";
    });
    // A supplier login takes precedence: linkType is then ignored and the user is marked as a
    // supplier.
    if (!supplierLogin.isEmpty())
        b.user(supplierLogin, "Leaf Co", "SUPPLY", [](session::CurrentUser &u) { u.GroupIsSupplier = "T"; });
    else
        b.user("ANN", "Ann Lee", "MGR", [linkType](session::CurrentUser &u) { u.UserLinkType = linkType; });
    return b.rights();
}

void writePdaPalmIni(const testing_support::TempAppDir &dir, const QString &target, const QString &templates)
{
    platform::IniFile ini(dir.file("PdaPalm.ini"));
    // The value written here is the name of the section that the next line fills, so the two must
    // change together.
    ini.writeString("GENERAL", "DEFAULT_TARGET", "HANDHELD");
    ini.writeString("HANDHELD", "DESTINATION_DIR", target);
    ini.writeString("GENERAL", "TEMPLATE_FILE_PATH",
                    templates.isEmpty() ? testing_support::sourceDir() + "/templates/pda" : templates);
}

QList<QPair<QString, QString>> readDbf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = file.readAll();
    // A dBase header starts with 32 fixed bytes; the reads at offsets 4, 8 and 10 below rely on
    // this check.
    if (d.size() < 32)
        return {};
    const auto *u = reinterpret_cast<const uchar *>(d.constData());
    const quint32 count = qFromLittleEndian<quint32>(u + 4);
    const quint16 headerLength = qFromLittleEndian<quint16>(u + 8);
    const quint16 recordLength = qFromLittleEndian<quint16>(u + 10);
    struct Field {
        QString name;
        int offset, width;
    };
    QList<Field> fields;
    // Field offsets count from the start of a record. With widths 10 and 8 the fields start at 1
    // and 11, and the record is 19 bytes long.
    int offset = 1;  // the deletion flag
    // Descriptors are 32 bytes each and end at a 0x0d byte. The size test comes first so that
    // u[at] is not read past the end.
    for (int at = 32; at + 32 <= d.size() && u[at] != 0x0d; at += 32) {
        const int width = u[at + 16];
        // The name takes up to 11 bytes and is zero-padded, so it is cut at the first zero.
        fields << Field{QString::fromLatin1(d.constData() + at, int(qstrnlen(d.constData() + at, 11))), offset, width};
        offset += width;
    }
    QList<QPair<QString, QString>> out;
    for (quint32 r = 0; r < count; ++r) {
        // Widening r first keeps the product out of 32-bit arithmetic, where it could wrap. With a
        // 97-byte header and 19-byte records, record 2 starts at 97 + 38 = 135.
        const qsizetype start = headerLength + qsizetype(r) * recordLength;
        // A file shorter than its record count claims yields its complete records, not an error.
        if (start + recordLength > d.size())
            break;
        QString code, quantity;
        for (const Field &f : fields) {
            const QString value = QString::fromLatin1(d.mid(start + f.offset, f.width)).trimmed();
            if (f.name == "CODE")
                code = value;
            else if (f.name == "QUANTITY")
                quantity = value;
        }
        // A column that was not found leaves its half of the pair empty, but the record still
        // counts.
        out << qMakePair(code, quantity);
    }
    return out;
}

}  // namespace stkord_fixture
