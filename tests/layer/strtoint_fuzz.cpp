// Feeds StrToInt any text libFuzzer can think of and holds it to the model of its rule: the
// model's number, or EConvertError quoting the text exactly; anything else (another exception,
// a sanitizer report) is a crash that libFuzzer saves as a reproducer.
#include "StrToIntModel.h"
#include "SysUtils.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QString describe(std::optional<int> v)
{
    return v ? QString::number(*v) : QStringLiteral("EConvertError");
}

[[noreturn]] void mismatch(const QString& text, const QString& what)
{
    std::fprintf(stderr, "StrToInt(\"%s\"): %s\n", qPrintable(text), qPrintable(what));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // UTF-8 keeps most inputs plain ASCII, as the game's texts are, and still reaches every
    // character of the Basic Multilingual Plane (full-width and Arabic-Indic digits, for one).
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<int> expected = referenceStrToInt(text);
    std::optional<int> actual;
    try {
        actual = vcl::StrToInt(text);
    } catch (const vcl::EConvertError& e) {
        const QString message =
            QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
        if (e.Message() != message)
            mismatch(text, QStringLiteral("message \"%1\"").arg(e.Message()));
    }
    if (actual != expected)
        mismatch(text,
                 QStringLiteral("expected %1, got %2").arg(describe(expected), describe(actual)));
    return 0;
}
