#pragma once

// A double held as its decimal digits, so rounding works on the value written.

#include <string>

namespace platform {

// How a value is rounded at a decimal position. The numbers are the mode
// argument of RoundToMode and are stored nowhere else; keep them stable.
enum class RoundMode : int {
    HalfAwayFromZero = 0,  // commercial rounding: 2.675 -> 2.68, -2.675 -> -2.68
    HalfEven = 1,          // banker's rounding: 2.665 -> 2.66, 2.675 -> 2.68
    AwayFromZero = 2,      // any remainder raises the magnitude: 1.001 -> 1.01
    TowardZero = 3,        // truncate
    Floor = 4,             // toward minus infinity
    Ceiling = 5,           // toward plus infinity
};

// A finite double held as the decimal number it stands for: its value rounded
// to 15 significant digits (what a double holds reliably), so 2.675, stored
// in binary as 2.67499999999999982..., is the decimal 2.675 again. Rounding is
// then done on decimal digits and is exact.
class DecimalValue {
public:
    // Raises std::invalid_argument for NaN and infinity.
    explicit DecimalValue(double value);

    // Rounds to a multiple of 10^position (-2: hundredths, 0: units, 2: hundreds).
    void roundAt(int position, RoundMode mode);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative && !isZero(); }
    double toDouble() const;  // +-infinity beyond the double range

    // The integer digits (empty for a value below 1) and exactly `decimals`
    // fraction digits of the magnitude, truncated; round first.
    std::string integerDigits() const;
    std::string fractionDigits(int decimals) const;
    // Digits and exponent: magnitude = digits * 10^exponent, no trailing zeros.
    const std::string &digits() const { return m_digits; }
    int exponent() const { return m_exponent; }

private:
    // Takes a magnitude of a few decimals by integer arithmetic; false when it has more.
    bool readShort(double magnitude);
    void normalize();

    bool m_negative = false;
    std::string m_digits;  // no leading or trailing zeros; empty for zero
    int m_exponent = 0;
};

}  // namespace platform
