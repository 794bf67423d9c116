#pragma once

// A pipeline over rows held in memory, for tests and small fixed lists. As a
// detail it keeps the rows whose link fields equal its master's current ones.

#include "platform/report/Pipeline.h"

#include <QList>
#include <QVariantList>

namespace report {

class MemoryPipeline : public Pipeline {
public:
    MemoryPipeline(QString name, QStringList fields, QList<QVariantList> rows = {});
    ~MemoryPipeline() override;

    void addRow(const QVariantList &row) { m_rows.append(row); }
    void setDisplayFormat(const QString &field, const QString &format);
    // Follows `master`: a row belongs to the master's current record when its
    // `detailFields` equal the master's `masterFields`.
    void setMaster(Pipeline *master, const QStringList &masterFields, const QStringList &detailFields);

    QStringList fieldNames() const override { return m_fields; }
    void first() override;
    void next() override;
    bool eof() const override;
    int fieldIndex(const QString &field) const override;
    QVariant valueAt(int index) const override;
    const QString &displayFormatAt(int index) const override;
    Bookmark bookmark() const override { return m_pos; }
    void gotoBookmark(Bookmark bookmark) override;

private:
    void refilter();

    QStringList m_fields;
    QList<QVariantList> m_rows;
    QList<int> m_visible;  // rows of the current master record
    qsizetype m_pos = 0;
    QHash<QString, QString> m_formats;
    Pipeline *m_master = nullptr;
    int m_listenerId = 0;
    QStringList m_masterFields;
    QStringList m_detailFields;
};

}  // namespace report
