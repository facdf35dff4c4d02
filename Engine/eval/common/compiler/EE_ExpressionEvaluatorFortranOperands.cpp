// Fortran operands that the C grammar reads with a meaning Fortran does not
// give them: a whole array, whose name stands for the address of its first
// element (an operation on it would compute with that address), and the
// comma, which would make (1.5, -2.0) the value -2.0 where Fortran reads a
// complex constant. Both are refused, saying which form it is. And a store
// of a constant that the receiver cannot hold: a Fortran compiler refuses
// it where the store would wrap.

#include "compiler/EE_ExpressionEvaluator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "compiler/EE_OstrelLiteralValue.h"
#include "compiler/EvaluatorSupport.h"
#include "compiler/ParseError.h"
#include "frontend/EE_BinaryExpression.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_UnaryExpression.h"
#include "services/CLocaleNumbers.h"

namespace {

using TD = EE_TypeDescriptor;
using BE = EE_BinaryExpression;
using UE = EE_UnaryExpression;
using evaluator::withoutParentheses;

// An array whose elements are characters: a CHARACTER value, no array of
// Fortran's.
bool holdsCharacters(const TD* array)
{
    // A null descriptor, or an array with no element type, is not a character array.
    return array != nullptr && array->next != nullptr &&
           (array->next->kind == TD::Char || array->next->kind == TD::UnsignedChar);
}

[[noreturn]] void refuse(const std::string& text)
{
    // The ParseError is thrown as a pointer made with new, so a handler must catch ParseError*,
    // unlike the EE_Exception values thrown in the dispatch code.
    throw new ParseError(ParseError::t_unexpectedOperation, text.c_str());
}

std::string signatureOf(const EE_Expression& e)
{
    return e.typedText().data();
}

// Whether an INTEGER kind of so many bytes holds the value.
bool fitsKind(long double value, int size)
{
    // This is the two's-complement range. For size 4 it runs from -2147483648 up to, but not
    // including, 2147483648.
    const long double high = std::ldexp(1.0L, size * 8 - 1);
    return value >= -high && value < high;
}

// "an INTEGER(n): low to high": the kind of so many bytes and its range.
std::string integerKindRange(int size)
{
    const unsigned bits = static_cast<unsigned>(size) * 8;
    char bounds[64];
    // The bounds are formatted with no decimals. For size 2 the text reads: an INTEGER(2): -32768
    // to 32767.
    clocale_numbers::formatFixed(bounds, sizeof bounds, 0, -std::ldexp(1.0L, static_cast<int>(bits) - 1));
    std::string range = std::string("an INTEGER(") + std::to_string(size) + "): " + bounds + " to ";
    clocale_numbers::formatFixed(bounds, sizeof bounds, 0, std::ldexp(1.0L, static_cast<int>(bits) - 1) - 1.0L);
    return range + bounds;
}

} // namespace

bool EE_ExpressionEvaluator::fortranWholeArray(EE_Expression& operand)
{
    if (!fortran())
        return false;
    // Parentheses are stripped, so (A) is judged as A.
    EE_Expression& e = withoutParentheses(operand);
    const TD* type = e.typeDescriptor;
    // A POINTER to an array, or an ALLOCATABLE.
    if (type != nullptr && type->kind == TD::FortranPointer && type->next != nullptr && type->next->kind == TD::Array &&
        !holdsCharacters(type->next))
        return true;
    // A named whole array is tried before a whole array reached as a member.
    const TD* declared = evaluator::wholeArrayNamed(e);
    if (declared == nullptr)
        declared = evaluator::memberArray(e);
    return declared != nullptr && !holdsCharacters(declared);
}

void EE_ExpressionEvaluator::refuseFortranWholeArray(EE_Expression& operand, const EE_Expression& node)
{
    if (!fortranWholeArray(operand))
        return;
    const std::string array = signatureOf(withoutParentheses(operand));
    // The message gives the whole operation's text first and then the array's, for example: A + 1
    // (A is a whole array: ...).
    refuse(signatureOf(node) + " (" + array +
           " is a whole array: it has no value in an operation, name one of its elements)");
}

