// StrToInt reads the purse captions and the amount the player types, so every odd text
// must either give the right number or throw EConvertError, never anything in between.
#include "StrToIntModel.h"
#include "SysUtils.h"

#include <QtTest>

#include <climits>
#include <cstdint>
#include <optional>
#include <random>

namespace {

// Folds a rejection into an empty optional, so the result compares directly with the one from
// referenceStrToInt. Only EConvertError is caught: an exception of another type passes through and
// fails the test.
std::optional<int> tryStrToInt(const QString& s)
{
    try {
        return vcl::StrToInt(s);
    } catch (const vcl::EConvertError&) {
        return std::nullopt;
    }
}

QString describe(std::optional<int> v)
{
    return v ? QString::number(*v) : QStringLiteral("failure");
}

// Fixed-seed texts: half random strings over the characters that matter, half numbers
// written just around the limits of the scanner (int range, 32 bits, one nibble short of 32 bits).
class InputGenerator {
public:
    // An even chance: 1 picks randomText, 0 picks nearLimit.
    QString next() { return below(2) ? randomText() : nearLimit(); }

private:
    // Gives 0 to n - 1 and moves rng_ on by one step. n must not be 0, since the remainder would
    // be undefined.
    unsigned below(qsizetype n) { return static_cast<unsigned>(rng_() % static_cast<unsigned>(n)); }
    QChar anyChar() { return pool_[below(pool_.size())]; }

    QString randomText()
    {
        QString s;
        // Takes 0 to 14 characters, so the empty text turns up too.
        for (unsigned n = below(15); n > 0; --n)
            s += anyChar();
        return s;
    }

    QString nearLimit()
    {
        // 214748364 is 2147483647 / 10 rounded down, the point where one more decimal digit may or
        // may not fit an int. 268435455 is $FFFFFFF, the same point for one more hexadecimal digit
        // in 32 bits.
        static constexpr qint64 anchors[] = {0, 214748364, 2147483647, 2147483648, 268435455,
                                             268435456, 4294967295, 4294967296, 99999999999};
        // Moves the anchor by -3 to +3. The sum is signed and 64 bits wide, so 0 + 1 - 3 gives -2
        // and not a huge unsigned number.
        qint64 value = anchors[below(std::size(anchors))] + below(7) - 3;
        // Only the anchor 0 can go negative. The magnitude is kept because signs are put in front
        // as text below.
        if (value < 0)
            value = -value;
        QString s;
        if (below(2)) {
            // Two empty entries out of four leave half of the decimal texts without a sign.
            static const char* const signs[] = {"", "", "-", "+"};
            s = QLatin1String(signs[below(4)]) + QString(below(3), u'0') + QString::number(value);
        } else {
            // "-$" is here to be refused: a sign before a prefix is not a number.
            static const char* const prefixes[] = {"$", "x", "X", "0x", "0X", "-$"};
            const QString digits = QString::number(value, 16);
            // Only the digits change case, so prefix and digits mix freely: 500 may become "0X1f4"
            // or "x01F4".
            s = QLatin1String(prefixes[below(6)]) + QString(below(3), u'0')
                + (below(2) ? digits.toUpper() : digits);
        }
        s.prepend(QString(below(3), u' '));
        // One text in eight gets a stray character anywhere, the very end included, hence size +
        // 1. The text may stay valid, for instance when the character is a digit.
        if (below(8) == 0)
            s.insert(below(s.size() + 1), anyChar());
        return s;
    }

    // The fixed seed lets a rerun of the same build meet a failing text again.
    std::mt19937 rng_{20240611u};
    // Repeated characters come up more often, so blanks, signs, prefixes and zeros are frequent
    // enough to form numbers. The two added at the end are a full-width 1 and an Arabic-Indic 5,
    // digits to Unicode but not to StrToInt.
    const QString pool_ = QStringLiteral("   ++--$$xxXX0000123456789aAbBcCdDeEfFgG%.\t")
                          + QChar(0xFF11) + QChar(0x0665);
};

// Under AddressSanitizer every thrown exception costs a system call, so the sanitized
// build compares fewer generated texts to stay within a few seconds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SYSUTILS_TEST_UNDER_ASAN
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SYSUTILS_TEST_UNDER_ASAN)
constexpr int generatedInputs = 200000;
#else
constexpr int generatedInputs = 1000000;
#endif

} // namespace

