/*
 * Implements the shared debugger services: text lookups and type-descriptor shortcuts that forward
 * to the general lookup and find-or-create calls, folding of integral constant expressions, and
 * the type predicates. Folding walks the expression tree recursively, going from each node's kind
 * to an overload for its class, and refuses any node without an integral value. Kinds that are
 * known to have no such value refuse with the node; kinds outside every listed case refuse without
 * one. Each predicate reads one character from a table row chosen by the type kind.
 */
#include "frontend/EE_DebuggerServices.h"

#include <climits>

#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_LiteralExpression.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_OffsetofExpression.h"
#include "frontend/EE_ParenthesesExpression.h"
#include "frontend/EE_SizeofTypeExpression.h"
#include "frontend/EE_String.h"

EE_DebuggerServices::~EE_DebuggerServices() = default;

EE_Name* EE_DebuggerServices::lookupText(const char* text, EE_DeclarationStore* store, int qualified)
{
    // The text is wrapped in an EE_String tied to the services' storage arena, the form that
    // lookup takes.
    EE_String spelled(text, &storageArena());
    return lookup(spelled, store, qualified);
}

EE_TypeDescriptor* EE_DebuggerServices::findOrCreatePointerTypeDescriptor(const EE_TypeDescriptor& type, int isConst)
{
    return findOrCreateTypeDescriptor(EE_TypeDescriptor::Pointer, type, isConst);
}

EE_TypeDescriptor* EE_DebuggerServices::findOrCreateReferenceTypeDescriptor(const EE_TypeDescriptor& type, int isConst)
{
    return findOrCreateTypeDescriptor(EE_TypeDescriptor::Reference, type, isConst);
}

EE_TypeDescriptor* EE_DebuggerServices::findOrCreateAddressOfReferenceTypeDescriptor(const EE_TypeDescriptor& type,
                                                                                     int isConst)
{
    return findOrCreateTypeDescriptor(EE_TypeDescriptor::AddressOfReference, type, isConst);
}

EE_TypeDescriptor* EE_DebuggerServices::findOrCreateJustifiedCharstringTypeDescriptor(const EE_TypeDescriptor& type)
{
    // The call is the same as for a plain character string descriptor, so justification plays no
    // part in choosing the descriptor.
    return findOrCreateCharstringTypeDescriptor(type);
}

// ---------------------------------------------------------------------------
// Integral constant folding. Arithmetic is done on unsigned 64-bit values so
// that it wraps as the debuggee's would instead of overflowing.
// ---------------------------------------------------------------------------

namespace {

using u64 = unsigned long long;

// Reads the wrapped unsigned result back as signed; for example 0xFFFFFFFFFFFFFFFF comes back as
// -1.
long long wrap(u64 value)
{
    return static_cast<long long>(value);
}

using evaluator::refuse;

// The type kinds that a packed, binary fixed-point or zoned literal must have before its value is
// folded; any other type kind makes such a literal refuse.
bool isDigitStoringKind(unsigned kind)
{
    switch (kind) {
    case EE_TypeDescriptor::PackedDecimal:
    case EE_TypeDescriptor::FixedPointBinary:
    case EE_TypeDescriptor::ZonedDecimal:
    case EE_TypeDescriptor::NationalDecimal:
    case EE_TypeDescriptor::NumericEdited:
    case EE_TypeDescriptor::NationalNumericEdited: return true;
    default: return false;
    }
}

} // namespace

