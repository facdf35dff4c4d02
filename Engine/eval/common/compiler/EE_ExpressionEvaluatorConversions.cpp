/*
 * Implements the evaluator's type conversions: the C and Fortran promotions and usual arithmetic
 * conversions, and the operand conversions needed before a COBOL-style comparison. Every
 * conversion is expressed by wrapping an operand in a parenthesized cast node made by the debugger
 * services. arithmeticConversion asks usualArithmeticTarget, and in turn integerOfWidth, which
 * type an operand must take to meet the other side; a null answer leaves the operand as it is.
 * relationalConversion instead rewrites both operand slots in place through analyzed casts and
 * returns 1 when the pair may be compared or 0 when it may not. Most range tests depend on the
 * order of the EE_TypeDescriptor kind enumerators.
 */
#include "compiler/EE_ExpressionEvaluator.h"

#include <initializer_list>

#include "compiler/EE_OstrelFigConstant.h"
#include "compiler/EE_OstrelTypeDescriptor.h"
#include "compiler/EvaluatorSupport.h"
#include "frontend/EE_CastExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_LiteralExpression.h"
#include "types/TypeItem.h"

namespace {

using TD = EE_TypeDescriptor;

// Inclusive range test over kind values, so each use depends on the enumerators between low and
// high being declared in that order; in(k, k, k) is true.
bool in(unsigned kind, unsigned low, unsigned high)
{
    return kind >= low && kind <= high;
}

using evaluator::isPointerKind;

// The real kind of a complex kind; any other kind as it is.
unsigned realKind(unsigned kind)
{
    // Subtracts the fixed distance from the complex block back to the real block, which assumes
    // the complex kinds are declared in the same order as the real ones, starting at Float:
    // ComplexFloat gives Float, and ComplexFloat + 1 gives Float + 1.
    if (in(kind, TD::ComplexFloat, TD::HexComplexLongDouble))
        return kind - (TD::ComplexFloat - TD::Float);
    return kind;
}

// A negative scale counts as having fraction digits; a zero or positive scale does not.
bool hasFraction(const TD& type)
{
    return type.scale < 0;
}

} // namespace

// A function type stands for the type it yields, held in next. A function type without next is an
// internal failure, and every other type is returned unchanged.
const EE_TypeDescriptor& EE_ExpressionEvaluator::valueType(const EE_TypeDescriptor& type)
{
    if (type.kind == TD::Function) {
        if (type.next == nullptr)
            throw EE_Exception(EE_Exception::InternalFailure);
        return *type.next;
    }
    return type;
}

// Non-binary types report their own digit count. A binary item is widened to the decimal length of
// the largest value of its size class: 4 or fewer digits give 5, 5 to 9 give 10, and more give 19
// signed or 20 unsigned. For example, a 7-digit binary counts as 10 digits.
unsigned EE_ExpressionEvaluator::decimalDigits(const EE_TypeDescriptor& type)
{
    if (type.kind != TD::FixedPointBinary)
        return type.digits;
    if (type.digits <= 4)
        return 5;
    if (type.digits <= 9)
        return 10;
    return type.isSigned != 0 ? 19 : 20;
}

