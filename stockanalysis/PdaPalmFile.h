#pragma once

// The handheld terminal files: PdaPalm.ini's folders and file type, the
// file names, and a dBase file written as a copy of the template table
// filled with one CODE / QUANTITY record per row (shapelib's DBF API).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace stockanalysis {

// A file could not be written; the text says which and why. The target
// file, when it existed, is as it was.
class PdaExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PdaPalmSettings {
    QString targetSection;   // [GENERAL] DEFAULT_TARGET
    QString targetFolder;    // [<target>] DESTINATION_DIR
    QString templateFolder;  // [GENERAL] TEMPLATE_FILE_PATH
    int fileType = 0;        // [GENERAL] REORDER_EXTENSION
};

// PdaPalm.ini of `appDir`; relative folders are taken from `appDir`, empty ones stay empty.
QString pdaPalmIniPath(const QString &appDir);
PdaPalmSettings readPdaPalmSettings(const QString &appDir);

QStringList pdaFileTypes();         // ".#dt Stock Take" ... ".#dd Delivery Order"
QString pdaExtension(int fileType);  // the entry's first four characters: ".#dt"
QString pdaDateStamp(const QDate &day);  // YYYYMMDD
// The template table of a template folder, found in any letter case.
QString pdaTemplateFile(const QString &templateFolder);

// One file: "<target>/<store>-<stamp><ext>"; per store: "<folder>/<store><batch><ext>".
QString pdaOneFileName(const QString &targetFolder, const QString &store, const QString &stamp, const QString &ext);
QString pdaStoreFileName(const QString &folder, const QString &store, const QString &batch, const QString &ext);

// A quantity as the file holds it: the nearest whole number, a half to the even neighbour.
int pdaQuantity(double quantity);

struct PdaRecord {
    QString code;
    int quantity = 0;
};

// Writes `records` after the template's own into a copy of `templateFile`
// made beside `target`, and puts it in the place of `target` only when it
// is complete. `progress` gets the number of records written. Raises
// PdaExportError (the template without CODE or QUANTITY, a code too long for
// its field, a write that failed).
void writePdaFile(const QString &templateFile, const QString &target, const std::vector<PdaRecord> &records,
                  const std::function<void(int written)> &progress = {});

}  // namespace stockanalysis
