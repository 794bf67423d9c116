#pragma once

// Rounding of amounts to a multiple of a power of ten, by mode.

namespace platform {

// Rounds value to a multiple of 10^digits (-2: cents, 0: units, 2: hundreds).
// mode is a RoundMode number (DecimalValue.h): 0 half away from zero,
// 1 half to even, 2 away from zero, 3 toward zero, 4 floor, 5 ceiling.
// The value is first taken as the decimal it stands for (15 significant
// digits), so 0.285 rounds to 0.29 in mode 0 and 1.00 stays 1.00 in mode 2.
// Raises std::invalid_argument for an unknown mode, a digit position outside
// -300..300, or a value that is not finite. See docs/rounding.md.
double RoundToMode(double value, int digits, int mode);

}  // namespace platform