// A kind in the list whose as-cast returns null leaves the switch and refuses without a node. A
// cast is folded through its operand alone, so its target type is never applied: (char)300 folds
// to 300.
long long EE_DebuggerServices::computeIntegralConstant(EE_Expression& expression)
{
    switch (expression.kind) {
    case EE_Expression::LiteralNode:
        if (EE_LiteralExpression* literal = expression.asLiteralExpression())
            return computeIntegralConstant(*literal);
        break;
    case EE_Expression::UnaryNode:
        if (EE_UnaryExpression* unary = expression.asUnaryExpression())
            return computeIntegralConstant(*unary);
        break;
    case EE_Expression::BinaryNode:
        if (EE_BinaryExpression* binary = expression.asBinaryExpression())
            return computeIntegralConstant(*binary);
        break;
    case EE_Expression::ParenthesesNode:
        if (EE_ParenthesesExpression* parentheses = expression.asParenthesesExpression())
            return computeIntegralConstant(*parentheses);
        break;
    case EE_Expression::CastNode:
        if (EE_CastExpression* cast = expression.asCastExpression()) {
            if (cast->operand == nullptr)
                refuse(&expression);
            return computeIntegralConstant(*cast->operand);
        }
        break;
    case EE_Expression::SizeofTypeNode:
        if (EE_SizeofTypeExpression* sizeofType = expression.asSizeofTypeExpression())
            return computeIntegralConstant(*sizeofType);
        break;
    case EE_Expression::OffsetofNode:
        if (EE_OffsetofExpression* offsetofNode = expression.asOffsetofExpression())
            return computeIntegralConstant(*offsetofNode);
        break;
    case EE_Expression::FigConstantNode:
        if (EE_FigConstantExpression* figConstant = expression.asFigConstantExpression())
            return computeIntegralConstant(*figConstant);
        break;
    default: throw EE_Exception(EE_Exception::UnsupportedOperator, &expression);
    }
    // A node whose kind does not match its class.
    refuse();
}

long long EE_DebuggerServices::computeIntegralConstant(EE_LiteralExpression& expression)
{
    // A literal that carries no value refuses without a node.
    EE_LiteralValue* value = expression.value;
    if (value == nullptr)
        refuse();
    switch (value->kind) {
    case EE_LiteralValue::Integral:
    case EE_LiteralValue::Character:
    case EE_LiteralValue::WideCharacter:
    case EE_LiteralValue::Hexadecimal: return integerValue(*value);
    case EE_LiteralValue::PackedDecimal:
    case EE_LiteralValue::FixedPointBinary:
    // Decimal literals fold only when their type stores digits and has scale 0, so any literal
    // with a fractional scale refuses with the node.
    case EE_LiteralValue::ZonedDecimal: {
        const EE_TypeDescriptor* type = value->typeDescriptor();
        if (type == nullptr || !isDigitStoringKind(type->kind))
            refuse();
        if (type->scale != 0)
            refuse(&expression);
        return integerValue(*value);
    }
    // Floating-point and string literals have no integral value.
    case EE_LiteralValue::Real:
    case EE_LiteralValue::DecimalReal:
    case EE_LiteralValue::Alphanumeric:
    case EE_LiteralValue::String:
    case EE_LiteralValue::WideString: refuse(&expression);
    default: refuse();
    }
}

long long EE_DebuggerServices::computeIntegralConstant(EE_UnaryExpression& expression)
{
    switch (expression.kind) {
    case EE_UnaryExpression::BitwiseNot:
    case EE_UnaryExpression::LogicalNot:
    case EE_UnaryExpression::Negate:
    // Negation and bitwise not work on the unsigned form, so negating LLONG_MIN wraps back to
    // LLONG_MIN instead of overflowing; logical not gives 1 only for 0.
    case EE_UnaryExpression::UnaryPlus: {
        if (expression.operand == nullptr)
            refuse(&expression);
        long long v = computeIntegralConstant(*expression.operand);
        switch (expression.kind) {
        case EE_UnaryExpression::BitwiseNot: return wrap(~static_cast<u64>(v));
        case EE_UnaryExpression::LogicalNot: return v == 0 ? 1 : 0;
        case EE_UnaryExpression::Negate: return wrap(0ULL - static_cast<u64>(v));
        default: return v;
        }
    }
    // The size comes from the type descriptor that the node holds through its EE_Expression base;
    // a missing type, or one that sizeOf cannot measure, refuses.
    case EE_UnaryExpression::SizeofOperand: {
        long long size = 0;
        const EE_TypeDescriptor* type = static_cast<EE_Expression&>(expression).typeDescriptor;
        if (type == nullptr || !sizeOf(*type, size))
            refuse(&expression);
        return size;
    }
    // Addresses, dereferences, typeid and the parts of a complex value have no constant integral
    // value.
    case EE_UnaryExpression::AddressOf:
    case EE_UnaryExpression::Indirection:
    case EE_UnaryExpression::TypeidOperand:
    case EE_UnaryExpression::RealPart:
    case EE_UnaryExpression::ImaginaryPart: refuse(&expression);
    default: refuse();
    }
}

