#ifndef NORVEXA_MACHINE_STACKITEMFLOAT_H
#define NORVEXA_MACHINE_STACKITEMFLOAT_H

#include <cstdint>
#include <memory>

#include "datatypes/FloatNumber.h"
#include "datatypes/HexFloatFromDecimal.h"
#include "machine/FloatDecimalValue.h"
#include "machine/StackItem.h"

// Plain holders of a debuggee binary or hexadecimal float's stored bytes.
struct debuggeeFloat_t {
    unsigned char bytes[4];
};
struct debuggeeDouble_t {
    unsigned char bytes[8];
};
struct debuggeeLongDouble_t {
    unsigned char bytes[16];
};

// A binary floating-point value of 4, 8 or 16 bytes, IEEE or hexadecimal
// as the debuggee stores it. The value is held twice: as the stored bytes
// and as a FloatNumber (a host long double with its format word). All
// arithmetic is done on the FloatNumber. A value of 4, 8 or 16 bytes as
// read (loaded, or made from stored bytes) and not changed since hands out
// the bytes it was read from; any other value's bytes are rebuilt from the FloatNumber when the
// result buffer is asked for, always in the item's own storage format
// (hexadecimal exactly when isQuvHexFloat), whatever format word the value
// picked up on the way. The format word keeps its role in the arithmetic
// and comparisons of the value.
//
// The built-in type 139 (the second long double) is a 12-byte slot of the
// evaluator's own 80-bit extended value (Extended12), not a 16-byte float.
template <class T>
class StackItemFloat : public StackItem {
public:
    // All zero bytes, made once on first use and never freed.
    static const T& zero();

    // From stored bytes: the index decides the decoding (196-198
    // hexadecimal, 139 the 12-byte slot, else IEEE); the format is not
    // consulted.
    StackItemFloat(EvaluationEnvironment& environment, const T& raw, unsigned int builtinIndex,
                   FloatNumber::Format format);
    // From a number: hexadecimal exactly when its format word is; the stored
    // bytes are encoded from it (left zero when the storage format cannot
    // hold the value; the result buffer then refuses it). An unusable number
    // is refused with RTRC_IncompatTypes.
    StackItemFloat(EvaluationEnvironment& environment, const FloatNumber& number, unsigned int builtinIndex);
    // A zero of the given type, decoded as the index decides (as above):
    // the factory's new item, typed from the start.
    StackItemFloat(EvaluationEnvironment& environment, const TypeItem& type, unsigned int builtinIndex);
    StackItemFloat(const StackItemFloat& other);
    ~StackItemFloat() override;

    StackItemFloat* nonconst() const { return const_cast<StackItemFloat*>(this); }
    const FloatNumber& value() const { return value_; }

    // The decimal numeral a literal's value was read from (null for any
    // other value): a hexadecimal item takes the value rounded from its
    // digits, not from the binary value read. Conversions between floating
    // items and negation keep it; every other operation drops it. Outside
    // COBOL the numeral also keeps the narrowest width (4, 8 or 16 bytes)
    // of the C types it was converted through: a constant is a value of its
    // own type (0.1 a double, 0.1f a float), rounded from its digits to
    // that width, which a conversion then rounds or widens.
    void keepNumeral(const HexFloatFromDecimal::Numeral& numeral, unsigned width = 16);
    const HexFloatFromDecimal::Numeral* numeral() const { return numeral_.get(); }
    // The decimal value of a COBOL result made from decimal values alone
    // (see FloatDecimalValue): a decimal receiver or comparison takes it in
    // place of the floating value. Null for any other value.
    const FloatDecimalValue* decimalValue() const { return decimalNow(); }
    // The decimal value as kept, none made now; and whether the long double
    // holds an exact result that makes one when asked (see exactHeld_).
    const FloatDecimalValue* keptDecimalValue() const { return decimal_.get(); }
    bool holdsExactResult() const { return decimal_ == nullptr && exactHeld_; }
    unsigned numeralWidth() const { return numeralWidth_; }

    StackItem* clone() const override;
    std::uint64_t size() const override;
    // Undecodable bytes leave an unusable value (format word 2) and the load
    // completes.
    void load(const DebuggeeLocation& where) override;
    void* resultBuffer() const override;

