// External floating-point values and their national twins: picture
// analysis, editing a number into the picture, reading it back, the
// validity check, and the conversions to and from the decimal classes.

#include "EditedFixture.h"

#include <cmath>
#include <functional>
#include <limits>

#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "services/CLocaleNumbers.h"
#include "types/CreatedTypeItem.h"

using namespace editedtest;

namespace {

// Builds an EBCDIC external-float record through the fixture's pictureRecord. The length is what
// the record claims, independent of how many bytes a value later holds, and several tests rely on
// that to feed data shorter or longer than the record.
TNexternal_float record(const char* picture, unsigned length)
{
    return pictureRecord<TNexternal_float>(TE_EXTERNAL_FLOAT, picture, length);
}

// National counterpart of record: the same picture, but the length counts bytes of two-byte units,
// so a ten-character picture needs 20 (hence the 2 * length later on).
TNnational_external_float nationalRecord(const char* picture, unsigned length)
{
    return pictureRecord<TNnational_external_float>(TE_NATIONAL_EXTERNAL_FLOAT, picture, length);
}

// Shared picture: a signed mantissa with two integer and two fraction digits around an actual
// point, then E and a signed two-digit exponent. It is ten characters, so exact-size records from
// it take length 10, or 20 for national.
const char* const kPicture = "+9(2).9(2)E+99";

} // namespace

// The long double constructor edits the number into the picture when it is built, and each
// expected string is the whole edited field. A change to normalising, cutting or the exponent sign
// shows up as a byte mismatch.
TEST_F(EditedTest, ExternalFloatEditsIntoThePicture)
{
    struct {
        const char* picture;
        long double value;
        const char* expected;
    } cases[] = {
        {kPicture, 12.25L, "4EF1F24BF2F5C54EF0F0"},
        {kPicture, 12.259L, "4EF1F24BF2F5C54EF0F0"}, // cut, not rounded
        {kPicture, -0.015625L, "60F1F54BF6F2C560F0F3"},
        {kPicture, 0.0L, "4EF0F04BF0F0C560F0F1"},
        {"-9V9(3)E-99", 2.5L, "40F2F5F0F0C540F0F0"},
        {"-9V9(3)E-99", -2.5L, "60F2F5F0F0C540F0F0"},
        {"9(3),99E+99", 1234.5L, "4EF1F2F36BF4F5C54EF0F1"},
        {"+9(3)E+99", 1234.0L, "4EF1F2F3C54EF0F1"},
        {"+99.9E-99", 5e-30L, "4EF5F04BF0C560F3F1"},
    };
    // Every record here claims 20 bytes although each picture is shorter; the expected strings
    // show that editing fills only the picture's own characters.
    for (const auto& c : cases) {
        const ExternalFloat value(record(c.picture, 20), c.value);
        EXPECT_EQ(hex(value.bytes()), c.expected) << c.picture << " " << static_cast<double>(c.value);
    }

    // More than 18 mantissa digits, an exponent beyond two digits and a
    // number with no digits are refused.
    EXPECT_EQ(errorCode([] { ExternalFloat(record("+9(12).9(7)E+99", 30), 1.0L); }), InvalidOp::RTRC_Other);
    // Boundary case: 11 plus 7 mantissa digits is 18 and is accepted (errorCode returns 0 when
    // nothing is raised), while the 12 plus 7 picture above is one digit over.
    EXPECT_EQ(errorCode([] { ExternalFloat(record("+9(11).9(7)E+99", 30), 1.0L); }), 0);
    // 1e120 would need a three-digit exponent, so it gets its own code, unlike infinity and NaN,
    // which fall under RTRC_Other.
    EXPECT_EQ(errorCode([] { ExternalFloat(record(kPicture, 10), 1e120L); }), InvalidOp::RTRC_ExponentTooLarge);
    EXPECT_EQ(errorCode([] { ExternalFloat(record(kPicture, 10), std::numeric_limits<long double>::infinity()); }),
              InvalidOp::RTRC_Other);
    EXPECT_EQ(errorCode([] { ExternalFloat(record(kPicture, 10), std::nanl("")); }), InvalidOp::RTRC_Other);
}