// Reads the size from the TypeItem behind the descriptor; a descriptor with no TypeItem is an
// internal failure.
unsigned long long EE_ExpressionEvaluator::byteSize(const EE_TypeDescriptor& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    if (item == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return item->typeSize();
}

// The cast node is returned unanalyzed. convertedTo analyzes it, while integralPromotion marks it
// analyzed directly. A null type, or a failure of the services to build the node, throws an
// internal failure.
EE_Expression& EE_ExpressionEvaluator::implicitCast(EE_TypeDescriptor* type, EE_Expression& operand)
{
    if (type == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    EE_CastExpression* cast = services.createCastExpression(EE_CastExpression::Parenthesized, type, &operand);
    if (cast == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    return *cast;
}

// Analyzing with LoadValue gives back a typed, analyzed node that can take the cast's place in an
// expression tree.
EE_Expression& EE_ExpressionEvaluator::convertedTo(EE_TypeDescriptor* type, EE_Expression& operand)
{
    return analyze(implicitCast(type, operand), LoadValue);
}

// In C-like languages an array becomes a pointer to its element type. COBOL and Fortran operands,
// untyped operands, non-arrays and arrays without an element type are returned unchanged.
EE_Expression& EE_ExpressionEvaluator::decayedArray(EE_Expression& operand)
{
    const EE_TypeDescriptor* type = operand.typeDescriptor;
    if (cobol() || fortran() || type == nullptr || type->kind != TD::Array || type->next == nullptr)
        return operand;
    return convertedTo(services.findOrCreatePointerTypeDescriptor(*type->next, 0), operand);
}

// Returns the type an integral operand is promoted to, or null when it keeps its own type. The
// first switch gives bit fields of any integer kind their width-based promotion before the
// kind-based rules in the second switch.
EE_TypeDescriptor* EE_ExpressionEvaluator::typeToPromoteTo(const EE_TypeDescriptor& type)
{
    switch (type.kind) {
    case TD::Char:
    case TD::SignedChar:
    case TD::UnsignedChar:
    case TD::Short:
    case TD::UnsignedShort:
    case TD::Int:
    case TD::UnsignedInt:
    case TD::Long:
    case TD::UnsignedLong:
    case TD::LongLong:
    case TD::UnsignedLongLong:
        // A bit field promotes by its width, whatever integer its unit is.
        if (EE_TypeDescriptor* field = services.bitFieldPromotion(type))
            return field;
        break;
    default: break;
    }
    switch (type.kind) {
    case TD::Enumeration:
    case TD::WcharT: {
        // C++ promotes an enumeration by the values of its enumerators.
        if (EE_TypeDescriptor* byValues = services.enumerationPromotion(type))
            return byValues;
        // The underlying integer type, itself promoted when narrower than int.
        EE_TypeDescriptor* underlying = services.underlyingTypeDescriptor(type);
        // A missing underlying type, or one that is itself an enumeration, is returned as it is,
        // so null can reach the caller here.
        if (underlying == nullptr || underlying->kind == TD::Enumeration)
            return underlying;
        if (underlying->kind == TD::WcharT) {
            // A wide character that stands for itself: an unsigned integer of its
            // size, so narrower than int it becomes int.
            long long size = 0;
            // For example, with a 4-byte int, a 2-byte wide character becomes int, a 4-byte one
            // becomes unsigned int, and an 8-byte one becomes unsigned long long.
            if (!services.sizeOf(*underlying, size))
                throw EE_Exception(EE_Exception::InternalFailure);
            if (size < static_cast<long long>(services.sizeOfInt()))
                return services.signedIntTypeDescriptor();
            if (size == static_cast<long long>(services.sizeOfInt()))
                return services.unsignedIntTypeDescriptor();
            return services.unsignedLongLongIntTypeDescriptor();
        }
        // The recursion turns an underlying char or short into int. An underlying int or wider
        // type gets null back and is handled below.
        EE_TypeDescriptor* promoted = typeToPromoteTo(*underlying);
        if (promoted != nullptr)
            return promoted;
        // The model names a 4-byte int a long; as wide as int it is an int.
        long long size = 0;
        // Applies only where long and int differ in size, for example an 8-byte long beside a
        // 4-byte int: a 4-byte underlying long then becomes int, and a 4-byte unsigned long
        // becomes unsigned int.
        if ((underlying->kind == TD::Long || underlying->kind == TD::UnsignedLong) &&
            services.sizeOfLongInt() != services.sizeOfInt() && services.sizeOf(*underlying, size) &&
            size == static_cast<long long>(services.sizeOfInt()))
            return underlying->kind == TD::Long ? services.signedIntTypeDescriptor()
                                                : services.unsignedIntTypeDescriptor();
        return underlying;
    }
    case TD::Bool:
    // Fortran widens a logical to the 32-bit logical type; other languages widen it to int.
    case TD::Logical16: return fortran() ? services.bool32TypeDescriptor() : services.signedIntTypeDescriptor();
    case TD::Char:
    case TD::SignedChar:
    case TD::UnsignedChar:
    case TD::Short:
    case TD::UnsignedShort: return services.signedIntTypeDescriptor();
    // int and wider integers, floating kinds, decimal kinds and all other kinds get null and keep
    // their type.
    default: return nullptr;
    }
}

EE_Expression& EE_ExpressionEvaluator::integralPromotion(EE_Expression& operand)
{
    // The operand must already be analyzed and typed; any other operand is treated as an internal
    // failure rather than a user error.
    if (!operand.analyzed || operand.typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (!services.isArithmetic(*operand.typeDescriptor))
        throw EE_Exception(EE_Exception::UnexpectedType, &operand);
    EE_TypeDescriptor* promoted = typeToPromoteTo(*operand.typeDescriptor);
    if (promoted == nullptr)
        return operand;
    // The cast is marked analyzed instead of being run through analyze, so no further conversion
    // is applied to it.
    EE_Expression& cast = implicitCast(promoted, operand);
    cast.analyzed = 1;
    return cast;
}

EE_Expression& EE_ExpressionEvaluator::pointerConversion(EE_Expression& operand, const EE_TypeDescriptor& type)
{
    // An operand already of the requested type is returned unchanged, with no cast node. Otherwise
    // the cast is returned unanalyzed.
    if (operand.typeDescriptor != nullptr && services.isSameAs(*operand.typeDescriptor, type))
        return operand;
    return implicitCast(const_cast<EE_TypeDescriptor*>(&type), operand);
}

// Decides which type the operand, of type source, takes to meet the other side's type target. Null
// means the operand keeps its type. Complex kinds are compared through their real kinds, and the
// complex flag turns a floating result back into its complex form. For example, target Long with
// source Int gives signed long.
EE_TypeDescriptor* EE_ExpressionEvaluator::usualArithmeticTarget(const EE_TypeDescriptor& target,
                                                                 const EE_TypeDescriptor& source,
                                                                 EE_Expression& operand, bool complex)
{
    const unsigned t = realKind(target.kind);
    const unsigned s = realKind(source.kind);
    // The complex form of a floating result when either side was complex.
    auto aware = [&](EE_TypeDescriptor* real) -> EE_TypeDescriptor* {
        if (!complex)
            return real;
        switch (real->kind) {
        case TD::Float: return services.complexFloatTypeDescriptor();
        case TD::Double: return services.complexDoubleTypeDescriptor();
        case TD::LongDouble: return services.complexLongDoubleTypeDescriptor();
        case TD::HexFloat: return services.complexFloatQuvHexTypeDescriptor();
        case TD::HexDouble: return services.complexDoubleQuvHexTypeDescriptor();
        case TD::HexLongDouble: return services.complexLongDoubleQuvHexTypeDescriptor();
        default: return real;
        }
    };
    auto fixed = [&](TD::Kind kind, unsigned digits, int scale, bool isSigned, EE_DecimalSign sign) {
        return services.findOrCreateFixedPointTypeDescriptor(kind, digits, scale, isSigned, sign);
    };
    // The sizes are asked for only by the int and long cases that need them.
    auto longIsInt = [&] { return services.sizeOfLongInt() == services.sizeOfInt(); };
    auto longWiderThanInt = [&] { return services.sizeOfLongInt() > services.sizeOfInt(); };
    auto unsignedLongFillsLongLong = [&] { return services.sizeOfLongInt() >= 8; };
    // Binary floating, decimal-through-fixed-point-binary and zoned sources are the ones a long
    // long target leaves alone.
    const bool farSources =
        in(s, TD::Float, TD::HexLongDouble) || in(s, TD::Decimal32, TD::FixedPointBinary) || s == TD::ZonedDecimal;
    const unsigned sourceSign = source.decimalSign;
    const unsigned targetSign = target.decimalSign;
    const bool sourceSigned = source.isSigned != 0;
    // Only a long long kind is computed in fewer bits than its size.
    const bool wide = t == TD::LongLong || t == TD::UnsignedLongLong || s == TD::LongLong || s == TD::UnsignedLongLong;
    // A non-zero valueBits marks a bit field. For example, a 40-bit unsigned long long field
    // beside an int wins by width, so the operand is cast to the field's type. When the source
    // itself wins, null is returned so that no cast is made.
    if (wide && (services.valueBits(target) != 0 || services.valueBits(source) != 0)) {
        if (EE_TypeDescriptor* byWidth = integerOfWidth(target, source))
            return byWidth == &source ? nullptr : byWidth;
    }
    switch (t) {
    case TD::AlphanumericString:
        // A pointer source meets an alphanumeric target only when it points to unsigned char; a
        // pointer with any other element type, or with no element type, is rejected. Non-pointer
        // sources keep their type.
        if (isPointerKind(source.kind) && (source.next == nullptr || source.next->kind != TD::UnsignedChar))
            throw EE_Exception(EE_Exception::UnexpectedType, &operand);
        return nullptr;
    case TD::Logical32: return s == TD::Logical32 ? nullptr : services.bool32TypeDescriptor();
    case TD::Logical64: return s == TD::Logical64 ? nullptr : services.bool64TypeDescriptor();
    // An unsigned char target is accepted only in Fortran; anywhere else it is treated as an
    // internal failure.
    case TD::UnsignedChar:
        if (fortran())
            return nullptr;
        throw EE_Exception(EE_Exception::InternalFailure);
    // An int target leaves the operand's type as it is.
    case TD::Int: return nullptr;
    case TD::UnsignedInt:
        // For example, an int source meeting unsigned int becomes unsigned int, and a long as wide
        // as int becomes unsigned long.
        if (s == TD::Int)
            return services.unsignedIntTypeDescriptor();
        if (s == TD::Long && longIsInt())
            return services.unsignedLongIntTypeDescriptor();
        return nullptr;
    case TD::Long:
        if (s == TD::Int)
            return services.signedLongIntTypeDescriptor();
        // An unsigned int meeting a long becomes long only when long is wider; when the two are
        // the same size it becomes unsigned long.
        if (s == TD::UnsignedInt)
            return longWiderThanInt() ? services.signedLongIntTypeDescriptor()
                                      : services.unsignedLongIntTypeDescriptor();
        return nullptr;
    case TD::UnsignedLong:
        if (s == TD::Int || s == TD::UnsignedInt || s == TD::Long)
            return services.unsignedLongIntTypeDescriptor();
        // A long long holds every unsigned long only where long is narrower;
        // as wide, the two meet as unsigned long long, whichever side each is.
        if (s == TD::LongLong && unsignedLongFillsLongLong())
            return services.unsignedLongLongIntTypeDescriptor();
        return nullptr;
    case TD::LongLong:
        // Floating, decimal and zoned sources keep their type, and so does an unsigned long long.
        // An 8-byte unsigned long becomes unsigned long long. Every other source becomes long
        // long.
        if (farSources && s != TD::UnsignedLongLong)
            return nullptr;
        if (s == TD::UnsignedLongLong)
            return nullptr;
        if (s == TD::UnsignedLong && unsignedLongFillsLongLong())
            return services.unsignedLongLongIntTypeDescriptor();
        return services.signedLongLongIntTypeDescriptor();
    case TD::UnsignedLongLong:
        // Sources from UnsignedLongLong through HexLongDouble in kind order, together with
        // decimal, fixed-point binary and zoned sources, keep their type. The rest become unsigned
        // long long.
        if (in(s, TD::UnsignedLongLong, TD::HexLongDouble) || in(s, TD::Decimal32, TD::FixedPointBinary) ||
            s == TD::ZonedDecimal)
            return nullptr;
        return services.unsignedLongLongIntTypeDescriptor();
    // Sources up to long double keep their own type. A hex floating source takes the hex type of
    // its own width, and any other source becomes float, complex when either side was complex.
    case TD::Float:
        if (in(s, TD::Float, TD::LongDouble))
            return nullptr;
        if (s == TD::HexFloat)
            return aware(services.floatQuvHexTypeDescriptor());
        if (s == TD::HexDouble)
            return aware(services.doubleQuvHexTypeDescriptor());
        if (s == TD::HexLongDouble)
            return aware(services.longDoubleQuvHexTypeDescriptor());
        return aware(services.floatTypeDescriptor());
    case TD::Double:
        // A source of double or long double keeps its type. Hex sources take the hex double or hex
        // long double type.
        if (s == TD::Double || s == TD::LongDouble)
            return nullptr;
        if (s == TD::HexFloat || s == TD::HexDouble)
            return aware(services.doubleQuvHexTypeDescriptor());
        if (s == TD::HexLongDouble)
            return aware(services.longDoubleQuvHexTypeDescriptor());
        return aware(services.doubleTypeDescriptor());
    case TD::LongDouble:
        if (s == TD::LongDouble)
            return nullptr;
        if (in(s, TD::HexFloat, TD::HexLongDouble))
            return aware(services.longDoubleQuvHexTypeDescriptor());
        // A Fortran REAL(16) or COMPLEX(16) operand gives the operation its
        // own type on either side: the predefined long double of a 32-bit
        // program is C's 12-byte one.
        if (fortran() && target.kind == (complex ? TD::ComplexLongDouble : TD::LongDouble))
            return const_cast<EE_TypeDescriptor*>(&target);
        return aware(services.longDoubleTypeDescriptor());
    // A non-hex source meeting a hex target takes the hex type at least as wide as both. For
    // example, double against HexFloat gives hex double, while a hex source keeps its own type.
    case TD::HexFloat:
        if (s == TD::Double)
            return aware(services.doubleQuvHexTypeDescriptor());
        if (s == TD::LongDouble)
            return aware(services.longDoubleQuvHexTypeDescriptor());
        if (in(s, TD::HexFloat, TD::HexLongDouble))
            return nullptr;
        return aware(services.floatQuvHexTypeDescriptor());
    case TD::HexDouble:
        if (s == TD::LongDouble)
            return aware(services.longDoubleQuvHexTypeDescriptor());
        if (s == TD::HexDouble || s == TD::HexLongDouble)
            return nullptr;
        return aware(services.doubleQuvHexTypeDescriptor());
    case TD::HexLongDouble:
        if (s == TD::HexLongDouble)
            return nullptr;
        return aware(services.longDoubleQuvHexTypeDescriptor());
    // A narrower decimal floating source is widened to the target's width, and a source at least
    // as wide keeps its type. This relies on the order Decimal32, Decimal64, Decimal128.
    case TD::Decimal32: return in(s, TD::Decimal32, TD::Decimal128) ? nullptr : services.decimal32TypeDescriptor();
    case TD::Decimal64: return in(s, TD::Decimal64, TD::Decimal128) ? nullptr : services.decimal64TypeDescriptor();
    case TD::Decimal128: return s == TD::Decimal128 ? nullptr : services.decimal128TypeDescriptor();
    // Binary floating sources keep their type, and external floats become hex long double. An
    // alphanumeric source becomes an unsigned packed decimal with as many digits as it has bytes
    // and no scale. Binary, zoned and national sources become packed decimal with their own
    // digits, scale and sign. Any other source is an internal failure.
    case TD::PackedDecimal:
        if (s == TD::PackedDecimal || in(s, TD::Float, TD::HexLongDouble))
            return nullptr;
        if (s == TD::ExternalFloat || s == TD::NationalExternalFloat)
            return services.longDoubleQuvHexTypeDescriptor();
        if (s == TD::AlphanumericString)
            return fixed(TD::PackedDecimal, byteSize(source), 0, false, EE_DecimalSignNoPosition);
        if (s == TD::FixedPointBinary || s == TD::ZonedDecimal || s == TD::NationalDecimal)
            return fixed(TD::PackedDecimal, decimalDigits(source), source.scale, sourceSigned, EE_DecimalSignTrailing);
        throw EE_Exception(EE_Exception::InternalFailure);
    case TD::FixedPointBinary:
        if (s == TD::AlphanumericString)
            return fixed(TD::FixedPointBinary, byteSize(source), 0, false, EE_DecimalSignNoPosition);
        // Only the listed sign values of a zoned source cause it to be rebuilt as a zoned item
        // with a trailing sign. All other sources keep their type, apart from alphanumeric and
        // external float sources.
        if (s == TD::ZonedDecimal && (sourceSign == 2 || sourceSign == 4 || sourceSign == 5))
            return fixed(TD::ZonedDecimal, source.digits, source.scale, sourceSigned, EE_DecimalSignTrailing);
        if (s == TD::ExternalFloat || s == TD::NationalExternalFloat)
            return services.longDoubleQuvHexTypeDescriptor();
        return nullptr;
    case TD::ZonedDecimal:
    case TD::NationalDecimal: {
        // Zoned and national decimal targets differ in the sign kinds that keep
        // a signed flag, the sign code they make and an alphanumeric's sign.
        const bool zonedTarget = t == TD::ZonedDecimal;
        // keepsSign tells, for each decimal sign value, whether the signed flag is carried over,
        // and the set of values differs between zoned and national targets.
        auto keepsSign = [&](unsigned sign) { return zonedTarget ? sign == 2 || sign == 4 || sign == 5 : sign == 4; };
        const EE_DecimalSign code = zonedTarget ? EE_DecimalSignTrailing : EE_DecimalSignTrailingSeparate;
        const TD::Kind kind = static_cast<TD::Kind>(t);
        // A source of the same kind is rebuilt with the target's sign code only when its sign
        // value is kept; otherwise it is left as it is.
        if (s == t)
            return keepsSign(sourceSign) ? fixed(kind, source.digits, source.scale, sourceSigned, code) : nullptr;
        if (s == TD::AlphanumericString)
            return zonedTarget ? fixed(kind, byteSize(source), 0, false, EE_DecimalSignNoPosition)
                               : fixed(kind, byteSize(source), 0, true, code);
        if (in(s, TD::Float, TD::HexLongDouble))
            return nullptr;
        if (s == TD::ExternalFloat || s == TD::NationalExternalFloat)
            return services.longDoubleQuvHexTypeDescriptor();
        // The source keeps its own signed flag only when the target's sign value is a kept one;
        // otherwise the result is always signed.
        if (s == TD::PackedDecimal || s == TD::FixedPointBinary || s == TD::ZonedDecimal || s == TD::NationalDecimal)
            return fixed(kind, decimalDigits(source), source.scale, keepsSign(targetSign) ? sourceSigned : true, code);
        throw EE_Exception(EE_Exception::InternalFailure);
    }
    case TD::ExternalFloat:
    case TD::NationalExternalFloat:
        // External float targets leave binary floating sources alone and turn every other source
        // into hex long double.
        return in(s, TD::Float, TD::HexLongDouble) ? nullptr : services.longDoubleQuvHexTypeDescriptor();
    // Any other target kind, such as a class or a pointer, is an unexpected type for arithmetic.
    default: throw EE_Exception(EE_Exception::UnexpectedType, &operand);
    }
}

// C computes with a bit field wider than int in an integer of the field's
// width, which meets another integer by width: the wider of the two, of two
// as wide the unsigned one (a long long beside a 40-bit field, the field's
// type beside an int or a 32-bit long). Null where either is no integer.
EE_TypeDescriptor* EE_ExpressionEvaluator::integerOfWidth(const EE_TypeDescriptor& target,
                                                          const EE_TypeDescriptor& source)
{
    // Bool and the kinds from Char through UnsignedLongLong count as integers. Any other kind on
    // either side gives null.
    auto integer = [](const TD& type) {
        return type.kind == TD::Bool || in(type.kind, TD::Char, TD::UnsignedLongLong);
    };
    if (!integer(target) || !integer(source))
        return nullptr;
    auto width = [&](const TD& type) {
        if (const unsigned bits = services.valueBits(type))
            return static_cast<unsigned long long>(bits);
        // Non-field integers are as wide as their storage, so a 4-byte int counts as 32 bits.
        return 8 * byteSize(type);
    };
    // Two as wide are two field widths (no other integer is 33 to 63 bits
    // wide), each of long long's kind or unsigned long long's.
    auto isUnsigned = [](const TD& type) { return type.kind == TD::UnsignedLongLong; };
    const unsigned long long targetWidth = width(target);
    const unsigned long long sourceWidth = width(source);
    // On a tie the source wins when it is unsigned or the target is signed. For example, two
    // signed 40-bit fields give the source, while a signed 40-bit source beside an unsigned 40-bit
    // target gives the target.
    if (sourceWidth > targetWidth || (sourceWidth == targetWidth && (isUnsigned(source) || !isUnsigned(target))))
        return const_cast<TD*>(&source);
    return const_cast<TD*>(&target);
}

// given, when not null, replaces the operand's own type as the source type. Mode 1 casts the
// operand straight to the target; any other mode applies the usual arithmetic conversions. The
// cast node returned is not analyzed.
EE_Expression& EE_ExpressionEvaluator::arithmeticConversion(EE_Expression& operand, const EE_TypeDescriptor& target,
                                                            int mode, const EE_TypeDescriptor* given)
{
    if (!operand.analyzed || operand.typeDescriptor == nullptr)
        throw EE_Exception(EE_Exception::InternalFailure);
    const TD& source = valueType(given != nullptr ? *given : *operand.typeDescriptor);
    const TD& to = valueType(target);
    if (!services.isArithmetic(source))
        throw EE_Exception(EE_Exception::UnexpectedType, &operand);
    const bool sourceDecimal = in(source.kind, TD::Decimal32, TD::Decimal128);
    const bool targetDecimal = in(to.kind, TD::Decimal32, TD::Decimal128);
    const bool sourceBinary = in(source.kind, TD::Float, TD::HexComplexLongDouble);
    const bool targetBinary = in(to.kind, TD::Float, TD::HexComplexLongDouble);
    // Mixing decimal floating with binary floating or complex kinds is rejected as an internal
    // failure. This relies on the binary kinds lying between Float and HexComplexLongDouble.
    if ((sourceDecimal && targetBinary) || (targetDecimal && sourceBinary))
        throw EE_Exception(EE_Exception::InternalFailure, &operand);
    if (!services.isArithmetic(to))
        throw EE_Exception(EE_Exception::InternalFailure);
    // The result must be complex when either side's kind is a complex one.
    const bool complex = realKind(source.kind) != source.kind || realKind(to.kind) != to.kind;

    if (mode == 1) {
        // When long and int are the same size, a long meeting unsigned int, or the reverse,
        // becomes unsigned long instead of the target type. A long narrower than int is treated as
        // an internal failure.
        if ((source.kind == TD::Long && to.kind == TD::UnsignedInt) ||
            (source.kind == TD::UnsignedInt && to.kind == TD::Long)) {
            if (services.sizeOfLongInt() < services.sizeOfInt())
                throw EE_Exception(EE_Exception::InternalFailure);
            if (services.sizeOfLongInt() == services.sizeOfInt())
                return implicitCast(services.unsignedLongIntTypeDescriptor(), operand);
        }
        return implicitCast(const_cast<TD*>(&to), operand);
    }

    EE_TypeDescriptor* result = usualArithmeticTarget(to, source, operand, complex);
    // A real floating source meeting a complex side of equal width gets null from
    // usualArithmeticTarget, so it is made complex here. For example, double beside complex double
    // becomes complex double.
    if (result == nullptr && complex && realKind(source.kind) == source.kind) {
        switch (source.kind) {
        case TD::Float: result = services.complexFloatTypeDescriptor(); break;
        case TD::Double: result = services.complexDoubleTypeDescriptor(); break;
        case TD::LongDouble: result = services.complexLongDoubleTypeDescriptor(); break;
        case TD::HexFloat: result = services.complexFloatQuvHexTypeDescriptor(); break;
        case TD::HexDouble: result = services.complexDoubleQuvHexTypeDescriptor(); break;
        case TD::HexLongDouble: result = services.complexLongDoubleQuvHexTypeDescriptor(); break;
        default: break;
        }
    }
    if (result == nullptr)
        return operand;
    return implicitCast(result, operand);
}

namespace {

// Returns the token kind of a figurative constant, or 0 when the operand is not one or has no
// value, so 0 means no figurative constant.
unsigned figurativeKind(EE_Expression& operand)
{
    EE_FigConstantExpression* fig = operand.asFigConstantExpression();
    if (fig == nullptr || fig->value == nullptr)
        return 0;
    return static_cast<EE_OstrelFigConstant*>(fig->value)->tokenKind;
}

bool isLiteral(EE_Expression& operand)
{
    return operand.asLiteralExpression() != nullptr;
}

bool hexadecimalLiteral(const TD& type)
{
    const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
    return item != nullptr && item->isHexadecimalLiteral();
}

// Assumes the descriptor is an EE_OstrelTypeDescriptor; the static_cast does not check this.
bool referenceModified(const TD& type)
{
    return static_cast<const EE_OstrelTypeDescriptor&>(type).referenceModified != 0;
}

} // namespace

// Prepares two operands for comparison and returns 1 when they may be compared or 0 when they may
// not. Either slot may be replaced by an analyzed cast of its expression. Both operands must be
// typed. The rules depend on the first operand's kind, so they are not symmetric.
int EE_ExpressionEvaluator::relationalConversion(EE_Expression** firstSlot, EE_Expression** secondSlot)
{
    EE_Expression*& first = *firstSlot;
    EE_Expression*& second = *secondSlot;
    // Writing the cast back through the slot reference lets the caller, and the later steps here,
    // see the converted operand and its new type.
    auto castTo = [&](EE_Expression*& slot, EE_TypeDescriptor* type) { slot = &convertedTo(type, *slot); };
    // Edited items and national groups compare as strings of their size.
    for (EE_Expression** slot : {firstSlot, secondSlot}) {
        const TD& type = valueType(*(*slot)->typeDescriptor);
        switch (type.kind) {
        case TD::Class: {
            const TypeItem* item = EE_OstrelTypeDescriptor::typeOf(type);
            if (item != nullptr && item->isNationalGroup())
                castTo(*slot, services.findOrCreateNationalStringTypeDescriptor(type));
            break;
        }
        case TD::AlphanumericEdited:
        case TD::NumericEdited: castTo(*slot, services.findOrCreateCharstringTypeDescriptor(type)); break;
        case TD::NationalEdited:
        case TD::NationalNumericEdited: castTo(*slot, services.findOrCreateNationalStringTypeDescriptor(type)); break;
        case TD::DbcsEdited: castTo(*slot, services.findOrCreateDbcsStringTypeDescriptor(type)); break;
        default: break;
        }
    }
    // These are read after the first pass, so a and b already reflect any edited-item or
    // national-group conversion.
    const TD& a = valueType(*first->typeDescriptor);
    const TD& b = valueType(*second->typeDescriptor);
    const unsigned A = a.kind;
    const unsigned B = b.kind;
    auto alphanumericOf = [&](unsigned length) {
        return services.findOrCreateCharstringTypeDescriptor(TD::AlphanumericString, length, false, false, false,
                                                             nullptr);
    };
    auto nationalOf = [&](unsigned length) {
        return services.findOrCreateNationalStringTypeDescriptor(TD::NationalString, length, false, false, false,
                                                                 nullptr);
    };
    // A number met by text compares as text of its digits (two bytes a digit
    // in national text): a packed or binary literal and a zoned or national
    // decimal item, none with fraction digits. -1 when the second is no such
    // number.
    auto numberAsText = [&](auto stringOf, unsigned width) -> int {
        if (B == TD::PackedDecimal || B == TD::FixedPointBinary) {
            if (!isLiteral(*second) || hasFraction(b))
                return 0;
            castTo(second, stringOf(width * decimalDigits(b)));
            return 1;
        }
        if (B == TD::ZonedDecimal || B == TD::NationalDecimal) {
            if (hasFraction(b))
                return 0;
            castTo(second, stringOf(width * b.digits));
            return 1;
        }
        return -1;
    };
    // First operands whose kind lies outside Class through DbcsString need no conversion here and
    // are always allowed.
    if (A < TD::Class || A > TD::DbcsString)
        return 1;
    switch (A) {
    case TD::Class:
        // A group is allowed against non-numeric kinds. Binary floating is refused, packed and
        // binary numbers only as literals without fraction, and zoned and national decimals only
        // without fraction.
        if (!in(B, TD::Float, TD::NationalDecimal))
            return 1;
        if (in(B, TD::Float, TD::HexLongDouble))
            return 0;
        if (B == TD::PackedDecimal || B == TD::FixedPointBinary)
            return isLiteral(*second) && !hasFraction(b) ? 1 : 0;
        if (B == TD::ZonedDecimal || B == TD::NationalDecimal)
            return hasFraction(b) ? 0 : 1;
        return 1;
    case TD::AlphanumericString: {
        const unsigned fig = figurativeKind(*first);
        if (fig != 0) {
            // A figurative constant first takes the string type of a second operand that is
            // alphanumeric or national, unless that operand is reference-modified.
            if ((B == TD::AlphanumericString || B == TD::NationalString) && !referenceModified(b))
                castTo(first, B == TD::AlphanumericString ? services.findOrCreateCharstringTypeDescriptor(b)
                                                          : services.findOrCreateNationalStringTypeDescriptor(b));
            switch (fig) {
            case 110:
            case 125: // ZERO, ZEROS, ZEROES
                // ZERO against any numeric second operand becomes hex long double, so the
                // comparison is made as numbers.
                if (in(B, TD::Float, TD::HexLongDouble) || B == TD::PackedDecimal || B == TD::FixedPointBinary ||
                    B == TD::ZonedDecimal || B == TD::NationalDecimal || B == TD::ExternalFloat ||
                    B == TD::NationalExternalFloat)
                    castTo(first, services.longDoubleQuvHexTypeDescriptor());
                return 1;
            case 109:
            case 124: // SPACE, SPACES
                if (B == TD::DbcsString)
                    castTo(first, services.findOrCreateDbcsStringTypeDescriptor(b));
                [[fallthrough]];
            case 103:
            case 120:
            case 105:
            case 121:
            case 108:
            case 123: // HIGH-VALUE(S), LOW-VALUE(S), QUOTE(S)
                // Against non-numeric kinds these figuratives are allowed with no more casts.
                // Floating, packed and binary numbers refuse them. Integer zoned and national
                // decimals compare as alphanumeric text of their digit count, and external floats
                // as their character form.
                if (!in(B, TD::Float, TD::NationalExternalFloat))
                    return 1;
                if (in(B, TD::Float, TD::HexLongDouble) || B == TD::PackedDecimal || B == TD::FixedPointBinary)
                    return 0;
                if (B == TD::ZonedDecimal || B == TD::NationalDecimal) {
                    if (hasFraction(b))
                        return 0;
                    castTo(first, alphanumericOf(b.digits));
                    castTo(second, alphanumericOf(b.digits));
                    return 1;
                }
                if (B == TD::ExternalFloat) {
                    castTo(first, services.findOrCreateCharstringTypeDescriptor(b));
                    castTo(second, services.findOrCreateCharstringTypeDescriptor(b));
                } else if (B == TD::NationalExternalFloat) {
                    castTo(first, services.findOrCreateNationalStringTypeDescriptor(b));
                    castTo(second, services.findOrCreateNationalStringTypeDescriptor(b));
                }
                return 1;
            default: return 1;
            }
        }
        // A plain alphanumeric first operand is allowed against non-numeric kinds and refused
        // against binary floating; other numbers go through numberAsText.
        if (!in(B, TD::Float, TD::NationalExternalFloat))
            return 1;
        if (in(B, TD::Float, TD::HexLongDouble))
            return 0;
        if (const int allowed = numberAsText(alphanumericOf, 1); allowed >= 0)
            return allowed;
        if (B == TD::ExternalFloat)
            castTo(second, services.findOrCreateCharstringTypeDescriptor(b));
        else if (B == TD::NationalExternalFloat)
            castTo(second, services.findOrCreateNationalStringTypeDescriptor(b));
        return 1;
    }
    case TD::Float:
    case TD::Double:
    case TD::LongDouble:
    case TD::HexFloat:
    case TD::HexDouble:
    case TD::HexLongDouble:
        // A decimal or external float second operand is cast to the first operand's floating type,
        // so the comparison is made in floating point.
        if (B == TD::PackedDecimal || B == TD::FixedPointBinary || B == TD::ZonedDecimal || B == TD::NationalDecimal ||
            B == TD::ExternalFloat || B == TD::NationalExternalFloat)
            castTo(second, first->typeDescriptor);
        return 1;
    case TD::PackedDecimal:
    case TD::ZonedDecimal:
    case TD::NationalDecimal:
        if (B == TD::FixedPointBinary) {
            // The binary becomes a decimal of the first's kind with its own digits,
            // scale and sign, so that the two compare at the larger scale: cast to
            // the first's own picture, 6.5 would be cut to 6 and -6 lose its sign.
            castTo(second, services.findOrCreateFixedPointTypeDescriptor(
                               static_cast<TD::Kind>(A), decimalDigits(b), b.scale, true,
                               A == TD::NationalDecimal ? EE_DecimalSignTrailingSeparate : EE_DecimalSignTrailing));
        } else if (B == TD::ExternalFloat || B == TD::NationalExternalFloat) {
            // An external float second operand is cast to the decimal item's own type.
            castTo(second, first->typeDescriptor);
        }
        return 1;
    case TD::FixedPointBinary:
        if (B == TD::ExternalFloat || B == TD::NationalExternalFloat)
            castTo(second, first->typeDescriptor);
        return 1;
    case TD::NationalString:
        // A figurative second operand takes the first operand's national type unless the first is
        // reference-modified.
        if (figurativeKind(*second) != 0) {
            if (!referenceModified(a))
                castTo(second, services.findOrCreateNationalStringTypeDescriptor(a));
            return 1;
        }
        if (B == TD::AlphanumericString) {
            // A hexadecimal literal is taken as the bytes it spells.
            if (!hexadecimalLiteral(b))
                castTo(second, nationalOf(static_cast<unsigned>(2 * byteSize(b))));
            return 1;
        }
        if (in(B, TD::Float, TD::HexLongDouble))
            return 0;
        if (const int allowed = numberAsText(nationalOf, 2); allowed >= 0)
            return allowed;
        // Here an external float becomes national text of twice its byte size, while a national
        // external float or DBCS string takes its own national form.
        if (B == TD::ExternalFloat)
            castTo(second, nationalOf(static_cast<unsigned>(2 * byteSize(b))));
        else if (B == TD::NationalExternalFloat || B == TD::DbcsString)
            castTo(second, services.findOrCreateNationalStringTypeDescriptor(b));
        return 1;
    case TD::IndexName:
        // An index name compares with integer decimal items and with index names or index data
        // items; anything else is refused.
        if (B == TD::PackedDecimal || B == TD::FixedPointBinary || B == TD::ZonedDecimal || B == TD::NationalDecimal)
            return hasFraction(b) ? 0 : 1;
        return B == TD::IndexName || B == TD::IndexDataItem ? 1 : 0;
    case TD::IndexDataItem:
        if (B == TD::IndexName) {
            // An index name second operand becomes an index data item as wide as the first
            // operand.
            castTo(second, services.findOrCreateIndexDataItemTypeDescriptor(TD::IndexDataItem,
                                                                            static_cast<unsigned>(byteSize(a))));
            return 1;
        }
        return B == TD::IndexDataItem ? 1 : 0;
    case TD::ExternalFloat:
    case TD::NationalExternalFloat:
        // Only the second operand of an external float pair is cast to hex long double; the first
        // keeps its type.
        if (B == TD::ExternalFloat || B == TD::NationalExternalFloat)
            castTo(second, services.longDoubleQuvHexTypeDescriptor());
        return 1;
    case TD::DbcsString: {
        if (B == TD::AlphanumericString) {
            const unsigned fig = figurativeKind(*second);
            // Only the SPACE figurative may be compared with a DBCS string; any other alphanumeric
            // operand is refused.
            return fig == 109 || fig == 124 ? 1 : 0;
        }
        // Every numeric second operand is refused against DBCS text, and other kinds are allowed.
        if (in(B, TD::Float, TD::HexLongDouble) || B == TD::PackedDecimal || B == TD::FixedPointBinary ||
            B == TD::ZonedDecimal || B == TD::NationalDecimal || B == TD::ExternalFloat ||
            B == TD::NationalExternalFloat)
            return 0;
        return 1;
    }
    default: return 1;
    }
}
