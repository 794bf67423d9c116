#pragma once

// What every harness shares: Qt's warnings kept out of the fuzzer's output.

#include <QtGlobal>

namespace fuzz {

inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

}  // namespace fuzz