long long EE_DebuggerServices::computeIntegralConstant(EE_BinaryExpression& expression)
{
    // Both operands are folded before the operator is checked, so an operand that cannot be folded
    // refuses first: in 1 || x, an unfoldable x refuses there, and a foldable x reaches the
    // LogicalOr case and refuses.
    if (expression.left == nullptr || expression.right == nullptr)
        refuse(&expression);
    long long l = computeIntegralConstant(*expression.left);
    long long r = computeIntegralConstant(*expression.right);
    u64 ul = static_cast<u64>(l);
    u64 ur = static_cast<u64>(r);
    switch (expression.kind) {
    case EE_BinaryExpression::BitwiseOr: return wrap(ul | ur);
    case EE_BinaryExpression::BitwiseXor: return wrap(ul ^ ur);
    case EE_BinaryExpression::BitwiseAnd: return wrap(ul & ur);
    // Comparisons work on the signed values and give 1 or 0; for example -1 < 1 folds to 1.
    case EE_BinaryExpression::Equal: return l == r ? 1 : 0;
    case EE_BinaryExpression::NotEqual: return l != r ? 1 : 0;
    case EE_BinaryExpression::GreaterOrEqual: return l >= r ? 1 : 0;
    case EE_BinaryExpression::LessOrEqual: return l <= r ? 1 : 0;
    case EE_BinaryExpression::Greater: return l > r ? 1 : 0;
    case EE_BinaryExpression::Less: return l < r ? 1 : 0;
    // The shift count is masked to 0..63, so a count of 65 acts as 1: 1 << 65 folds to 2.
    case EE_BinaryExpression::ShiftLeft: return wrap(ul << (ur & 63));
    case EE_BinaryExpression::ShiftRight:
        // Arithmetic: the sign is copied into the vacated bits.
        return l >> (ur & 63);
    case EE_BinaryExpression::Add: return wrap(ul + ur);
    case EE_BinaryExpression::Subtract: return wrap(ul - ur);
    case EE_BinaryExpression::Multiply: return wrap(ul * ur);
    // Division and remainder truncate toward zero as in C++: 7 / -2 folds to -3 and 7 % -2 to 1.
    case EE_BinaryExpression::Divide:
    case EE_BinaryExpression::Remainder:
        // Neither a zero divisor nor the one quotient that does not fit (the
        // most negative value divided by -1) has a value.
        if (r == 0 || (l == LLONG_MIN && r == -1))
            refuse(&expression);
        return expression.kind == EE_BinaryExpression::Divide ? l / r : l % r;
    // Logical operators, member pointers and subscripts refuse with the node even when both
    // operands fold.
    case EE_BinaryExpression::LogicalOr:
    case EE_BinaryExpression::LogicalAnd:
    case EE_BinaryExpression::PointerToMemberThroughPointer:
    case EE_BinaryExpression::PointerToMember:
    case EE_BinaryExpression::Subscript: refuse(&expression);
    // Power, assignments, comma, concatenation and the COBOL operators fall here and refuse
    // without a node.
    default: refuse();
    }
}

long long EE_DebuggerServices::computeIntegralConstant(EE_ParenthesesExpression& expression)
{
    // Parentheses add nothing; the value is that of the inner expression.
    if (expression.inner == nullptr)
        refuse(&expression);
    return computeIntegralConstant(*expression.inner);
}