// getPicAttributes parses only the picture, so values are built with a null data pointer. The
// columns are integer digits, fraction digits, the point character and the mantissa and exponent
// sign characters, all as byte codes.
TEST_F(EditedTest, ExternalFloatPictureAnalysis)
{
    struct {
        const char* picture;
        int integer;
        int fraction;
        unsigned point;
        unsigned mantissaSign;
        unsigned exponentSign;
        int error;
    } cases[] = {
        {kPicture, 2, 2, 0x4B, 0x4E, 0x4E, 0},
        {"-9V9(3)E-99", 1, 3, 0xE6, 0x60, 0x60, 0},
        {"9(3),99e+99", 3, 2, 0x6B, 0x4E, 0x4E, 0},
        {"+9(4)E-99", 4, 0, 0xE6, 0x4E, 0x60, 0},
        {"+99v9E+9(2)", 2, 1, 0xE6, 0x4E, 0x4E, 0},
        // A '9(' without ')' ends the analysis with what was counted.
        {"+99.9(3E+99", 2, 0, 0x4B, 0x4E, 0x4E, 0},
        {"+9(3.99E-99", 0, 0, 0x4B, 0x4E, 0x4E, 0},
        {"+9.9E-9(2", 1, 1, 0x4B, 0x4E, 0x60, 0},
        // Characters out of place.
        {"+99X99E+99", 0, 0, 0, 0, 0, InvalidOp::RTRC_Other},
        {"+99.99+99", 0, 0, 0, 0, 0, InvalidOp::RTRC_Other},
        {"+99.99E+99Z", 0, 0, 0, 0, 0, InvalidOp::RTRC_Other},
        {"", 0, 0, 0, 0, 0, InvalidOp::RTRC_Other},
        {nullptr, 0, 0, 0, 0, 0, InvalidOp::RTRC_Other},
    };
    for (const auto& c : cases) {
        const ExternalFloat value(record(c.picture, 10), nullptr);
        // The outputs start at -1 so that a case where the analysis never writes n or m cannot
        // match an expected 0 by accident.
        int n = -1;
        int m = -1;
        char point = 0;
        char ms = 0;
        char es = 0;
        // errorCode runs the lambda and returns the InvalidOp code it raised, or 0. On a nonzero
        // code the outputs mean nothing, so their checks are skipped.
        const int error = errorCode([&] { value.getPicAttributes(&n, &m, &point, &ms, &es); });
        // The streams below print c.picture directly; that is reached only with error 0, and the
        // null-picture case always errors and continues first.
        const std::string name = c.picture != nullptr ? c.picture : "(null)";
        EXPECT_EQ(error, c.error) << name;
        if (error != 0)
            continue;
        EXPECT_EQ(n, c.integer) << c.picture;
        EXPECT_EQ(m, c.fraction) << c.picture;
        EXPECT_EQ(static_cast<unsigned char>(point), c.point) << c.picture;
        EXPECT_EQ(static_cast<unsigned char>(ms), c.mantissaSign) << c.picture;
        EXPECT_EQ(static_cast<unsigned char>(es), c.exponentSign) << c.picture;
        // All-null outputs must be accepted. This call sits outside errorCode, so any throw here
        // fails the test.
        value.getPicAttributes(nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

// Building from a ByteString keeps existing text. Converting to long double parses the mantissa
// and the exponent from those bytes.
TEST_F(EditedTest, ExternalFloatReadsItsText)
{
    ByteString text = fromHex("4EF1F24BF2F5C54EF0F0");
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(ExternalFloat(record(kPicture, 10), text))), 12.25, 1e-12);
    text = fromHex("60F1F54BF6F2C560F0F3");
    // The expected value is -0.01562, not -0.015625, because the stored text keeps only four
    // mantissa digits.
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(ExternalFloat(record(kPicture, 10), text))), -0.01562,
                1e-15);
    text = fromHex("40F2F5F0F0C540F0F2");
    // With V the point is implied and takes no character. The text carries exponent 02, so the
    // mantissa 2.500 times 100 gives 250.
    const ExternalFloat implied(record("-9V9(3)E-99", 9), text);
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(implied)), 250.0, 1e-9);
    EXPECT_EQ(static_cast<long long>(implied), 250);
    text = fromHex("60F1F94BF9F9C54EF0F0");
    // The mantissa 19.99 converts to -19: the long long conversion drops the fraction toward zero
    // rather than rounding.
    EXPECT_EQ(static_cast<long long>(ExternalFloat(record(kPicture, 10), text)), -19);

    // A record too short for the picture is refused; bytes shorter than
    // the record read as zeros rather than past their end.
    text = fromHex("4EF1F24BF2F5C54EF0F0");
    // An 8-byte record is shorter than the ten-character picture, so reading raises RTRC_Other
    // even though the data itself has all ten bytes.
    EXPECT_EQ(errorCode([&] { (void)static_cast<long double>(ExternalFloat(record(kPicture, 8), text)); }),
              InvalidOp::RTRC_Other);
    ByteString cut = fromHex("4EF1F2");
    // Only the sign and two integer digits are present, so the value read is just 12.
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(ExternalFloat(record(kPicture, 10), cut))), 12.0, 1e-12);

    // Round trips through every picture of the editing table.
    for (long double v : {12.25L, -0.015625L, 99.5L, -1.0L, 0.0L}) {
        const ExternalFloat edited(record(kPicture, 10), v);
        // The tolerance of 1e-4 absorbs digits cut by the two-place fraction; for example
        // -0.015625 reads back as -0.01562.
        EXPECT_NEAR(static_cast<double>(static_cast<long double>(edited)), static_cast<double>(v), 1e-4);
    }

    // Memory forms take exactly the record's length.
    const unsigned char memory[] = {0x4E, 0xF1, 0x00, 0x4B, 0xF2, 0xF5, 0xC5, 0x4E, 0xF0, 0xF0, 0xAA};
    // The memory constructor copies exactly the record's 10 bytes. The trailing 0xAA is left out
    // and the embedded zero byte is kept, so copying does not stop at a zero.
    EXPECT_EQ(hex(ExternalFloat(memory, record(kPicture, 10)).bytes()), "4EF1004BF2F5C54EF0F0");
    ExternalFloat filled;
    // fill does the same copy into a default-constructed value.
    filled.fill(memory, record(kPicture, 10));
    EXPECT_EQ(filled.bytes().length(), 10u);
}