    void genAdd(const StackItem& right) override;
    void genSubtract(const StackItem& right) override;
    void genMult(const StackItem& right) override;
    void genDivide(const StackItem& right) override;
    // powl for a base of at least zero, pow in double for a negative one;
    // the result's format word is IEEE.
    void genPow(const StackItem& right, unsigned int n) override;
    // base ** exponent of two decimal items into this item, which holds
    // base's value: the power of the exact decimals rounded once (see
    // decimalPower); a zero operand or a negative base to a fraction as
    // genPow answers it.
    void genPowOfDecimals(const StackItem& base, const StackItem& exponent);
    void genNegate() override;
    void genConvert(const StackItem& source) override;
    // Rounds a hexadecimal item to the precision of a size-byte (4, 8 or 16)
    // hexadecimal float; RTRC_IncompatTypes otherwise.
    void genTruncateFP(unsigned int size) override;
    // In COBOL, a side not loaded from a variable is compared at the
    // precision of an 8-byte hexadecimal float when the other side is
    // hexadecimal (the same rule for all six relations).
    int genEQ(const StackItem& right) override;
    int genNE(const StackItem& right) override;
    int genLT(const StackItem& right) override;
    int genLE(const StackItem& right) override;
    int genGT(const StackItem& right) override;
    int genGE(const StackItem& right) override;
    int isZero() const override;
    std::uint64_t asUnsigned() const override;
    std::int64_t asSigned() const override;
    bool isQuvHexFloat() const override;
    unsigned floatingPrecision() const override { return sizeof(T); }
    FloatNumber asLongDouble() const override;
    FloatNumber realPart() const override;
    FloatNumber imaginaryPart() const override;
    DecimalFloat asDecimalFloat() const override;
    PackedDecimal asPackedDecimal(const TNpacked_decimal& record) const override;
    ZonedDecimal asZonedDecimal(const TNzoned_decimal& record) const override;
    NationalDecimal asNationalDecimal(const TNnational_decimal& record) const override;
    FixedPointBinary asFixedPointBinary(const TNfixed_point_binary& record) const override;
    // The leading bytes of the 16-byte hexadecimal encoding; a longer string
    // is filled with EBCDIC blanks (0x40).
    ByteString asCharstring(const TNcharstring& record) const override;
    ExternalFloat asExternalFloat(const TNexternal_float& record) const override;
    NumericEdited asNumericEdited(const TNnumeric_edited& record) const override;
    NationalNumericEdited asNationalNumericEdited(const TNnational_numeric_edited& record) const override;
    NationalExternalFloat asNationalExternalFloat(const TNnational_external_float& record) const override;
    // The leading size() bytes of the 16-byte hexadecimal encoding.
    ByteString asAlphaNumericGroup(const TNclass& record) const override;

private:
    bool isExtended12() const { return extended12_; }
    // Outside COBOL a float or double item holds only values of its format,
    // as a C compiler's float and double do (binary or hexadecimal alike):
    // conversions and arithmetic round to it.
    bool computesInFormat() const;
    void roundToFormat();
    // A hexadecimal value the format cannot hold: a magnitude beyond its
    // largest is refused with RTRC_HexFloatOverflow (an evaluation that
    // makes one fails there, and no store writes it), one below its smallest
    // becomes zero, as the hardware's masked underflow gives.
    void holdInHexRange();
    // Refuses a value beyond the range of this hexadecimal item, its text
    // naming the value and the item's type.
    [[noreturn]] void refuseHexOverflow(long double value, const char* function, unsigned line) const;
    // A COBOL zero computed by arithmetic, or converted from a value that
    // is no floating-point one, is a positive zero (-5 * 0, a packed -0), as
    // a COBOL program stores it; a floating-point value moved keeps its sign.
    void positiveCobolZero();
    // A decimal source moved into a 4- or 8-byte hexadecimal item, or a
    // decimal literal into a 16-byte one: its digits rounded straight to the
    // format (a magnitude beyond it is RTRC_HexFloatOverflow, one below it
    // zero), the bytes kept as the item's image. False when the source is no
    // decimal number or its value is zero, for the conversion through the
    // value to take.
    bool exactFromDecimal(const StackItem& source);
    // A power as this item's value, rounded to its format.
    void takePower(long double power);
    // The result of left operation right, computed at long double precision
    // into value_, rounded once to the item's format.
    template <class Operation>
    void inFormat(const FloatNumber& left, const FloatNumber& right, Operation operation);
    // The 16-byte hexadecimal encoding of the value.
    void hexEncoding(unsigned char (&bytes)[16]) const;
    // The value as read: raw_ holds its stored bytes.
    void keepStoredImage();
    // Whether the value is still the one read, so that raw_ is its image.
    bool holdsStoredImage() const;
    void valueBits(unsigned char (&bits)[10]) const;
    // The relation of this value and the right operand's after the COBOL
    // rounding step.
    template <class Relation>
    int compare(const StackItem& right, Relation relation) const;

