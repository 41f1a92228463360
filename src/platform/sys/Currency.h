#pragma once
// Money and quantities: fixed point, a 64-bit count of ten-thousandths. A
// product of two values is formed exactly (Exact, ten-thousandths squared)
// before any rounding.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>

namespace vk {

// An exact amount in units of 1e-8 (the product of two Currency values).
struct Exact {
    __int128 units = 0;  // 1e-8
    static constexpr std::int64_t kScale = 100000000;
    double toDouble() const { return static_cast<double>(units) / kScale; }
    static Exact fromDouble(double d);  // nearest 1e-8
    bool operator==(const Exact&) const = default;
};

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;
    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
    // Every conversion into a Currency is named: a whole number by this
    // constructor or fromLong, a double by fromDouble (which rounds to four
    // decimals). There is no other conversion from a number, so that
    // "Currency c = 0.5" cannot quietly become 0.
    constexpr explicit Currency(int whole) : raw_(std::int64_t(whole) * kScale) {}
    template <typename T>
        requires std::is_arithmetic_v<T> && (!std::is_same_v<T, int>)
    explicit Currency(T) = delete;  // a double, or a wider integer that would be cut
    static constexpr Currency fromLong(std::int64_t whole) { return fromRaw(whole * kScale); }
    // Rounds to four decimals, halves to even.
    static Currency fromDouble(double d);
    // Reads a stored value (REAL, integer or text); Null gives 0.
    static Currency fromVariant(const QVariant& v, bool* wasNull = nullptr);
    // Parses "1,234.5", "-12", "\1,000", "¥1,000" (the number reader of
    // platform/sys/Format.h); false when not a number.
    static bool parse(const QString& text, Currency* out);

    std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / kScale; }
    QVariant toVariant() const { return toDouble(); }
    // The whole part, cut towards zero.
    std::int64_t truncated() const { return raw_ / kScale; }
    bool isWhole() const { return raw_ % kScale == 0; }
    bool isZero() const { return raw_ == 0; }

    Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    // Exact product.
    Exact operator*(Currency o) const { return Exact{__int128(raw_) * o.raw_}; }
    // Product rounded back to four decimals (halves to even).
    Currency mul(Currency o) const;
    // Product with a rate such as 0.08 or 1.08, exact to 1e-8 for rates with
    // at most four decimals.
    Exact mulRate(double rate) const;
    auto operator<=>(const Currency&) const = default;

    // Plain text with the fewest decimals needed ("12.5", "100"). Texts in
    // the number patterns come from vk::sys::FormatNumber.
    QString toPlain() const;

private:
    std::int64_t raw_ = 0;
};

// An Exact value rounded to four decimals (halves to even).
Currency toCurrency(const Exact& e);

}  // namespace vk

Q_DECLARE_METATYPE(vk::Currency)
