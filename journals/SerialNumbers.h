#pragma once

// The serial numbers printed under a document line: the serials of a
// document read in one query and handed out line by line into the memo.

#include <QHash>
#include <QString>
#include <QStringList>

namespace data {
class Dataset;
}
namespace report {
class Report;
}

namespace journals {

class TdmStockJournal;

// The query of one document's serials, its id quoted.
QString documentSerialsSql(const QString &documentId);

// The serials of the document being printed, read once per document.
class DocumentSerials {
public:
    // The serials of a line, in the order the server returns them; reads the
    // document's serials through `query` when the document changes.
    QStringList of(data::Dataset &query, const QString &documentId, const QString &linkId, const QString &seqNo);
    void clear();
    int queries() const { return m_queries; }

private:
    QString m_documentId;
    bool m_read = false;
    QHash<QString, QStringList> m_lines;  // "<link id>\n<seq no>" -> serials
    int m_queries = 0;
};

// Registers ppDetailBand2BeforePrint on `report`: it fills ppMemoSN with the
// serials of the current line of the module's line dataset (SN_LENGTH,
// SN_COLUMN of the settings) and sets its height.
void installSerialMemo(report::Report &report, TdmStockJournal &dm, DocumentSerials &serials);
// The same step, for a dialog whose ppDetailBand2BeforePrint does more first.
void fillSerialMemo(report::Report &report, TdmStockJournal &dm, DocumentSerials &serials);

}  // namespace journals
