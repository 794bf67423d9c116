// The page compression each worker runs, and its reading back.

#include "platform/report/PageCompressor.h"

#include <QtEndian>
#include <lz4.h>
#include <memory>
#include <stdexcept>

namespace report {

namespace {

constexpr qsizetype kLengthBytes = 4;

}  // namespace

// LZ4 rather than deflate: a long report's pages took four times the
// renderer's own time to deflate, on every core it could spare.
PageCompressor::Compress PageCompressor::packer()
{
    // The compressor's tables, kept from page to page (8-byte aligned).
    auto state = std::shared_ptr<quint64[]>(new quint64[size_t(LZ4_sizeofState()) / sizeof(quint64) + 1]);
    return [state](const QByteArray &raw, QByteArray &out) {
        if (raw.size() > LZ4_MAX_INPUT_SIZE)
            throw std::runtime_error("Cannot compress the report pages.");
        const int bound = LZ4_compressBound(int(raw.size()));
        out.resize(kLengthBytes + bound);  // keeps its room when it shrinks
        qToBigEndian(quint32(raw.size()), out.data());
        const int packed = LZ4_compress_fast_extState(state.get(), raw.constData(), out.data() + kLengthBytes,
                                                      int(raw.size()), bound, 1);
        if (packed <= 0)
            throw std::runtime_error("Cannot compress the report pages.");
        out.resize(kLengthBytes + packed);
    };
}

QByteArray PageCompressor::unpack(QByteArrayView blob)
{
    if (blob.size() < kLengthBytes)
        return {};
    const quint32 length = qFromBigEndian<quint32>(blob.data());
    if (length > quint32(LZ4_MAX_INPUT_SIZE))
        return {};
    QByteArray raw(qsizetype(length), Qt::Uninitialized);
    const int read = LZ4_decompress_safe(blob.data() + kLengthBytes, raw.data(), int(blob.size() - kLengthBytes),
                                         int(length));
    if (read != int(length))
        return {};
    return raw;
}

}  // namespace report
