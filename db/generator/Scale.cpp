// The named scales of generated data sets: tiny, demo and large.

#include "db/generator/Scale.h"

namespace db::gen {

std::optional<Scale> scaleNamed(const QString &name)
{
    if (name == QLatin1String("tiny"))
        return Scale{name, 2, 3, 4, 4, 6, 80, 120, 4, 6, 400};
    if (name == QLatin1String("demo"))
        return Scale{name, 3, 6, 10, 12, 40, 2000, 3000, 6, 60, 40000};
    if (name == QLatin1String("large"))
        return Scale{name, 5, 20, 30, 60, 400, 50000, 105000, 10, 2000, 500000};
    return std::nullopt;
}

}  // namespace db::gen