void EE_ExpressionEvaluator::refuseFortranComma(const EE_BinaryExpression& node)
{
    // Any comma with both operands present is refused in Fortran, whatever its operands are.
    if (!fortran() || node.left == nullptr || node.right == nullptr)
        return;
    refuse(signatureOf(*node.left) + ", " + signatureOf(*node.right) +
           " (a complex constant or a list of values: a Fortran expression here takes neither)");
}

// Folds literals, unary + and -, and integer +, -, * and / into constant. A false result means the
// expression is no constant here. A true result may still carry an overflow, which records the
// node where it happened and the kind size it broke.
bool EE_ExpressionEvaluator::fortranConstant(EE_Expression& operand, FortranConstant& constant)
{
    EE_Expression& e = withoutParentheses(operand);
    // Marks the constant as overflowing its kind at the operation e.
    auto overflowsKind = [](FortranConstant& c, bool overflow, const EE_Expression& at) {
        if (!overflow)
            return;
        c.overflow = true;
        c.overflowAt = &at;
        c.overflowSize = c.size;
    };
    if (EE_LiteralExpression* literal = e.asLiteralExpression()) {
        if (literal->value == nullptr)
            return false;
        const auto& value = *static_cast<const EE_OstrelLiteralValue*>(literal->value);
        const std::string text(value.text.data() != nullptr ? value.text.data() : "", value.text.length());
        if (text.empty())
            return false;
        constant = FortranConstant{};
        if (value.kind == EE_LiteralValue::Integral) {
            // A Fortran integer literal is decimal digits: a default INTEGER
            // where it fits in one, else an INTEGER(8).
            constant.size = value.descriptor != nullptr && value.descriptor->kind == TD::Int ? 4 : 8;
            unsigned long long digits = 0;
            bool tooBig = false;
            for (const char c : text) {
                // Any character other than a decimal digit means the literal is not folded.
                if (c < '0' || c > '9')
                    return false;
                // The test runs before each multiply, so once the next step could wrap, tooBig
                // sticks. The wrapped digits are then never used.
                if (digits > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
                    tooBig = true;
                digits = digits * 10 + static_cast<unsigned>(c - '0');
            }
            // A value above the long long maximum, such as 9223372036854775808, is recorded as a
            // too-big literal of size 8.
            if (tooBig || digits > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
                constant.overflow = true;
                constant.literalTooBig = true;
                constant.overflowAt = literal;
                constant.overflowSize = 8;
            } else {
                constant.integer = static_cast<long long>(digits);
            }
            return true;
        }
        if (value.kind != EE_LiteralValue::Real || value.descriptor == nullptr)
            return false;
        // The exponent letters d and q are e's; the value is the literal's
        // own kind's (a default REAL is rounded to 4 bytes).
        std::string number = text;
        for (char& c : number)
            if (c == 'd' || c == 'D' || c == 'q' || c == 'Q')
                c = 'e';
        char* end = nullptr;
        long double real = clocale_numbers::toLongDouble(number.c_str(), &end);
        // The whole text must parse. Trailing characters mean the literal is not folded.
        if (end == number.c_str() || *end != '\0')
            return false;
        // Rounding to the literal's own kind matters because 0.1 as a REAL(4) differs from 0.1 as
        // a REAL(8).
        if (value.descriptor->kind == TD::Float)
            real = static_cast<float>(real);
        else if (value.descriptor->kind == TD::Double)
            real = static_cast<double>(real);
        else if (value.descriptor->kind != TD::LongDouble)
            return false;
        constant.isReal = true;
        constant.real = real;
        constant.literal = literal->value;
        return true;
    }
    if (EE_UnaryExpression* unary = e.asUnaryExpression()) {
        if ((unary->kind != UE::Negate && unary->kind != UE::UnaryPlus) || unary->operand == nullptr ||
            !fortranConstant(*unary->operand, constant))
            return false;
        if (unary->kind == UE::UnaryPlus)
            return true;
        if (constant.overflow) {
            // -9223372036854775808: the literal is read before the minus.
            if (constant.literalTooBig && !constant.beforeMinus && constant.overflowAt == unary->operand) {
                constant.beforeMinus = true;
                constant.overflowAt = unary;
            }
            return true;
        }
        if (constant.isReal) {
            constant.real = -constant.real;
            // The negative flag is kept because the message prints the literal's own unsigned text
            // with a sign in front.
            constant.negative = !constant.negative;
        } else {
            // Negation can leave the kind. For example, -9223372036854775808 folded as a size-8
            // result would need +9223372036854775808, which fitsKind rejects.
            overflowsKind(constant, !fitsKind(-static_cast<long double>(constant.integer), constant.size), e);
            if (!constant.overflow)
                constant.integer = -constant.integer;
        }
        return true;
    }
    EE_BinaryExpression* binary = e.asBinaryExpression();
    if (binary == nullptr || binary->left == nullptr || binary->right == nullptr)
        return false;
    if (binary->kind != BE::Add && binary->kind != BE::Subtract && binary->kind != BE::Multiply &&
        binary->kind != BE::Divide)
        return false;
    // INTEGER arithmetic on constants only; a REAL one is computed when the
    // statement runs.
    FortranConstant left;
    FortranConstant right;
    // A REAL on either side stops the fold, so 2 * 1.5 is not a constant here.
    if (!fortranConstant(*binary->left, left) || !fortranConstant(*binary->right, right) || left.isReal || right.isReal)
        return false;
    if (left.overflow || right.overflow) {
        // When both sides overflow, the left one is reported.
        constant = left.overflow ? left : right;
        return true;
    }
    constant = FortranConstant{};
    // An operation on two kinds is computed in the larger.
    constant.size = std::max(left.size, right.size);
    long long result = 0;
    bool overflow = false;
    switch (binary->kind) {
    case BE::Add: overflow = __builtin_add_overflow(left.integer, right.integer, &result); break;
    case BE::Subtract: overflow = __builtin_sub_overflow(left.integer, right.integer, &result); break;
    case BE::Multiply: overflow = __builtin_mul_overflow(left.integer, right.integer, &result); break;
    default:
        // Division by zero fails when the statement runs.
        if (right.integer == 0)
            return false;
        // LLONG_MIN / -1 is the one integer division that overflows. It is recorded with a result
        // of 0 rather than computed.
        overflow = left.integer == std::numeric_limits<long long>::min() && right.integer == -1;
        result = overflow ? 0 : left.integer / right.integer;
        break;
    }
    // The 64-bit builtins catch a long long overflow, and fitsKind then checks the kind. For
    // 2147483647 + 1 with two size-4 operands, the result 2147483648 fits a long long but not 4
    // bytes, so the overflow is recorded at this node with size 4.
    overflowsKind(constant, overflow || !fitsKind(static_cast<long double>(result), constant.size), e);
    constant.integer = overflow ? 0 : result;
    return true;
}

void EE_ExpressionEvaluator::refuseFortranConstantOutOfRange(const EE_TypeDescriptor& receiving,
                                                             const FortranConstant& constant)
{
    if (!fortran())
        return;
    long long size = 0;
    // LOGICAL and Bool receivers are integral but are never checked. Receivers of any other kind,
    // or of unknown size, are ignored as well.
    const bool integer = services.isIntegral(receiving) && !services.isLogical(receiving) && receiving.kind != TD::Bool;
    // A COMPLEX receives the constant as its real part, measured by its part's kind.
    const bool complex = receiving.kind == TD::ComplexFloat || receiving.kind == TD::ComplexDouble;
    const bool real = receiving.kind == TD::Float || receiving.kind == TD::Double || complex;
    if ((!integer && !real) || !services.sizeOf(receiving, size))
        return;
    // A COMPLEX of 8 bytes is measured as a REAL(4).
    if (complex)
        size /= 2;
    if (size < 1 || size > 8)
        return;
    std::string value;
    if (constant.isReal && constant.literal != nullptr) {
        const auto& literal = *static_cast<const EE_OstrelLiteralValue*>(constant.literal);
        value = (constant.negative ? "-" : "") + std::string(literal.text.data(), literal.text.length());
    } else if (!constant.overflow) {
        value = std::to_string(constant.integer);
    }
    std::string range;
    bool outside = constant.overflow;
    if (integer) {
        const unsigned bits = static_cast<unsigned>(size) * 8;
        const bool isSigned = receiving.kind != TD::UnsignedChar && receiving.kind != TD::UnsignedShort &&
                              receiving.kind != TD::UnsignedInt && receiving.kind != TD::UnsignedLong &&
                              receiving.kind != TD::UnsignedLongLong && receiving.kind != TD::Char;
        const long double low = isSigned ? -std::ldexp(1.0L, static_cast<int>(bits) - 1) : 0.0L;
        const long double high = std::ldexp(1.0L, static_cast<int>(isSigned ? bits - 1 : bits)) - 1.0L;
        if (constant.isReal) {
            // A REAL stored into an INTEGER is truncated toward zero, so 2147483647.9 still fits
            // an INTEGER(4). A NaN fails both comparisons and counts as outside.
            const long double truncated = std::trunc(constant.real);
            outside = outside || !(truncated >= low && truncated <= high);
        } else if (!constant.overflow) {
            outside = outside || static_cast<long double>(constant.integer) < low ||
                      static_cast<long double>(constant.integer) > high;
        }
        char bounds[64];
        clocale_numbers::formatFixed(bounds, sizeof bounds, 0, low);
        range = std::string(", an INTEGER(") + std::to_string(size) + "): " + bounds + " to ";
        clocale_numbers::formatFixed(bounds, sizeof bounds, 0, high);
        range += bounds;
    } else {
        // Beyond the largest value of the receiver's REAL kind.
        if (constant.isReal && std::isfinite(constant.real))
            outside = outside || (size == 4 ? std::isinf(static_cast<float>(constant.real))
                                            : std::isinf(static_cast<double>(constant.real)));
        range = std::string(complex ? ", a COMPLEX(" : ", a REAL(") + std::to_string(size) + ")";
    }
    if (!outside)
        return;
    // statement and receiver are not set by fortranConstant, which resets the whole struct, so a
    // caller must fill them after folding.
    refuse(constant.statement + " (the constant " + (value.empty() ? "" : value + " ") + "is outside the range of " +
           constant.receiver + range + ")");
}

void EE_ExpressionEvaluator::refuseFortranConstantOverflow(EE_Expression& e)
{
    // analyze calls this on each node before analyzing it. The outermost literal, unary or binary
    // node therefore folds its whole subtree first and reports the overflow at the node where it
    // arose.
    if (!fortran() || e.analyzed ||
        (e.kind != EE_Expression::LiteralNode && e.kind != EE_Expression::UnaryNode &&
         e.kind != EE_Expression::BinaryNode))
        return;
    FortranConstant constant;
    if (!fortranConstant(e, constant) || !constant.overflow || constant.overflowAt == nullptr)
        return;
    const std::string range = integerKindRange(constant.overflowSize);
    if (constant.literalTooBig) {
        const EE_Expression* literal = constant.overflowAt;
        // When the minus claimed the literal, the message names the literal under it. For
        // -9223372036854775808 it says 9223372036854775808 is read before the minus and is too big
        // for its kind.
        if (const EE_UnaryExpression* minus = literal->asUnaryExpression(); minus != nullptr && constant.beforeMinus)
            literal = &withoutParentheses(*minus->operand);
        refuse(signatureOf(*constant.overflowAt) + " (the literal " + signatureOf(*literal) +
               (constant.beforeMinus ? " is read before the minus in front of it, and" : "") +
               " is too big for its kind, " + range + ")");
    }
    // Reached only for an overflowing operation, since the too-big literal branch above always
    // throws.
    refuse(signatureOf(*constant.overflowAt) + " (the constant operation overflows its kind, " + range + ")");
}
