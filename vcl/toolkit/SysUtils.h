// Text and number conversions of the toolkit layer.
#pragma once

#include <QString>

#include <stdexcept>

namespace vcl {

// Same alias as in System.h; repeating an identical alias is allowed, so this header stands alone.
using String = QString;

// Thrown when text cannot be converted, e.g. a purse caption or a typed bet that is not a number.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const String& message);
    String Message() const;

private:
    String message_;
};

// Reads a 32-bit integer: leading blanks, then either an optional sign and decimal digits,
// or a "$", "x", "X", "0x" or "0X" prefix and up to 32 bits of hexadecimal digits
// (the top bit gives a negative value). Anything else throws EConvertError.
int StrToInt(const String& s);

// Plain decimal text, with '-' for negative values.
String IntToStr(int value);

} // namespace vcl
