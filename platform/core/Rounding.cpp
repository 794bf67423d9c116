// Rounding of amounts at a decimal position in one of the rounding modes.

#include "platform/core/Rounding.h"

#include "platform/core/DecimalValue.h"

#include <stdexcept>
#include <string>

namespace platform {

double RoundToMode(double value, int digits, int mode)
{
    if (mode < int(RoundMode::HalfAwayFromZero) || mode > int(RoundMode::Ceiling))
        throw std::invalid_argument("unknown rounding mode " + std::to_string(mode));
    if (digits < -300 || digits > 300)
        throw std::invalid_argument("rounding position out of range: " + std::to_string(digits));
    DecimalValue d(value);
    d.roundAt(digits, RoundMode(mode));
    return d.toDouble();
}

}  // namespace platform
