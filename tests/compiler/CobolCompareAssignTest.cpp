// COBOL comparisons (the relational conversion, operand A by operand B) and
// the assignment compatibility of receiving and sending items.

#include <functional>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "AnalyserFixture.h"
#include "compiler/EE_OstrelTypeDescriptor.h"
#include "frontend/EE_FigConstantExpression.h"
#include "frontend/EE_Parser.h"

namespace {

using BE = EE_BinaryExpression;
using Make = std::function<EE_Expression&()>;

// A fixture of operand builders for the comparison and assignment tables. Each builder returns an
// expression whose type descriptor is already set. Figurative constants and literals are parsed
// and then analysed as values. Every other operand is a bare leaf over a descriptor taken from the
// services or from a host type record.
class CobolOperands : public CobolAnalyserTest {
protected:
    // The word is parsed as COBOL. Any other node kind throws, so a misspelled constant fails the
    // row instead of quietly testing a name. The constant is analysed as a value before it is
    // returned, so the comparison built over it sees its type at once.
    EE_Expression& figurative(const char* word)
    {
        EE_Parser parser(*services, 0);
        EE_Expression* e = parser.parseTheExpression(word, 0);
        if (e->asFigConstantExpression() == nullptr)
            throw std::runtime_error(std::string("not a figurative constant: ") + word);
        return analyser->analyze(*e, EE_ExpressionEvaluator::LoadValue);
    }
    // No analysis here: the leaf keeps exactly the descriptor it is given, and the comparison
    // under test is the first thing to look at it.
    EE_Expression& item(TD* type) { return leaf(type); }
    // A COBOL literal as the scanner types it.
    EE_Expression& literal(const char* text)
    {
        // The text must carry COBOL quotes, e.g. "'A'" or "X'00C1'". A bare word parses as
        // something else and throws below.
        EE_Parser parser(*services, 0);
        EE_Expression* e = parser.parseTheExpression(text, 0);
        if (e->asLiteralExpression() == nullptr)
            throw std::runtime_error(std::string("not a literal: ") + text);
        return analyser->analyze(*e, EE_ExpressionEvaluator::LoadValue);
    }
    // The scale is passed as it stands: negative counts fraction digits, so zoned(5, -2) has five
    // digits, two of them after the point. Both builders always make signed items.
    TD* zoned(unsigned digits, int scale) { return fixed(TD::ZonedDecimal, digits, scale, true); }
    TD* packed(unsigned digits, int scale) { return fixed(TD::PackedDecimal, digits, scale, true); }
    TD* group() { return alphanumericGroup(); }
    // Only the length varies between calls; the remaining arguments are the same in every call in
    // this fixture.
    TD* dbcs(unsigned length)
    {
        return services->findOrCreateDbcsStringTypeDescriptor(TD::DbcsString, length, false, false, false, nullptr);
    }
    TD* national(unsigned length)
    {
        return services->findOrCreateNationalStringTypeDescriptor(TD::NationalString, length, false, false, false,
                                                                  nullptr);
    }
    // A string item of the program whose host entry marks it as not
    // receiving or sending numbers (bit 5 of its flags).
    TD* textOnly(unsigned length)
    {
        // Filled by newType with the index of the new record, and read again below to find the
        // descriptor.
        TYPE_INDEX t;
        _TYPE_ENTRY& e = records().newType(TE_CHARSTRING, &t);
        e.charstring.size.length = length;
        // The flag is set before the descriptor is looked up, so the lookup reads the finished
        // entry.
        e.charstring.flags |= 0x20;
        return services->findOrCreateTypeDescriptor(hostType(t));
    }
    // An index name comes from a host type record, while an index data item and a pointer are
    // built directly by the services.
    TD* indexName() { return services->findOrCreateTypeDescriptor(hostType(records().indexNameType(4, 10))); }
    TD* indexDataItem() { return services->findOrCreateIndexDataItemTypeDescriptor(TD::IndexDataItem, 4); }
    // A pointer to the services' signed int; the tables only ever test it as a whole pointer.
    TD* pointer() { return services->findOrCreatePointerTypeDescriptor(*services->signedIntTypeDescriptor(), 0); }
};

// What became of an operand: kept, or cast (to a kind, with a length or
// digit count where it matters).
struct Became {
    // Compared against the descriptor's kind converted to int, so -1 never matches a real kind.
    int kind = -1; // -1: kept
    // For a packed result, the digit count; for any other kind, the byte size given by sizeOf.
    // Zero skips the size check.
    unsigned size = 0;
    // Only castKeeping turns this on, so kept and castTo never check a scale.
    bool checkScale = false;
    int scale = 0;
};
// All defaults: kind -1, so the loop expects the very operand it built, not a copy or a cast.
Became kept()
{
    return {};
}
// The scale is left unchecked. A size of 0 checks the kind alone, as for the DBCS cast of SPACE.
Became castTo(int kind, unsigned size = 0)
{
    return {kind, size};
}
// A cast to a number that keeps this scale (its places).
Became castKeeping(int kind, unsigned size, int scale)
{
    return {kind, size, true, scale};
}

// Each row builds two operands, compares them for equality and expects one of two results. Either
// the comparison is refused, or it yields Bool with each side kept or cast as the row says.
TEST_F(CobolOperands, ComparisonsConvertOrRefuseByKind)
{
    // The operands are factories, so each row's operands are built only when the loop reaches that
    // row, after the fixture is set up. Refused rows leave both Became fields empty, and the loop
    // never reads them.
    struct Row {
        const char* what;
        Make left, right;
        bool allowed;
        Became leftBecame, rightBecame;
    };
    const Row rows[] = {
        {"alphanumeric against zoned 5,0 compares 5 bytes", [&]() -> EE_Expression& { return item(alphanumeric(5)); },
         [&]() -> EE_Expression& { return item(zoned(5, 0)); }, true, kept(), castTo(TD::AlphanumericString, 5)},
        {"alphanumeric against zoned with fraction digits",
         [&]() -> EE_Expression& { return item(alphanumeric(5)); },
         [&]() -> EE_Expression& { return item(zoned(5, -2)); },
         false,
         {},
         {}},
        {"alphanumeric against a double",
         [&]() -> EE_Expression& { return item(alphanumeric(5)); },
         [&]() -> EE_Expression& { return item(services->doubleTypeDescriptor()); },
         false,
         {},
         {}},
        {"group against zoned with fraction digits",
         [&]() -> EE_Expression& { return item(group()); },
         [&]() -> EE_Expression& { return item(zoned(5, -1)); },
         false,
         {},
         {}},
        {"group against an integral zoned item", [&]() -> EE_Expression& { return item(group()); },
         [&]() -> EE_Expression& { return item(zoned(5, 0)); }, true, kept(), kept()},
        {"group against a packed item",
         [&]() -> EE_Expression& { return item(group()); },
         [&]() -> EE_Expression& { return item(packed(5, 0)); },
         false,
         {},
         {}},
        {"DBCS against SPACE", [&]() -> EE_Expression& { return item(dbcs(8)); },
         [&]() -> EE_Expression& { return figurative("SPACE"); }, true, kept(), castTo(TD::DbcsString)},
        {"DBCS against ZERO",
         [&]() -> EE_Expression& { return item(dbcs(8)); },
         [&]() -> EE_Expression& { return figurative("ZERO"); },
         false,
         {},
         {}},
        {"ZERO against packed", [&]() -> EE_Expression& { return figurative("ZERO"); },
         [&]() -> EE_Expression& { return item(packed(5, -2)); }, true, castTo(TD::HexLongDouble), kept()},
        {"HIGH-VALUE against zoned with fraction digits",
         [&]() -> EE_Expression& { return figurative("HIGH-VALUE"); },
         [&]() -> EE_Expression& { return item(zoned(4, -1)); },
         false,
         {},
         {}},
        {"HIGH-VALUE against an integral zoned item", [&]() -> EE_Expression& { return figurative("HIGH-VALUE"); },
         [&]() -> EE_Expression& { return item(zoned(4, 0)); }, true, castTo(TD::AlphanumericString, 4),
         castTo(TD::AlphanumericString, 4)},
        // The binary keeps its own digits (10 for 9) and scale: cast to the
        // packed item's picture, 6.5 would compare as 6.
        {"packed against binary", [&]() -> EE_Expression& { return item(packed(7, -2)); },
         [&]() -> EE_Expression& { return item(fixed(TD::FixedPointBinary, 9, 0, true)); }, true, kept(),
         castKeeping(TD::PackedDecimal, 10, 0)},
        {"binary of more places against zoned",
         [&]() -> EE_Expression& { return item(fixed(TD::FixedPointBinary, 4, -3, true)); },
         [&]() -> EE_Expression& { return item(zoned(3, 0)); }, true, castKeeping(TD::ZonedDecimal, 5, -3), kept()},
        {"national decimal against binary",
         [&]() -> EE_Expression& {
             // An unsigned national decimal with a trailing separate sign. Its castKeeping below
             // passes size 0, so only the kind and the scale -1 are checked for the binary.
             return item(fixed(TD::NationalDecimal, 3, 0, false, EE_DecimalSignTrailingSeparate));
         },
         [&]() -> EE_Expression& { return item(fixed(TD::FixedPointBinary, 4, -1, true)); }, true, kept(),
         castKeeping(TD::NationalDecimal, 0, -1)},
        {"index name against packed with fraction digits",
         [&]() -> EE_Expression& { return item(indexName()); },
         [&]() -> EE_Expression& { return item(packed(5, -1)); },
         false,
         {},
         {}},
        {"index name against an integral zoned item", [&]() -> EE_Expression& { return item(indexName()); },
         [&]() -> EE_Expression& { return item(zoned(3, 0)); }, true, kept(), kept()},
        {"index data item against an index name", [&]() -> EE_Expression& { return item(indexDataItem()); },
         [&]() -> EE_Expression& { return item(indexName()); }, true, kept(), castTo(TD::IndexDataItem)},
        {"index data item against packed",
         [&]() -> EE_Expression& { return item(indexDataItem()); },
         [&]() -> EE_Expression& { return item(packed(3, 0)); },
         false,
         {},
         {}},
        {"national against alphanumeric of 3 bytes", [&]() -> EE_Expression& { return item(national(6)); },
         [&]() -> EE_Expression& { return item(alphanumeric(3)); }, true, kept(), castTo(TD::NationalString, 6)},
        {"national against a hexadecimal literal, byte for byte", [&]() -> EE_Expression& { return item(national(2)); },
         [&]() -> EE_Expression& { return literal("X'00C1'"); }, true, kept(), kept()},
        {"hexadecimal literal against national", [&]() -> EE_Expression& { return literal("X'00C1'"); },
         [&]() -> EE_Expression& { return item(national(2)); }, true, kept(), kept()},
        {"national against a one-byte literal", [&]() -> EE_Expression& { return item(national(2)); },
         [&]() -> EE_Expression& { return literal("'A'"); }, true, kept(), castTo(TD::NationalString, 2)},
        {"one-byte literal against national", [&]() -> EE_Expression& { return literal("'A'"); },
         [&]() -> EE_Expression& { return item(national(2)); }, true, castTo(TD::NationalString, 2), kept()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Left is built before right, and both are kept by reference so they can be compared by
        // address after analysis.
        EE_Expression& left = r.left();
        EE_Expression& right = r.right();
        BE& node = binary(BE::Equal, left, right);
        // outcomeOf records either the node returned or the refusal raised, so a refused row does
        // not end the test.
        Outcome o = outcomeOf([&] { return &analyser->analyze(node, EE_ExpressionEvaluator::LoadValue); });
        if (!r.allowed) {
            // Refused naming both operands, each with its category.
            EXPECT_EQ(o.refusal, static_cast<int>(ParseError::t_unexpectedOperation));
            // The message must read "text (category) = text (category)", as in the exact text
            // checked after the loop.
            EXPECT_TRUE(std::regex_match(o.text, std::regex(R"(.*\([a-zA-Z -]+\) = .*\([a-zA-Z -]+\))"))) << o.text;
            continue;
        }
        // Analysis must return the comparison node itself, not a wrapper. Asserting here keeps the
        // operand checks from running on a refused outcome.
        ASSERT_EQ(o.node, &node) << "refused with " << o.code;
        EXPECT_EQ(node.typeDescriptor->kind, TD::Bool);
        // now is the operand the node holds after analysis, was is the one the row built, and
        // became is the row's expectation for that side.
        for (auto [now, was, became] :
             {std::tuple{node.left, &left, r.leftBecame}, std::tuple{node.right, &right, r.rightBecame}}) {
            // Kept means pointer identity: the node still holds the exact operand that was built.
            if (became.kind < 0) {
                EXPECT_EQ(now, was);
                continue;
            }
            // Any change must be a cast node; the descriptor checked below is the cast's own
            // descriptor, not the operand's.
            ASSERT_NE(now->asCastExpression(), nullptr);
            EXPECT_EQ(static_cast<int>(now->typeDescriptor->kind), became.kind);
            if (became.checkScale) {
                EXPECT_EQ(now->typeDescriptor->scale, became.scale);
            }
            // For example, packed 7,-2 against a 9-digit binary expects the binary cast to packed
            // with 10 digits. National 6 against alphanumeric 3 instead compares the cast's sizeOf
            // result with 6.
            if (became.size != 0 && now->typeDescriptor->kind == TD::PackedDecimal)
                EXPECT_EQ(now->typeDescriptor->digits, became.size);
            else if (became.size != 0) {
                long long size = 0;
                // sizeOf reports failure through its result; asserting stops the row rather than
                // comparing an unset size.
                ASSERT_TRUE(services->sizeOf(*now->typeDescriptor, size));
                EXPECT_EQ(size, static_cast<long long>(became.size));
            }
        }
    }
    // Two figurative constants are refused, naming both.
    EE_Expression& zero = figurative("ZERO");
    Outcome o = outcomeOf([&] {
        return &analyser->analyze(binary(BE::Equal, zero, figurative("SPACE")), EE_ExpressionEvaluator::LoadValue);
    });
    EXPECT_EQ(o.refusal, static_cast<int>(ParseError::t_unexpectedOperation));
    EXPECT_EQ(o.text, "ZERO (figurative constant) = SPACE (figurative constant)");
}

// A hexadecimal literal's type carries its mark wherever the type is found
// again: a second literal of its length shares it, a plain literal of that
// length does not, and copies keep it.
TEST_F(CobolOperands, HexadecimalLiteralMarkSurvivesTypeLookups)
{
    // Pointer equality of the TypeItem shows whether two literals share one type entry.
    auto typeOf = [](EE_Expression& e) { return EE_OstrelTypeDescriptor::typeOf(*e.typeDescriptor); };
    const TypeItem* hex = typeOf(literal("X'C1C2'"));
    const TypeItem* plain = typeOf(literal("'AB'"));
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(hex->isHexadecimalLiteral());
    EXPECT_FALSE(plain->isHexadecimalLiteral());
    // Both literals are two bytes long, yet the mark keeps their types apart.
    EXPECT_NE(hex, plain);
    // Lower-case hex digits of the same length find the same marked type.
    EXPECT_EQ(typeOf(literal("X'00c1'")), hex);
    EXPECT_EQ(typeOf(literal("'CD'")), plain);
    // Both the copy constructor and copy assignment carry the mark; a default TypeItem has none.
    EXPECT_TRUE(TypeItem(*hex).isHexadecimalLiteral());
    TypeItem assigned;
    assigned = *hex;
    EXPECT_TRUE(assigned.isHexadecimalLiteral());
    EXPECT_FALSE(TypeItem().isHexadecimalLiteral());
    // After a plain literal of the length was made, the marked type is
    // still the one found for the next hexadecimal literal.
    EXPECT_EQ(typeOf(literal("X'FFFF'")), hex);
}

// The receiver is the left operand and the sender the right. A refused row fails with code 0 and
// carries the receiver, not the sender.
TEST_F(CobolOperands, AssignmentCompatibility)
{
    // Factories again, so that each row's operands are built only when the loop reaches that row.
    struct Row {
        const char* what;
        Make receiver, sender;
        bool allowed;
    };
    const Row rows[] = {
        {"alphanumeric from a group", [&]() -> EE_Expression& { return item(alphanumeric(8)); },
         [&]() -> EE_Expression& { return item(group()); }, true},
        {"alphanumeric from an integral packed item", [&]() -> EE_Expression& { return item(alphanumeric(8)); },
         [&]() -> EE_Expression& { return item(packed(5, 0)); }, true},
        {"text-only alphanumeric from an integral packed item", [&]() -> EE_Expression& { return item(textOnly(8)); },
         [&]() -> EE_Expression& { return item(packed(5, 0)); }, false},
        {"alphanumeric from packed with fraction digits", [&]() -> EE_Expression& { return item(alphanumeric(8)); },
         [&]() -> EE_Expression& { return item(packed(5, -1)); }, false},
        {"alphanumeric edited from an integral packed item",
         [&]() -> EE_Expression& {
             return item(services->findOrCreateAlphaNumericEditedTypeDescriptor(TD::AlphanumericEdited, 8));
         },
         [&]() -> EE_Expression& { return item(packed(5, 0)); }, true},
        {"alphanumeric from NULL", [&]() -> EE_Expression& { return item(alphanumeric(8)); },
         [&]() -> EE_Expression& { return figurative("NULL"); }, false},
        {"numeric from an alphanumeric item", [&]() -> EE_Expression& { return item(packed(5, 0)); },
         [&]() -> EE_Expression& { return item(alphanumeric(5)); }, true},
        {"numeric from a text-only alphanumeric item", [&]() -> EE_Expression& { return item(packed(5, 0)); },
         [&]() -> EE_Expression& { return item(textOnly(5)); }, false},
        {"numeric from ZERO", [&]() -> EE_Expression& { return item(packed(5, 0)); },
         [&]() -> EE_Expression& { return figurative("ZERO"); }, true},
        {"numeric from a pointer", [&]() -> EE_Expression& { return item(zoned(5, 0)); },
         [&]() -> EE_Expression& { return item(pointer()); }, false},
        {"numeric from NULL", [&]() -> EE_Expression& { return item(zoned(5, 0)); },
         [&]() -> EE_Expression& { return figurative("NULL"); }, false},
        {"pointer from NULL", [&]() -> EE_Expression& { return item(pointer()); },
         [&]() -> EE_Expression& { return figurative("NULLS"); }, true},
        {"pointer from a pointer", [&]() -> EE_Expression& { return item(pointer()); },
         [&]() -> EE_Expression& { return item(pointer()); }, true},
        {"pointer from a number", [&]() -> EE_Expression& { return item(pointer()); },
         [&]() -> EE_Expression& { return item(packed(5, 0)); }, false},
        {"group from an index name", [&]() -> EE_Expression& { return item(group()); },
         [&]() -> EE_Expression& { return item(indexName()); }, false},
        {"group from a number", [&]() -> EE_Expression& { return item(group()); },
         [&]() -> EE_Expression& { return item(packed(5, -2)); }, true},
        {"index data item from an index name", [&]() -> EE_Expression& { return item(indexDataItem()); },
         [&]() -> EE_Expression& { return item(indexName()); }, true},
        {"index data item from a number", [&]() -> EE_Expression& { return item(indexDataItem()); },
         [&]() -> EE_Expression& { return item(packed(3, 0)); }, false},
        {"index name from an integral item", [&]() -> EE_Expression& { return item(indexName()); },
         [&]() -> EE_Expression& { return item(zoned(3, 0)); }, true},
        {"index name from a fraction", [&]() -> EE_Expression& { return item(indexName()); },
         [&]() -> EE_Expression& { return item(zoned(3, -1)); }, false},
        {"DBCS from alphanumeric", [&]() -> EE_Expression& { return item(dbcs(8)); },
         [&]() -> EE_Expression& { return item(alphanumeric(8)); }, false},
        {"DBCS from DBCS", [&]() -> EE_Expression& { return item(dbcs(8)); },
         [&]() -> EE_Expression& { return item(dbcs(4)); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The receiver is kept by reference to match the refusal's carried operand by address. The
        // sender is built inline, since only its converted type is checked.
        EE_Expression& receiver = r.receiver();
        BE& node = binary(BE::Assign, receiver, r.sender());
        Outcome o = outcomeOf([&] { return &analyser->analyze(node, EE_ExpressionEvaluator::LoadValue); });
        if (!r.allowed) {
            EXPECT_EQ(o.code, 0);
            EXPECT_EQ(o.carried, &receiver);
            continue;
        }
        // Asserted so that the type checks never read a node from a refused outcome.
        ASSERT_EQ(o.node, &node) << "refused with " << o.code;
        // The sender is converted to the receiving type unless it is of it.
        EXPECT_TRUE(services->isSameAs(*node.right->typeDescriptor, *node.typeDescriptor) ||
                    node.typeDescriptor->kind == TD::Class);
    }
}

} // namespace