    mutable T raw_;
    FloatNumber value_;
    // The value when it was read: its format word and bits.
    FloatNumber::Format storedFormat_ = FloatNumber::Invalid;
    unsigned char storedBits_[10] = {};
    bool hexFormat_ = false;
    bool extended12_ = false;
    // raw_ was read, not encoded, and value_ was decoded from it.
    bool storedImage_ = false;
    std::unique_ptr<const HexFloatFromDecimal::Numeral> numeral_;
    // decimal_ is made when first asked for where exactHeld_ says the long
    // double holds the exact result of an operation on values it held
    // exactly (a COMP-2 value times 2): such a result is computed without it.
    mutable FloatDecimalValue::Held decimal_;
    bool exactHeld_ = false;
    const FloatDecimalValue* decimalNow() const
    {
        if (decimal_ == nullptr && exactHeld_)
            decimal_ = FloatDecimalValue::ofHeld(static_cast<long double>(value_));
        return decimal_.get();
    }
    // Whether decimal values are kept: in COBOL alone.
    bool keepsDecimal() const;
    // The decimal value of this value operation right (see
    // FloatDecimalValue::combine); none outside COBOL.
    // exact: set where the result needs no decimal value made now (see
    // exactHeld_).
    FloatDecimalValue::Held decimalOperation(const StackItem& right, FloatDecimalValue::Operation operation,
                                             bool& exact) const;
    // The decimal value cut as a MOVE cuts, for a decimal receiver.
    PackedDecimal decimalOperand() const { return decimalNow()->packed(); }
    unsigned numeralWidth_ = 16;
};

extern template class StackItemFloat<debuggeeFloat_t>;
extern template class StackItemFloat<debuggeeDouble_t>;
extern template class StackItemFloat<debuggeeLongDouble_t>;

// The leaves fix the built-in index: IEEE 136, 137, 138; hexadecimal 196,
// 197, 198.
class StackItemF : public StackItemFloat<debuggeeFloat_t> {
public:
    StackItemF(EvaluationEnvironment& environment, const debuggeeFloat_t& raw, FloatNumber::Format format);
    StackItemF(EvaluationEnvironment& environment, const FloatNumber& number);
    // A zero of the given type, IEEE or hexadecimal.
    StackItemF(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format);
    StackItemF(const StackItemF& other);
    ~StackItemF() override;
    // A copy of the same class, so that a copy reads as the original does.
    StackItem* clone() const override;
};

class StackItemD : public StackItemFloat<debuggeeDouble_t> {
public:
    StackItemD(EvaluationEnvironment& environment, const debuggeeDouble_t& raw, FloatNumber::Format format);
    StackItemD(EvaluationEnvironment& environment, const FloatNumber& number);
    // A zero of the given type, IEEE or hexadecimal.
    StackItemD(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format);
    StackItemD(const StackItemD& other);
    ~StackItemD() override;
    // A copy of the same class, so that a copy reads as the original does.
    StackItem* clone() const override;
};

class StackItemLD : public StackItemFloat<debuggeeLongDouble_t> {
public:
    StackItemLD(EvaluationEnvironment& environment, const debuggeeLongDouble_t& raw, FloatNumber::Format format);
    // The index passed through: the factory's way to index 139.
    StackItemLD(EvaluationEnvironment& environment, const debuggeeLongDouble_t& raw, unsigned int builtinIndex,
                FloatNumber::Format format);
    StackItemLD(EvaluationEnvironment& environment, const FloatNumber& number);
    // A zero of the given type, IEEE or hexadecimal.
    StackItemLD(EvaluationEnvironment& environment, const TypeItem& type, FloatNumber::Format format);
    StackItemLD(const StackItemLD& other);
    ~StackItemLD() override;
    // A copy of the same class, so that a copy reads as the original does.
    StackItem* clone() const override;
};

#endif
