// Report templates: any input loads or raises TemplateError, and what loads
// saves and loads again.

#include "FuzzSupport.h"
#include "platform/report/TemplateFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (fuzz::quietQt(), true);
    (void)quiet;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    report::Layout layout;
    try {
        layout = report::parseTemplate(text, QStringLiteral("fuzz.rtm"));
    } catch (const report::TemplateError &) {
        return 0;
    }
    const QByteArray saved = report::writeTemplate(layout);
    try {
        if (report::writeTemplate(report::parseTemplate(saved, QStringLiteral("saved.rtm"))) != saved)
            std::abort();  // a saved template must load back to the same text
    } catch (const report::TemplateError &) {
        std::abort();  // a saved template must load
    }
    return 0;
}
