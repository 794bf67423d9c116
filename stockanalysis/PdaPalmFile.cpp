// The handheld terminal files: settings, names and the dBase writer.

#include "stockanalysis/PdaPalmFile.h"

#include "platform/core/DecimalValue.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Rounding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <shapefil.h>

namespace stockanalysis {

namespace {

// Turns the handheld settings into folders and file names, and writes item codes with quantities
// into a dBase file. Settings are read from the ini file first; the name helpers then combine a
// folder, a store, a stamp or batch and an extension into a target path. The writer fills a hidden
// working copy of the template, closes it, counts its records again and renames it over the
// target. Each failure on that path throws, and the guard object's destructor then closes the
// table and deletes the working copy.
QString fromAppDir(const QString &appDir, const QString &setting)
{
    // An empty setting must return early: resolved against the folder it would become the
    // application folder itself and no longer read as "not set".
    if (setting.isEmpty())
        return setting;
    // QDir::filePath leaves an absolute path as it is, so only relative settings are joined. With
    // "/opt/app" and "../data" the result is "/opt/data".
    return QDir::cleanPath(QDir(appDir).filePath(platform::toLocalPath(setting)));
}

[[noreturn]] void fail(const QString &text)
{
    throw PdaExportError(text.toStdString());
}

// Closes the table and removes the unfinished copy unless it was handed over.
struct Unfinished {
    QString path;
    DBFHandle table = nullptr;
    bool done = false;
    void close()
    {
        if (table)
            DBFClose(table);
        // Clearing the handle makes a second close() harmless: the writer closes explicitly before
        // reading back, and the destructor closes again.
        table = nullptr;
    }
    ~Unfinished()
    {
        // The table is closed before the removal, since some platforms refuse to delete a file
        // that is still open.
        close();
        if (!done)
            QFile::remove(path);
    }
};

}  // namespace

QString pdaPalmIniPath(const QString &appDir)
{
    return platform::findCaseInsensitive(platform::joinPath(appDir, QStringLiteral("PdaPalm.ini")));
}

PdaPalmSettings readPdaPalmSettings(const QString &appDir)
{
    const platform::IniFile ini(pdaPalmIniPath(appDir));
    PdaPalmSettings s;
    s.targetSection = ini.readString(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_TARGET"));
    // DEFAULT_TARGET holds the name of another section. With DEFAULT_TARGET=Main the folder is
    // read from [Main]; without a target name targetFolder stays empty.
    if (!s.targetSection.isEmpty())
        s.targetFolder = fromAppDir(appDir, ini.readString(s.targetSection, QStringLiteral("DESTINATION_DIR")));
    s.templateFolder = fromAppDir(appDir, ini.readString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH")));
    // Keeps the number a valid index into the seven file types: 9 becomes 6 and -3 becomes 0.
    s.fileType = qBound(0, ini.readInteger(QStringLiteral("GENERAL"), QStringLiteral("REORDER_EXTENSION"), 0),
                        int(pdaFileTypes().size()) - 1);
    return s;
}

QStringList pdaFileTypes()
{
    // The position in this list is the number kept in REORDER_EXTENSION and the first four
    // characters are the extension, so reordering entries or changing their start alters the files
    // produced.
    return {QStringLiteral(".#dt Stock Take"),    QStringLiteral(".#dp Purchase order"),
            QStringLiteral(".#dr Receiving"),     QStringLiteral(".#de Stock Retuen"),
            QStringLiteral(".#do Transfer Out"),  QStringLiteral(".#ds Sales Order"),
            QStringLiteral(".#dd Delivery Order")};
}

QString pdaExtension(int fileType)
{
    // value() returns an empty string for an index outside the list, so an unknown type gives an
    // empty extension instead of an assertion.
    return pdaFileTypes().value(fileType).left(4);
}

QString pdaDateStamp(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

QString pdaTemplateFile(const QString &templateFolder)
{
    return platform::findCaseInsensitive(platform::joinPath(templateFolder, QStringLiteral("Template.DBF")));
}

QString pdaOneFileName(const QString &targetFolder, const QString &store, const QString &stamp, const QString &ext)
{
    return platform::joinPath(targetFolder, store + u'-' + stamp + ext);
}

QString pdaStoreFileName(const QString &folder, const QString &store, const QString &batch, const QString &ext)
{
    // Store and batch are joined without a separator: "S1" and "007" with ".#dt" give "S1007.#dt".
    return platform::joinPath(folder, store + batch + ext);
}

int pdaQuantity(double quantity)
{
    // The limit lies below the largest 32-bit int, 2147483647, so the cast cannot overflow. NaN
    // needs its own test because it fails every comparison; such values are written as 0.
    if (!std::isfinite(quantity) || std::fabs(quantity) > 2e9)
        return 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(platform::RoundToMode(quantity, 0, int(platform::RoundMode::HalfEven)));
}

void writePdaFile(const QString &templateFile, const QString &target, const std::vector<PdaRecord> &records,
                  const std::function<void(int)> &progress)
{
    const QFileInfo info(target);
    // shapelib opens "<name>.dbf" whatever extension it is given: the copy carries one.
    Unfinished part{info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".part.dbf"))};
    // QFile::copy does not overwrite, so a copy left by an interrupted run would make the next one
    // fail.
    QFile::remove(part.path);
    if (!QFile::copy(templateFile, part.path))
        fail(QStringLiteral("Cannot copy ") + templateFile + QStringLiteral(" to ") + part.path);
    // The copy inherits the template's permissions. A read-only template would give a copy that
    // cannot be opened for update.
    QFile::setPermissions(part.path, QFile::permissions(part.path) | QFileDevice::WriteOwner);
    const QByteArray path = QFile::encodeName(part.path);
    part.table = DBFOpen(path.constData(), "rb+");
    if (!part.table)
        fail(QStringLiteral("Cannot open ") + templateFile + QStringLiteral(" as a dBase table."));
    const int code = DBFGetFieldIndex(part.table, "CODE");
    const int quantity = DBFGetFieldIndex(part.table, "QUANTITY");
    if (code < 0 || quantity < 0)
        fail(templateFile + QStringLiteral(" has no CODE or no QUANTITY field."));
    int width = 0, decimals = 0;
    const DBFFieldType quantityType = DBFGetFieldInfo(part.table, quantity, nullptr, &width, &decimals);
    // Record numbers start at 0, so the template's record count is the first free row. With 2
    // records in the template the new ones go to rows 2, 3 and so on.
    const int first = DBFGetRecordCount(part.table);
    int written = 0;
    for (const PdaRecord &r : records) {
        const int row = first + written;
        const QByteArray text = r.code.toLatin1();
        if (!DBFWriteStringAttribute(part.table, row, code, text.constData()))
            fail(QStringLiteral("Cannot write the code ") + r.code + QStringLiteral(" to ") + target +
                 QStringLiteral(" (too long for its field, or the disk refused it)."));
        // shapelib reports a numeric field with decimals as FTDouble, so the template's field
        // definition decides which write call is used.
        const bool ok = quantityType == FTDouble ? DBFWriteDoubleAttribute(part.table, row, quantity, r.quantity)
                                                 : DBFWriteIntegerAttribute(part.table, row, quantity, r.quantity);
        if (!ok)
            fail(QStringLiteral("Cannot write the quantity of ") + r.code + QStringLiteral(" to ") + target + u'.');
        ++written;
        if (progress)
            progress(written);
    }
    // Closing writes out the last record and the header with its record count. The check below
    // would otherwise read an outdated file.
    part.close();
    // Read back: a table cut short by a failed flush shows fewer records.
    DBFHandle check = DBFOpen(path.constData(), "rb");
    // A file that cannot be reopened counts as -1, which can never equal the expected total.
    const int count = check ? DBFGetRecordCount(check) : -1;
    if (check)
        DBFClose(check);
    if (count != first + written)
        fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": the file is incomplete."));
    // The working copy lies in the target's own folder, so the rename stays within one file
    // system. On POSIX systems std::rename replaces an existing target in one step, where
    // QFile::rename would refuse.
    if (std::rename(path.constData(), QFile::encodeName(target).constData()) != 0)
        fail(QStringLiteral("Cannot replace ") + target + u'.');
    part.done = true;
}

}  // namespace stockanalysis
