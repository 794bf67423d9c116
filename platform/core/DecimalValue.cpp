// Doubles taken as the decimals they stand for, and rounding at a decimal position.

#include "platform/core/DecimalValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

// Adds one unit in the last place of a string of decimal digits.
std::string incremented(std::string digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return '1' + digits;
}

}  // namespace

DecimalValue::DecimalValue(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("not a finite number");
    if (value == 0)
        return;
    m_negative = value < 0;
    if (readShort(std::fabs(value)))
        return;
    // 15 significant digits: "d.dddddddddddddde+XX".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // Read in place: reports build one for every figure they print.
    const char *e = std::find(buf, res.ptr, 'e');
    m_digits.assign(1, buf[0]);
    m_digits.append(buf + 2, size_t(e - (buf + 2)));
    const char *exponent = e + 1 < res.ptr && e[1] == '+' ? e + 2 : e + 1;
    int power = 0;
    std::from_chars(exponent, res.ptr, power);
    m_exponent = power - 14;
    normalize();
}

bool DecimalValue::readShort(double magnitude)
{
    // Most figures have a few decimals. When n / 10^places gives back the
    // very double, that double is the one nearest the decimal n * 10^-places,
    // which has at most 15 digits; its error (under 1.2e-16 of it) is below
    // half a step of 15 significant digits (over 5e-16 of it), so rounding to
    // 15 digits gives that decimal too, without the slower text conversion.
    constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    constexpr double kBelow15Digits = 1e15;
    if (!(magnitude >= 1e-6 && magnitude < kBelow15Digits))
        return false;
    for (int places = 0; places < int(std::size(kTens)); ++places) {
        const double scaled = std::nearbyint(magnitude * kTens[places]);
        if (scaled >= kBelow15Digits)
            return false;
        if (scaled == 0 || scaled / kTens[places] != magnitude)
            continue;
        char buf[24];
        const auto res = std::to_chars(buf, buf + sizeof buf, (long long)scaled);
        m_digits.assign(buf, res.ptr);
        m_exponent = -places;
        normalize();
        return true;
    }
    return false;
}

void DecimalValue::normalize()
{
    const auto first = m_digits.find_first_not_of('0');
    if (first == std::string::npos) {
        m_digits.clear();
        m_exponent = 0;
        m_negative = false;
        return;
    }
    m_digits.erase(0, first);
    const auto last = m_digits.find_last_not_of('0');
    m_exponent += int(m_digits.size() - 1 - last);
    m_digits.erase(last + 1);
}

void DecimalValue::roundAt(int position, RoundMode mode)
{
    if (isZero() || m_exponent >= position)
        return;
    // Digits below the position are dropped. The last digit is never 0, so
    // the dropped part is never zero; only its first digit and whether it is
    // exactly one half matter.
    const long long drop = (long long)position - m_exponent;
    const long long len = (long long)m_digits.size();
    std::string kept;
    char firstDropped = '0';
    bool exactHalf = false;
    if (drop <= len) {
        kept = m_digits.substr(0, size_t(len - drop));
        firstDropped = m_digits[size_t(len - drop)];
        exactHalf = drop == 1 && firstDropped == '5';
    }
    const bool keptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;

    bool up = false;
    switch (mode) {
    case RoundMode::HalfAwayFromZero: up = firstDropped >= '5'; break;
    case RoundMode::HalfEven: up = firstDropped > '5' || (firstDropped == '5' && (!exactHalf || keptOdd)); break;
    case RoundMode::TowardZero: up = false; break;
    case RoundMode::AwayFromZero: up = true; break;
    case RoundMode::Floor: up = m_negative; break;
    case RoundMode::Ceiling: up = !m_negative; break;
    }
    m_digits = up ? incremented(kept) : kept;
    m_exponent = position;
    normalize();
}

double DecimalValue::toDouble() const
{
    if (isZero())
        return 0.0;
    const std::string text = m_digits + 'e' + std::to_string(m_exponent);
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        v = m_exponent > 0 ? HUGE_VAL : 0.0;
    return m_negative && v != 0 ? -v : v;
}

std::string DecimalValue::integerDigits() const
{
    const long long len = (long long)m_digits.size();
    if (m_exponent >= 0)
        return m_digits + std::string(size_t(m_exponent), '0');
    if (-(long long)m_exponent >= len)
        return {};
    return m_digits.substr(0, size_t(len + m_exponent));
}

std::string DecimalValue::fractionDigits(int decimals) const
{
    if (decimals <= 0)
        return {};
    std::string fraction;
    const long long len = (long long)m_digits.size();
    if (m_exponent < 0) {
        const long long fracLen = -(long long)m_exponent;
        fraction = fracLen <= len ? m_digits.substr(size_t(len - fracLen))
                                  : std::string(size_t(fracLen - len), '0') + m_digits;
    }
    fraction.resize(size_t(decimals), '0');
    return fraction;
}

}  // namespace platform