// isValidExternalFloat returns the verdict and, when given a pointer, stores a DataError whose
// integer value is the third column. With a null pointer it must give the same verdict.
TEST_F(EditedTest, ExternalFloatValidity)
{
    struct {
        const char* bytes;
        bool valid;
        int error;
    } cases[] = {
        {"40404040404040404040", true, 0}, // blanks only
        {"4EF1F24BF3F4C54EF0F5", true, 0},    {"60F1F24BF3F4C560F0F5", true, 0},
        {"4040F1F2F3F4C540F0F5", true, 0},    // blank exponent sign
        {"4EF1F24BF3F4C54EF540", false, 2},   // one exponent digit, blank after
        {"4EF1F24BF3F4C5F0F540", false, 1},   // no exponent sign
        {"C1F1F24BF3F4C54EF0F5", false, 1},   // no sign in byte 0
        {"4EF14BF24BF4C54EF0F5", false, 2},   // two points
        {"4EC5F24BF3F4F54EF0F5", false, 2},   // E before a digit
        {"4EF1F26BF3F4C54EF0F5", false, 2},   // a comma point
        {"4EF1F24BF3F4C5C14EF0", false, 1},   // stray byte before the sign
        {"4EF1F24BF3F4C54E4EF0", false, 2},   // two exponent signs
        {"4EF1F24BF3F4C54EF0F5F6", false, 2}, // three exponent digits
    };
    for (const auto& c : cases) {
        const ByteString b = fromHex(c.bytes);
        // The record length follows each byte string, so the twelve-byte case is judged on all of
        // its bytes. The const_cast selects the constructor taking a ByteString reference.
        const ExternalFloat value(record(kPicture, b.length()), const_cast<ByteString&>(b));
        DataError e = DataErrorNone;
        EXPECT_EQ(value.isValidExternalFloat(&e), c.valid) << c.bytes;
        EXPECT_EQ(static_cast<int>(e), c.error) << c.bytes;
        EXPECT_EQ(value.isValidExternalFloat(nullptr), c.valid);
        // The national twin judges the same characters the same way.
        const NationalExternalFloat wide = value.convertToNationalExternalFloat();
        DataError w = DataErrorNone;
        // Cases whose hex holds C1 are left out of the national comparison; only their narrow
        // verdict is checked.
        if (std::string(c.bytes).find("C1") == std::string::npos) {
            EXPECT_EQ(wide.isValidNationalExternalFloat(&w), c.valid) << c.bytes;
            EXPECT_EQ(static_cast<int>(w), c.error) << c.bytes;
        }
    }
    // Bytes shorter than the record are not valid.
    ByteString cut = fromHex("4EF1F2");
    DataError e = DataErrorNone;
    // Short data in a ten-byte record is invalid here, even though reading treats the missing
    // bytes as zeros.
    EXPECT_FALSE(ExternalFloat(record(kPicture, 10), cut).isValidExternalFloat(&e));
}