long long EE_DebuggerServices::computeIntegralConstant(EE_SizeofTypeExpression& expression)
{
    long long size = 0;
    if (expression.type == nullptr || !sizeOf(*expression.type, size))
        refuse(&expression);
    return size;
}

// Every offsetof folds to 0, whatever member it names.
long long EE_DebuggerServices::computeIntegralConstant(EE_OffsetofExpression&)
{
    return 0;
}

// A figurative constant never folds to an integer.
long long EE_DebuggerServices::computeIntegralConstant(EE_FigConstantExpression&)
{
    refuse();
}

// ---------------------------------------------------------------------------
// Type predicates. One row per type kind, one column per predicate:
//   '0' false, '1' true, 'E' no answer (EE_Exception code 2),
//   'S' integral when the scale is 0 or more,
//   'U' signed as the underlying type.
// ---------------------------------------------------------------------------

namespace {

// The order of the columns matches the character positions in each row string: Logical is
// character 0, StoresDigits is character 10.
enum Column {
    Logical,
    Arithmetic,
    Integral,
    Signed,
    Group,
    MultiElement,
    Complex,
    BinaryFloatingPoint,
    DecimalFloatingPoint,
    ExternalFloatColumn,
    StoresDigits
};

// Indexed by type kind, one character per Column. For example, row 20 (int) is 01110000000:
// arithmetic, integral and signed, and nothing else. Row 43 (packed decimal) is 01S00000001:
// arithmetic, integral according to its scale, and it stores digits.
const char* const predicateRows[EE_TypeDescriptor::LastKind + 1] = {
    "EEEEEEEEEEE", // 0 no type
    "01000000000", // 1 pointer
    "00000000000", // 2 reference
    "01000100000", // 3 array
    "00001000000", // 4 class
    "EEEEEEEEEEE", // 5 function
    "00000000000", // 6 union
    "01100000000", // 7 enumeration
    "01000000000", // 8
    "01000100000", // 9 alphanumeric string
    "0E0EE1EEEE0", // 10
    "11100000000", // 11 bool
    "11100000000", // 12
    "11100000000", // 13
    "11100000000", // 14
    "01100000000", // 15 char
    "01110000000", // 16 signed char
    "01100000000", // 17 unsigned char
    "01110000000", // 18 short
    "01100000000", // 19 unsigned short
    "01110000000", // 20 int
    "01100000000", // 21 unsigned int
    "01110000000", // 22 long
    "01100000000", // 23 unsigned long
    "01110000000", // 24 long long
    "01100000000", // 25 unsigned long long
    "01000001000", // 26 float
    "01000001000", // 27 double
    "01000001000", // 28 long double
    "01000001000", // 29 hexadecimal float
    "01000001000", // 30 hexadecimal double
    "01000001000", // 31 hexadecimal long double
    "01000010000", // 32 complex float
    "01000010000", // 33 complex double
    "01000010000", // 34 complex long double
    "EEEEEEEEEEE", // 35 hexadecimal complex float
    "EEEEEEEEEEE", // 36 hexadecimal complex double
    "EEEEEEEEEEE", // 37 hexadecimal complex long double
    "00000000000", // 38 void
    "011U0000000", // 39 wchar_t
    "01000000100", // 40 decimal32
    "01000000100", // 41 decimal64
    "01000000100", // 42 decimal128
    "01S00000001", // 43 packed decimal
    "01S00000001", // 44 binary fixed point
    "010E010E000", // 45 array section
    "010E000E000", // 46
    "010E000E000", // 47
    "010E000E000", // 48
    "01S00000001", // 49 zoned decimal
    "01S00000001", // 50 national decimal
    "01000100000", // 51 national string
    "01100000000", // 52 index name
    "01100000000", // 53 index data item
    "E10E0E00010", // 54 external float
    "E1EE0E00000", // 55 alphanumeric edited
    "E1EE0E00001", // 56 numeric edited
    "E10E0E00010", // 57 national external float
    "E1EE0E00000", // 58 national edited
    "E1EE0E00001", // 59 national numeric edited
    "E1EE0E00000", // 60 DBCS string
    "E1EE0E00000", // 61 DBCS edited
    "EEEEEEEEEEE", // 62
    "E10EEEEEEE0", // 63 address of a reference
};

// The table's answer for one kind and column: '0', '1', 'S' or 'U'; a kind
// outside the table or an 'E' entry refuses.
char predicate(const EE_TypeDescriptor& type, Column column)
{
    unsigned kind = type.kind;
    // A kind past the table refuses before the rows are indexed.
    if (kind > EE_TypeDescriptor::LastKind)
        refuse();
    // Only '0', '1', 'S' and 'U' reach callers; the plain predicates treat 'S' and 'U' as false.
    char answer = predicateRows[kind][column];
    if (answer == 'E')
        refuse();
    return answer;
}

bool simplePredicate(const EE_TypeDescriptor& type, Column column)
{
    return predicate(type, column) == '1';
}

} // namespace

