// A model of the rule StrToInt follows, shared by the unit test and the fuzzer as their oracle.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <climits>
#include <optional>

// An independent reading of the same rules: a regular expression decides the form, then the
// digits are trimmed of leading zeros, length-checked and read by Qt into 64 bits, where
// nothing can overflow. Nothing here is shared with the scanner in SysUtils.cpp.
inline std::optional<int> referenceStrToInt(const QString& s)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral(" *(?:([+-]?)([0-9]+)|(?:\\$|0[xX]|[xX])([0-9A-Fa-f]+))")));
    const QRegularExpressionMatch m = form.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hex = m.hasCaptured(3);
    QString digits = m.captured(hex ? 3 : 2);
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0')
        ++first;
    digits = digits.mid(first);
    if (digits.size() > (hex ? 8 : 10))
        return std::nullopt;
    const qint64 magnitude = digits.toLongLong(nullptr, hex ? 16 : 10);
    if (hex)
        return static_cast<int>(magnitude >= 0x80000000LL ? magnitude - 0x100000000LL : magnitude);
    const qint64 value = m.captured(1) == u"-" ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
