#pragma once

// Compresses a report's pages on a few threads beside the renderer and hands
// them back in the order they were given.

#include "platform/core/OrderedWorkers.h"

#include <QByteArray>
#include <QByteArrayView>

namespace report {

class PageCompressor : public platform::OrderedWorkers<QByteArray, QByteArray> {
public:
    // Writes the compressed form of `raw` into `out`.
    using Compress = Work;
    using MakeCompress = MakeWork;

    // The page's length (4 bytes, most significant first), then an LZ4 block.
    static Compress packer();
    // The page back; empty when the blob is damaged.
    static QByteArray unpack(QByteArrayView blob);

    // `depth` pages at most are in flight; `workers` threads (fewer on a
    // machine with fewer cores) compress them.
    explicit PageCompressor(MakeCompress make = packer, int workers = 2, int depth = 8, int wakeBatch = 3)
        : OrderedWorkers(std::move(make), workers, depth, wakeBatch)
    {
    }
};

}  // namespace report