// Qt Test runs the private slots as tests; one whose name ends in _data fills the table of rows
// for the slot of the same name.
class SysUtilsTest : public QObject {
    Q_OBJECT

private slots:
    void strToIntEdgeCases_data();
    void strToIntEdgeCases();
    void errorMessageQuotesInput_data();
    void errorMessageQuotesInput();
    void strToIntMatchesReference();
    void intToStrRoundTrip_data();
    void intToStrRoundTrip();
};

void SysUtilsTest::strToIntEdgeCases_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected");

    const auto ok = [](const char* name, const QString& input, int value) {
        QTest::newRow(name) << input << true << value;
    };
    // The 0 only fills the column: strToIntEdgeCases does not compare it when valid is false.
    const auto bad = [](const char* name, const QString& input) {
        QTest::newRow(name) << input << false << 0;
    };

    // Decimal, with blanks and signs.
    ok("0", "0", 0);
    ok("100", "100", 100);
    ok("99", "99", 99);
    ok("blank 500", " 500", 500);
    ok("blanks 7", "   7", 7);
    ok("+100", "+100", 100);
    ok("-100", "-100", -100);
    ok("-0", "-0", 0);
    ok("blank -5", " -5", -5);
    ok("2147483647", "2147483647", INT_MAX);
    ok("zeros 2147483647", "0002147483647", INT_MAX);
    // The magnitude 2147483648 fits an int only with the minus, so the limit depends on the sign;
    // the same digits without it are refused below.
    ok("-2147483648", "-2147483648", INT_MIN);
    bad("2147483648", "2147483648");
    bad("-2147483649", "-2147483649");
    // This is 2 to the power 32, which would pass as 0 if the value were cut to 32 bits.
    bad("4294967296", "4294967296");

    // Hexadecimal, every prefix, both cases, 32 bits wrapping into the sign.
    ok("$1F4", "$1F4", 500);
    ok("$1f4", "$1f4", 500);
    ok("x1F4", "x1F4", 500);
    ok("X1F4", "X1F4", 500);
    ok("0x1f4", "0x1f4", 500);
    ok("0X1F4", "0X1F4", 500);
    ok("x1F", "x1F", 31);
    ok("blank $10", " $10", 16);
    ok("$FFFFFFFF", "$FFFFFFFF", -1);
    ok("$80000000", "$80000000", INT_MIN);
    ok("$7FFFFFFF", "$7FFFFFFF", INT_MAX);
    ok("$000000001", "$000000001", 1);
    // Leading zeros do not count towards the 32 bits: eighteen digits here, but only eight that
    // matter.
    ok("zeros $FFFFFFFF", "0x0000000000FFFFFFFF", -1);
    bad("$100000000", "$100000000");
    bad("$FFFFFFFF0", "$FFFFFFFF0");

    // Nothing, or a sign or prefix with nothing after it.
    bad("empty", "");
    bad("blanks only", "   ");
    bad("$", "$");
    bad("0x", "0x");
    bad("x", "x");
    bad("-", "-");
    bad("+", "+");
    // A prefix has at most one zero before its x, so here the x is a stray character after a
    // decimal 00.
    bad("00x5", "00x5");

    // Signs before prefixes, and characters that are not part of a number.
    bad("-$10", "-$10");
    bad("+0x10", "+0x10");
    bad("--5", "--5");
    bad("0x-1", "0x-1");
    bad("$ 1", "$ 1");
    bad("- 5", "- 5");
    bad("12 3", "12 3");
    bad("500 ", "500 ");
    bad("500 newline", "500\n");
    bad("abc", "abc");
    bad("1e3", "1e3");
    bad("$1G", "$1G");
    // Of the white space, only the plain blank may lead a number.
    bad("tab 5", "\t5");
    bad("no-break space 5", QChar(0x00A0) + QStringLiteral("5"));
    bad("full-width 100", QStringLiteral("\uFF11\uFF10\uFF10"));
    bad("Arabic-Indic 500", QStringLiteral("\u0665\u0660\u0660"));

    // Long texts must be scanned without overflow and without slowing down.
    bad("100000 nines", QString(100000, u'9'));
    ok("100000 zeros then 7", QString(100000, u'0') + u'7', 7);
    ok("100000 blanks then 5", QString(100000, u' ') + u'5', 5);
    ok("$ 100000 zeros then 1", u'$' + QString(100000, u'0') + u'1', 1);
    bad("100000 blanks", QString(100000, u' '));
}

