// The memory rule of the large-shop benchmarks: what the rows hold, and the verdict.
#include "bench/support/MemoryRule.h"

#include "platform/data/Dataset.h"

#include <QStringList>

namespace bench {

void HeldRows::add(const data::Dataset *dataset)
{
    if (!dataset)
        return;
    QPointer<const data::Dataset> &known = m_datasets[dataset];
    if (!known)
        known = dataset;  // new, or an address a deleted dataset had
}

void HeldRows::sample()
{
    size_t bytes = 0;
    for (const QPointer<const data::Dataset> &d : std::as_const(m_datasets))
        if (d)
            bytes += d->heldBytes();
    m_peak = std::max(m_peak, bytes);
}

QString MemoryRule::verdict() const
{
    QStringList over;
    if (!peakOk())
        over << QStringLiteral("PEAK>%1").arg(peakLimitMiB(), 0, 'f', 0);
    if (!afterOk())
        over << QStringLiteral("KEPT");
    return over.isEmpty() ? QStringLiteral("ok") : over.join(QLatin1Char(','));
}

}  // namespace bench
