// The serial-number memo of a document line and the per-document serial reads.

#include "journals/SerialNumbers.h"

#include "session/AppSettings.h"
#include "framework/ItemTexts.h"
#include "journals/dm_StockJournal.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "platform/data/SqlText.h"
#include "platform/report/Model.h"
#include "platform/report/Report.h"

namespace journals {

namespace {

// Prints the serials of each document line with one query per document instead of one per line.
// Before a detail band prints, fillSerialMemo takes the keys of the current line and asks
// DocumentSerials, which holds one document grouped by line key. Storing and looking up both go
// through lineKey, so blanks around a value don't prevent a match.
QString lineKey(const QString &linkId, const QString &seqNo)
{
    return linkId.trimmed() + u'\n' + seqNo.trimmed();
}

}  // namespace

QString documentSerialsSql(const QString &documentId)
{
    return QStringLiteral("Select S_PluLinkID, S_SeqNo, S_Sn From Stk_Sledger_Sn\r\nWhere S_ID=") +
           data::quotedStr(documentId);
}

QStringList DocumentSerials::of(data::Dataset &query, const QString &documentId, const QString &linkId,
                                const QString &seqNo)
{
    // m_read is needed besides the id: before the first read m_documentId is empty, and an empty
    // id would pass as already loaded. Going back to an earlier document reads it again.
    if (!m_read || documentId != m_documentId) {
        m_lines.clear();
        query.close();
        query.clearSql();
        query.setSql(documentSerialsSql(documentId));
        query.open();
        ++m_queries;
        for (query.first(); !query.eof(); query.next())
            m_lines[lineKey(query.fieldByName(QStringLiteral("S_PLULINKID")).asString(),
                            query.fieldByName(QStringLiteral("S_SEQNO")).asString())]
                << query.fieldByName(QStringLiteral("S_SN")).asString();
        m_documentId = documentId;
        m_read = true;
    }
    // A line without serials gets an empty list and leaves no entry behind.
    return m_lines.value(lineKey(linkId, seqNo));
}

// Needed before printing again after serials have changed, because the same document id is
// otherwise answered from memory.
void DocumentSerials::clear()
{
    m_read = false;
    m_documentId.clear();
    m_lines.clear();
    m_queries = 0;
}

void fillSerialMemo(report::Report &report, TdmStockJournal &dm, DocumentSerials &serials)
{
    auto *memo = report.component<report::Memo>(QStringLiteral("ppMemoSN"));
    // A template without the memo is left alone, and no query is run for it.
    if (!memo)
        return;
    // The line dataset must stand on the line being printed, as its current record supplies the
    // keys.
    const data::Dataset &line = *dm.tmpPluLinkID;
    const QStringList found =
        serials.of(*dm.qrySLedSN, line.fieldByName(QStringLiteral("S_ID")).asString(),
                   line.fieldByName(QStringLiteral("S_PLULINKID")).asString(),
                   line.fieldByName(QStringLiteral("S_SEQNO")).asString());
    const session::AppSettings &settings = session::appSettings();
    const framework::SerialMemo m = framework::serialMemo(found, settings.SnLength.trimmed().toInt(), settings.SnColumn.trimmed().toInt());
    memo->lines = m.lines;
    memo->setHeightInches(m.heightInches);
}

void installSerialMemo(report::Report &report, TdmStockJournal &dm, DocumentSerials &serials)
{
    // The handler keeps a pointer and two references, so the data module and the serials must live
    // as long as the report can print.
    report::Report *r = &report;
    report.registerBandHandler(QStringLiteral("ppDetailBand2BeforePrint"),
                               [r, &dm, &serials] { fillSerialMemo(*r, dm, serials); });
}

}  // namespace journals