void SysUtilsTest::strToIntEdgeCases()
{
    QFETCH(QString, input);
    QFETCH(bool, valid);
    QFETCH(int, expected);

    if (valid) {
        // Caught here so that a wrong rejection names its row instead of ending the whole table.
        const std::optional<int> actual = tryStrToInt(input);
        // On failure QVERIFY2 returns from the slot, so the next line never dereferences an empty
        // optional.
        QVERIFY2(actual, "EConvertError thrown");
        QCOMPARE(*actual, expected);
    } else {
        // Passes only for EConvertError; a returned number or an exception of another type fails
        // the row.
        QVERIFY_THROWS_EXCEPTION(vcl::EConvertError, vcl::StrToInt(input));
    }
}

void SysUtilsTest::errorMessageQuotesInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("abc") << "abc" << "'abc' is not a valid integer value";
    QTest::newRow("empty") << "" << "'' is not a valid integer value";
    // Text that looks like a placeholder or a format must be quoted as it stands, with nothing
    // replaced or collapsed.
    QTest::newRow("%1") << "%1" << "'%1' is not a valid integer value";
    QTest::newRow("percents") << "50% %2 %%" << "'50% %2 %%' is not a valid integer value";
    QTest::newRow("Cyrillic") << QStringLiteral("пять") << QStringLiteral("'пять' is not a valid integer value");
}

void SysUtilsTest::errorMessageQuotesInput()
{
    QFETCH(QString, input);
    QFETCH(QString, message);

    try {
        vcl::StrToInt(input);
        QFAIL("no EConvertError thrown");
    } catch (const vcl::EConvertError& e) {
        QCOMPARE(e.Message(), message);
        // what() must carry the message as UTF-8; the Cyrillic row would fail with a narrower
        // encoding.
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void SysUtilsTest::strToIntMatchesReference()
{
    InputGenerator generator;
    int accepted = 0;
    int rejected = 0;
    for (int i = 0; i < generatedInputs; ++i) {
        const QString input = generator.next();
        const std::optional<int> expected = referenceStrToInt(input);
        const std::optional<int> actual = tryStrToInt(input);
        // Two optionals are equal when both are empty or both hold the same number, so this checks
        // the verdict and the value at once.
        if (actual != expected) {
            // The three-argument arg fills all the places in one pass. Chained calls could replace
            // a "%2" inside the input itself, as the pool holds both % and digits.
            QFAIL(qPrintable(QStringLiteral("\"%1\": expected %2, got %3")
                                 .arg(input, describe(expected), describe(actual))));
        }
        // The conditional yields the counter itself, not a copy, so the increment lands in
        // accepted or rejected.
        ++(expected ? accepted : rejected);
    }
    // Both outcomes must be well represented, or the comparison says little.
    QVERIFY2(accepted > generatedInputs / 10, qPrintable(QString::number(accepted)));
    QVERIFY2(rejected > generatedInputs / 10, qPrintable(QString::number(rejected)));
}

void SysUtilsTest::intToStrRoundTrip_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("INT_MIN") << INT_MIN << "-2147483648";
    QTest::newRow("INT_MAX") << INT_MAX << "2147483647";
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("-1") << -1 << "-1";
    QTest::newRow("500") << 500 << "500";
    QTest::newRow("-1000000") << -1000000 << "-1000000";
}

void SysUtilsTest::intToStrRoundTrip()
{
    QFETCH(int, value);
    QFETCH(QString, text);

    QCOMPARE(vcl::IntToStr(value), text);
    // Reads the expected text back, so a fault in StrToInt shows apart from one in IntToStr.
    const std::optional<int> back = tryStrToInt(text);
    QVERIFY2(back, "EConvertError thrown");
    QCOMPARE(*back, value);
}

QTEST_GUILESS_MAIN(SysUtilsTest)
#include "sysutils_test.moc"