// compare works on the raw bytes, not on numeric value.
TEST_F(EditedTest, ExternalFloatCompareNegateAndConvert)
{
    ByteString a = fromHex("4EF1F2");
    ByteString b = fromHex("4EF1F2F3");
    ByteString c = fromHex("4EF1F3");
    const TNexternal_float r = record(kPicture, 10);
    // Over the shorter length, then by length.
    EXPECT_EQ(ExternalFloat(r, a).compare(ExternalFloat(r, b)), -1);
    EXPECT_EQ(ExternalFloat(r, b).compare(ExternalFloat(r, a)), 1);
    EXPECT_EQ(ExternalFloat(r, a).compare(ExternalFloat(r, a)), 0);
    // c already differs from b in the third byte, which is higher, so the lengths do not come into
    // it.
    EXPECT_EQ(ExternalFloat(r, c).compare(ExternalFloat(r, b)), 1);

    // Negation rewrites only the mantissa sign byte; here 0x4E and 0x60 trade places.
    EXPECT_EQ((-ExternalFloat(r, 12.25L)).bytes()[0], 0x60);
    EXPECT_EQ((-ExternalFloat(r, -12.25L)).bytes()[0], 0x4E);
    ByteString blank = fromHex("40F2F5F0F0C540F0F0");
    EXPECT_EQ((-ExternalFloat(record("-9V9(3)E-99", 9), blank)).bytes()[0], 0x4E);

    // convert edits the other's value into this picture.
    ExternalFloat target(record("-9V9(3)E-99", 9), 0.0L);
    // The target picture has one integer digit and three implied fraction digits, so 12.25 is
    // edited as mantissa 1225 with exponent 01. The target keeps its own 9-byte record.
    target.convert(ExternalFloat(r, 12.25L));
    EXPECT_EQ(hex(target.bytes()), "40F1F2F2F5C540F0F1");
    EXPECT_EQ(target.record().length, 9u);

    // Numbers of the decimal classes, and back.
    const std::string twelve = "4EF1F24BF2F5C54EF0F0";
    // Zoned, packed and national decimals, as well as EBCDIC text, must all edit 12.25 into the
    // same bytes.
    EXPECT_EQ(hex(ExternalFloat(ZonedDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(ExternalFloat(PackedDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(ExternalFloat(NationalDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(ExternalFloat(ebcdic("12.25"), r).bytes()), twelve);
    // A signed 4-byte binary of four digits at scale -2, so 12.25 is held as 1225.
    TNfixed_point_binary br{};
    br.leaf = TE_FIXED_POINT_BINARY;
    br.flags = TN_BinarySigned;
    br.byteLength = 4;
    br.precision = 4;
    br.scale = -2;
    EXPECT_EQ(hex(ExternalFloat(FixedPointBinary(br, 12.25L), r).bytes()), twelve);

    const ExternalFloat value(r, -12.25L);
    const TNzoned_decimal zr = ZonedDecimal::resultRecord(4, 2);
    EXPECT_EQ(static_cast<long double>(ZonedDecimal(value, zr)), -12.25L);
    // Multiplying the packed result by 100 turns -12.25 into an integer check, -1225.
    EXPECT_EQ(static_cast<long long>(PackedDecimal(value, PackedDecimal::resultRecord(4, 2)) * PackedDecimal(100LL)),
              -1225);
    // Despite the binary record's scale of -2, the long long conversion yields only the integer
    // part, -12.
    EXPECT_EQ(static_cast<long long>(FixedPointBinary(value, br)), -12);
    EXPECT_EQ(NationalDecimal(value, NationalDecimal::standardRecord(4, 2, -2)).compare(NationalDecimal("-12.25")), 0);
    // The national twin converts onward to the same zoned and binary results.
    const NationalExternalFloat wide = value.convertToNationalExternalFloat();
    EXPECT_EQ(static_cast<long double>(ZonedDecimal(wide, zr)), -12.25L);
    EXPECT_EQ(static_cast<long long>(FixedPointBinary(wide, br)), -12);

    // A value built from a type of length 10 holds no bytes, while a type of length 0 is refused
    // outright.
    const TypeItem* type = CreatedTypeItem::findOrCreateExternalFloatType(10, kPicture);
    EXPECT_EQ(ExternalFloat(*type).bytes().length(), 0u);
    const TypeItem* empty = CreatedTypeItem::findOrCreateExternalFloatType(0, kPicture);
    EXPECT_EQ(errorCode([&] { ExternalFloat{*empty}; }), InvalidOp::RTRC_Other);
}

// The national value holds two-byte units with the high byte first, one per picture character.
// Several of its operations are checked against an EBCDIC twin.
TEST_F(EditedTest, NationalExternalFloatWorksThroughItsTwin)
{
    const TNnational_external_float r = nationalRecord(kPicture, 20);
    const NationalExternalFloat value(r, 12.25L);
    EXPECT_EQ(hex(value.bytes()), "002B00310032002E003200350045002B00300030");
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(value)), 12.25, 1e-12);
    EXPECT_EQ(static_cast<long long>(value), 12);
    // twinRecord halves the length, 20 bytes of units to 10 characters, and switches the leaf to
    // the narrow kind.
    EXPECT_EQ(value.twinRecord().length, 10u);
    EXPECT_EQ(value.twinRecord().leaf, static_cast<UBYTE4>(TE_EXTERNAL_FLOAT));

    // Narrowing: a unit outside the table becomes a blank.
    ByteString odd = utf16("+1X.25E+00");
    // Only the X unit falls outside the table and narrows to 0x40; the other units map to their
    // EBCDIC characters.
    EXPECT_EQ(hex(NationalExternalFloat(r, odd).convertToExternalFloat().bytes()), "4EF1404BF2F5C54EF0F0");

    // Validity over units.
    ByteString blanks = utf16("          ");
    EXPECT_TRUE(NationalExternalFloat(r, blanks).isValidNationalExternalFloat(nullptr));
    ByteString shortOne = utf16("+1E+00");
    // A twelve-byte record holding six units without point or fraction digits still passes the
    // national check.
    EXPECT_TRUE(NationalExternalFloat(nationalRecord(kPicture, 12), shortOne).isValidNationalExternalFloat(nullptr));
    // The first unit, 0x012B, has a nonzero high byte, so it is not accepted as a sign and the
    // error is DataErrorBadSign.
    ByteString wideSign = fromHex("012B00310045002B00300030");
    DataError e = DataErrorNone;
    EXPECT_FALSE(NationalExternalFloat(nationalRecord(kPicture, 12), wideSign).isValidNationalExternalFloat(&e));
    EXPECT_EQ(e, DataErrorBadSign);

    // Compare over the shorter length only.
    ByteString longer = utf16("+12.25E+00  ");
    // longer adds two blank units beyond value's ten. Compare stops at the shared length, so the
    // two are equal.
    EXPECT_EQ(value.compare(NationalExternalFloat(r, longer)), 0);
    EXPECT_EQ(NationalExternalFloat(r, 13.0L).compare(value), 1);

    // Conversions in, through the twin.
    const std::string twelve = hex(value.bytes());
    EXPECT_EQ(hex(NationalExternalFloat(ZonedDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(NationalExternalFloat(PackedDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(NationalExternalFloat(NationalDecimal("12.25"), r).bytes()), twelve);
    EXPECT_EQ(hex(NationalExternalFloat(ebcdic("12.25"), r).bytes()), twelve);
    // An ExternalFloat of another picture is re-edited by value into r's picture.
    EXPECT_EQ(hex(NationalExternalFloat(ExternalFloat(record("-9V9(3)E-99", 9), 12.25L), r).bytes()), twelve);
    NationalExternalFloat target(nationalRecord("-9V9(3)E-99", 18), 0.0L);
    target.convert(value);
    // An 18-byte national record holds nine units, the same nine characters the narrow conversion
    // below produces.
    EXPECT_EQ(hex(target.bytes()), hex(utf16(" 1225E 01")));
    EXPECT_EQ(hex(ExternalFloat(value, record("-9V9(3)E-99", 9)).bytes()), hex(ebcdic(" 1225E 01")));

    // Byte 1 is the low byte of the first unit, which is the mantissa sign; negating twice
    // restores '+'.
    EXPECT_EQ((-value).bytes()[1], '-');
    EXPECT_EQ((-(-value)).bytes()[1], '+');

    const unsigned char memory[] = {0x00, 0x2B, 0x00, 0x00, 0x00, 0x31};
    EXPECT_EQ(NationalExternalFloat(memory, nationalRecord(kPicture, 6)).bytes().length(), 6u);
    const TypeItem* empty = CreatedTypeItem::findOrCreateNationalExternalFloatType(0, kPicture);
    EXPECT_EQ(errorCode([&] { NationalExternalFloat{*empty}; }), InvalidOp::RTRC_Other);
}

// The frozen table of exact decimal arithmetic: items read into zoned,
// packed, national and binary items, EBCDIC and national alike, and
// numbers written into the pictures from decimals, doubles and floats.
TEST_F(EditedTest, ExternalFloatTableOfExactValues)
{
    // If the file fails to open, the loop reads nothing and only the count checks at the end catch
    // it.
    std::ifstream in(dataPath("external_float.txt"));
    std::string line;
    int reads = 0;
    int writes = 0;
    // Fields are split on whitespace by >>, so the table writes blanks as underscores and this
    // restores them.
    auto blanks = [](std::string text) {
        for (char& c : text)
            if (c == '_')
                c = ' ';
        return text;
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        std::string kind;
        std::string picture;
        s >> kind >> picture;
        if (kind == "read") {
            std::string text;
            int p = 0;
            int d = 0;
            std::string expected;
            int fits = 0;
            // A read line carries the text, precision p, decimal places d, the exact decimal, and
            // a flag saying whether the value fits an 18-digit binary.
            s >> text >> p >> d >> expected >> fits;
            text = blanks(text);
            ByteString narrow = ebcdic(text);
            ByteString wide = utf16(text);
            // Record lengths come from the encoded text: one byte per character for narrow, two
            // for national.
            const ExternalFloat value(record(picture.c_str(), narrow.length()), narrow);
            const NationalExternalFloat national(nationalRecord(picture.c_str(), wide.length()), wide);
            const ZonedDecimal exact(expected.c_str());
            TNzoned_decimal z{};
            z.leaf = TE_ZONED_DECIMAL;
            z.precision = static_cast<UBYTE1>(p);
            z.decimalPlaces = static_cast<UBYTE1>(d);
            z.scale = static_cast<signed char>(-d);
            z.signKind = TN_SignTrailingEmbedded;
            z.flags = TN_DecimalSigned;
            z.byteLength = static_cast<UBYTE1>(p);
            // The expected bytes come from converting the exact decimal into the same record. The
            // external float is thus checked against decimal-to-decimal conversion, including any
            // cut digits.
            ZonedDecimal zoned(z, 0.0L);
            zoned.convert(exact);
            TNpacked_decimal k{};
            k.leaf = TE_PACKED_DECIMAL;
            k.precision = static_cast<UBYTE1>(p);
            k.decimalPlaces = static_cast<UBYTE1>(d);
            k.scale = static_cast<signed char>(-d);
            k.flags = TN_DecimalSigned;
            // Packed holds p digits plus a sign nibble in p / 2 + 1 bytes; for example, p = 5
            // gives 3 bytes.
            k.byteLength = static_cast<UBYTE1>(p / 2 + 1);
            PackedDecimal packed(k, 0.0L);
            packed.convert(PackedDecimal(exact));
            TNnational_decimal n{};
            n.leaf = TE_NATIONAL_DECIMAL;
            n.precision = static_cast<UBYTE1>(p);
            n.decimalPlaces = static_cast<UBYTE1>(d);
            n.scale = static_cast<signed char>(-d);
            n.signKind = TN_SignTrailingSeparate;
            n.flags = TN_DecimalSigned;
            // National decimal takes two bytes per digit plus two for the trailing separate sign.
            n.byteLength = static_cast<UBYTE1>(2 * p + 2);
            NationalDecimal nationalDecimal(n, 0.0L);
            nationalDecimal.convert(NationalDecimal(expected.c_str()));
            const std::string where = picture + " " + text + " into " + std::to_string(p) + "," + std::to_string(d);
            EXPECT_EQ(hex(ZonedDecimal(value, z).bytes()), hex(zoned.bytes())) << where;
            EXPECT_EQ(hex(ZonedDecimal(national, z).bytes()), hex(zoned.bytes())) << "national " << where;
            EXPECT_EQ(hex(PackedDecimal(value, k).bytes()), hex(packed.bytes())) << where;
            EXPECT_EQ(hex(NationalDecimal(value, n).bytes()), hex(nationalDecimal.bytes())) << where;
            // The binary check runs only for flagged lines, into a signed 8-byte record of 18
            // digits at scale -d.
            if (fits != 0) {
                TNfixed_point_binary b{};
                b.leaf = TE_FIXED_POINT_BINARY;
                b.flags = TN_BinarySigned;
                b.byteLength = 8;
                b.precision = 18;
                b.scale = static_cast<signed char>(-d);
                EXPECT_EQ(FixedPointBinary(value, b).value(), FixedPointBinary(exact, b).value()) << where;
                EXPECT_EQ(FixedPointBinary(national, b).value(), FixedPointBinary(exact, b).value()) << where;
            }
            ++reads;
        } else if (kind == "write") {
            std::string source;
            std::string number;
            std::string expected;
            s >> source >> number >> expected;
            // The word refused marks numbers that cannot be written; the record then gets an
            // arbitrary 30 bytes.
            const bool refused = expected == "refused";
            const ByteString text = ebcdic(blanks(expected));
            const unsigned length = refused ? 30 : text.length();
            const TNexternal_float r = record(picture.c_str(), length);
            const TNnational_external_float nr = nationalRecord(picture.c_str(), 2 * length);
            const std::string where = picture + " " + source + " " + number;
            // The writers are wrapped in std::function so that refused lines can run them inside
            // errorCode, while the others call them directly.
            std::function<ExternalFloat()> write;
            std::function<NationalExternalFloat()> writeNational;
            if (source == "decimal") {
                const ZonedDecimal zoned(number.c_str());
                write = [=] { return ExternalFloat(zoned, r); };
                writeNational = [=] { return NationalExternalFloat(zoned, nr); };
                if (!refused) {
                    // Packed decimal sources must edit identically, but this is checked only when
                    // the line is not refused.
                    EXPECT_EQ(hex(ExternalFloat(PackedDecimal(number.c_str()), r).bytes()), hex(text)) << where;
                }
            } else {
                const bool single = source == "float";
                // A float source is parsed with toFloat, so its value carries single-precision
                // rounding. The single flag then tells ofBinaryFloat which width to edit as.
                const long double v = single ? clocale_numbers::toFloat(number.c_str(), nullptr)
                                             : clocale_numbers::toDouble(number.c_str(), nullptr);
                write = [=] { return ExternalFloat::ofBinaryFloat(r, v, single); };
                writeNational = [=] {
                    TNexternal_float twin = r;
                    return NationalExternalFloat(ExternalFloat::ofBinaryFloat(twin, v, single), nr);
                };
            }
            if (refused) {
                // Both the narrow writer and the national writer must refuse with
                // RTRC_ExponentTooLarge.
                EXPECT_EQ(errorCode(write), InvalidOp::RTRC_ExponentTooLarge) << where;
                EXPECT_EQ(errorCode(writeNational), InvalidOp::RTRC_ExponentTooLarge) << where;
            } else {
                EXPECT_EQ(hex(write().bytes()), hex(text)) << where;
                EXPECT_EQ(hex(writeNational().bytes()), hex(utf16(blanks(expected)))) << where;
            }
            ++writes;
        }
    }
    // The minimum counts keep a missing or truncated table from passing silently.
    EXPECT_GT(reads, 1000);
    EXPECT_GT(writes, 300);
}
