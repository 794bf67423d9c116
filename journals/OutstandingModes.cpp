// The outstanding-mode table, read once from the JSON compiled into the program.

#include "journals/OutstandingModes.h"

#include "journals/OutstandingModesData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace journals {

namespace {

// Reads the compiled-in table once, on the first call of outstandingModes, and serves list
// positions and code searches from it. Rows keep their JSON order, which callers use as the item
// index. A missing key gives an empty string, and text that doesn't parse gives an empty table.
QList<OutstandingMode> readModes()
{
    QList<OutstandingMode> modes;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray(outstandingModesJson)).array();
    for (const QJsonValue &row : rows) {
        const QJsonObject o = row.toObject();
        modes << OutstandingMode{o.value(u"item").toString(), o.value(u"code").toString(),
                                 o.value(u"settleTerm").toString(), o.value(u"captionPrefix").toString(),
                                 o.value(u"namePrefix").toString()};
    }
    return modes;
}

}  // namespace

const QList<OutstandingMode> &outstandingModes()
{
    // Never rebuilt or changed, so pointers handed out by findOutstandingMode stay valid while the
    // program runs.
    static const QList<OutstandingMode> modes = readModes();
    return modes;
}

const OutstandingMode *findOutstandingMode(const QString &code)
{
    for (const OutstandingMode &m : outstandingModes())
        if (m.code == code)
            return &m;
    return nullptr;
}

}  // namespace journals