bool EE_DebuggerServices::isLogical(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, Logical);
}

bool EE_DebuggerServices::isArithmetic(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, Arithmetic);
}

bool EE_DebuggerServices::isIntegral(const EE_TypeDescriptor& type) const
{
    char answer = predicate(type, Integral);
    // Decimal kinds marked 'S' count as integral only when their scale is 0 or more, so a negative
    // scale makes the type non-integral.
    if (answer == 'S')
        return type.scale >= 0;
    return answer == '1';
}

bool EE_DebuggerServices::isGroup(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, Group);
}

bool EE_DebuggerServices::isMultiElement(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, MultiElement);
}

bool EE_DebuggerServices::isComplex(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, Complex);
}

bool EE_DebuggerServices::isExternalFloat(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, ExternalFloatColumn);
}

bool EE_DebuggerServices::isDecimalFloatingPoint(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, DecimalFloatingPoint);
}

bool EE_DebuggerServices::isBinaryFloatingPoint(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, BinaryFloatingPoint);
}

bool EE_DebuggerServices::isFloatingPoint(const EE_TypeDescriptor& type) const
{
    // Complex kinds answer false here, since their rows hold 0 in both floating-point columns; a
    // kind with 'E' in the binary column refuses before the decimal column is read.
    return isBinaryFloatingPoint(type) || isDecimalFloatingPoint(type);
}

bool EE_DebuggerServices::typeStoresDigits(const EE_TypeDescriptor& type) const
{
    return simplePredicate(type, StoresDigits);
}

bool EE_DebuggerServices::isSigned(const EE_TypeDescriptor& type)
{
    // For example, signed char (row 16) answers true and unsigned char (row 17) answers false
    // without needing an underlying type.
    char answer = predicate(type, Signed);
    if (answer != 'U')
        return answer == '1';
    // wchar_t is as signed as the type it stands for; one step only, so a
    // services object that answers wchar_t again cannot make this loop.
    const EE_TypeDescriptor* underlying = underlyingTypeDescriptor(type);
    if (underlying == nullptr || underlying->kind == EE_TypeDescriptor::WcharT)
        refuse();
    return predicate(*underlying, Signed) == '1';
}

// Maps each complex kind to the kind of its parts, so complex double gives double. Every other
// kind refuses, the hexadecimal complex kinds included.
EE_TypeDescriptor::Kind EE_DebuggerServices::nonComplexKind(const EE_TypeDescriptor& type) const
{
    switch (type.kind) {
    case EE_TypeDescriptor::ComplexFloat: return EE_TypeDescriptor::Float;
    case EE_TypeDescriptor::ComplexDouble: return EE_TypeDescriptor::Double;
    case EE_TypeDescriptor::ComplexLongDouble: return EE_TypeDescriptor::LongDouble;
    default: refuse();
    }
}

// Ignores its text and always returns 0.
int indebug(const char*)
{
    return 0;
}
