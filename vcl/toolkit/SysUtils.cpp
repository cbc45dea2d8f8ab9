#include "SysUtils.h"

#include <cstdint>
#include <optional>

#include <QStringView>

namespace vcl {

EConvertError::EConvertError(const String& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

String EConvertError::Message() const
{
    return message_;
}

namespace {

// Only ASCII digits count: QChar::isDigit() would also take full-width or Arabic-Indic ones.
int decimalDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0' : -1;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Hexadecimal digits from pos to the end of the text: at least one, 32 bits at most.
std::optional<int> scanHex(QStringView s, qsizetype pos)
{
    if (pos == s.size())
        return std::nullopt;
    std::uint32_t value = 0;
    for (; pos < s.size(); ++pos) {
        const int d = hexDigit(s[pos]);
        // A value with its top nibble in use has no room for another digit; leading zeros never get here.
        if (d < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    // The top bit is the sign ("$FFFFFFFF" is -1); since C++20 this conversion is two's complement.
    return static_cast<int>(value);
}

// An optional sign, then decimal digits from pos to the end of the text, within the int range.
std::optional<int> scanDecimal(QStringView s, qsizetype pos)
{
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    if (pos == s.size())
        return std::nullopt;
    // The magnitude is kept unsigned because 2147483648 is reachable only as a negative int.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    std::uint32_t magnitude = 0;
    for (; pos < s.size(); ++pos) {
        const int d = decimalDigit(s[pos]);
        // Check before multiplying so that an overlong number stops here instead of wrapping.
        if (d < 0 || magnitude > (limit - static_cast<std::uint32_t>(d)) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(d);
    }
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : magnitude;
    return static_cast<int>(value);
}

std::optional<int> scanInteger(QStringView s)
{
    qsizetype pos = 0;
    // Only the space character is skipped; a leading tab makes the text invalid.
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    if (pos < s.size()) {
        const QChar c = s[pos];
        if (c == u'$' || c == u'x' || c == u'X')
            return scanHex(s, pos + 1);
        if (c == u'0' && pos + 1 < s.size() && (s[pos + 1] == u'x' || s[pos + 1] == u'X'))
            return scanHex(s, pos + 2);
    }
    return scanDecimal(s, pos);
}

} // namespace

int StrToInt(const String& s)
{
    if (const std::optional<int> value = scanInteger(s))
        return *value;
    // Concatenated rather than arg(): the text goes into the message exactly, '%' signs included.
    throw EConvertError(QStringLiteral("'") + s + QStringLiteral("' is not a valid integer value"));
}

String IntToStr(int value)
{
    return QString::number(value);
}

} // namespace vcl
