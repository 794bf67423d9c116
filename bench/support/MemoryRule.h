#pragma once

// The memory rule a report is held to on the large shop: its peak at most
// twice the bytes of the rows it holds plus 100 MiB, and closing its windows
// gives memory back (the resident size within 50 MiB of before).

#include <QHash>
#include <QPointer>
#include <QString>

namespace data {
class Dataset;
}

namespace bench {

// The rows a report holds: the datasets that fetched while it ran (the
// dataset's fetch observer names them), measured from their storage at each
// sample; the figure is the largest sum seen.
class HeldRows {
public:
    void add(const data::Dataset *dataset);
    void sample();
    double peakMiB() const { return double(m_peak) / (1024.0 * 1024.0); }

private:
    QHash<const data::Dataset *, QPointer<const data::Dataset>> m_datasets;
    size_t m_peak = 0;
};

struct MemoryRule {
    double heldMiB = 0;   // the rows it holds
    double peakMiB = 0;   // resident peak over the size before it
    double afterMiB = 0;  // resident after its windows closed, over before

    double peakLimitMiB() const { return 2 * heldMiB + 100; }
    bool peakOk() const { return peakMiB <= peakLimitMiB(); }
    bool afterOk() const { return afterMiB <= 50; }
    // "ok", or what it exceeds ("PEAK>241", "KEPT").
    QString verdict() const;
};

}  // namespace bench
