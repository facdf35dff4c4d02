// Created types: the data-item builders (record lengths, reuse by record
// equality), numbering per environment, static types, decorations and
// shared qualifiers.

#include "TypesFixture.h"

#include <memory>

#include "HostRecordAccess.h"
#include "types/CreatedRecordTypeItem.h"
#include "types/DataItemRecord.h"

namespace {

// The fixture adds nothing to TypesTest; every test here uses the env, records(), host and call
// counters that TypesTest supplies, and calls env.reset() wherever it needs the created-type list
// emptied and renumbered.
class CreatedTypeTest : public TypesTest {};

// A created type still being built: its construction is never finished.
class UnfinishedType : public CreatedTypeItem {};

// Views a type's entry as a particular leaf record so a test can read its fields. The caller must
// name the record that matches the type's leaf, because the cast checks nothing and a wrong choice
// reads the entry's bytes under another layout.
template <class Record>
const Record& recordOf(const TypeItem* t)
{
    return *reinterpret_cast<const Record*>(t->typeEntry());
}

TEST_F(CreatedTypeTest, BuilderByteLengths)
{
    using C = CreatedTypeItem;
    // One row of the length table: a label printed on failure, the type a builder returned, and
    // the byte length typeSize must report for it.
    struct Case {
        const char* what;
        const TypeItem* type;
        unsigned length;
    };
    // The expected lengths follow each kind's storage. The packed rows match a digit per half-byte
    // plus a sign half-byte: 5 digits make 6 halves, so 3 bytes; 4 digits make 5 halves, still 3;
    // 9 digits give 5. Binary steps by precision: 4 digits fit 2 bytes, 9 fit 4, and 10 or 18 take
    // 8. Zoned spends one byte per digit plus one for a separate sign. National spends two bytes
    // per digit, so 5 unsigned digits take 10 and a signed 5 take 12.
    const Case cases[] = {
        {"packed 5", C::findOrCreatePackedDecimalType(5, 0, true, nullptr), 3},
        {"packed 4", C::findOrCreatePackedDecimalType(4, 0, true, nullptr), 3},
        {"packed 1", C::findOrCreatePackedDecimalType(1, 0, false, nullptr), 1},
        {"packed made 9", C::makePackedDecimalType(9, 2), 5},
        {"binary 4", C::findOrCreateFixedPointBinaryType(4, 0, true, nullptr), 2},
        {"binary 9", C::findOrCreateFixedPointBinaryType(9, 0, true, nullptr), 4},
        {"binary 10", C::findOrCreateFixedPointBinaryType(10, 0, true, nullptr), 8},
        {"binary 18", C::findOrCreateFixedPointBinaryType(18, -2, false, nullptr), 8},
        {"zoned 5 embedded leading", C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignLeadingEmbedded), 5},
        {"zoned 5 embedded trailing", C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignTrailingEmbedded), 5},
        {"zoned 5 separate leading", C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignLeadingSeparate), 6},
        {"zoned 5 separate trailing", C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignTrailingSeparate), 6},
        {"zoned made 7", C::makeZonedDecimalType(7, 2), 7},
        {"national 5 unsigned", C::findOrCreateNationalDecimalType(5, 0, false, nullptr, TN_SignNone), 10},
        {"national 5 signed", C::findOrCreateNationalDecimalType(5, 0, true, nullptr, TN_SignLeadingEmbedded), 12},
        {"national made 5", C::makeNationalDecimalType(5, 1), 12},
        {"index name", C::findOrCreateIndexNameType(4, 10), 4},
        {"index data item", C::findOrCreateIndexDataItemType(8), 8},
        {"numeric edited", C::findOrCreateNumericEditedType(9, 5, -2, "ZZ9.99"), 9},
        {"alphanumeric edited", C::findOrCreateAlphaNumericEditedType(6, "XXBXX"), 6},
        {"external float", C::findOrCreateExternalFloatType(12, "+9.99E+99"), 12},
        {"charstring", C::findOrCreateCharstringType(30, false, false, false, nullptr), 30},
        {"national string", C::findOrCreateNationalStringType(30, false, false, false, nullptr), 30},
        {"dbcs string", C::findOrCreateDbcsStringType(8, false, false, false, nullptr), 8},
    };
    // EXPECT_EQ keeps going after a failure, so every row is checked and the label names each row
    // that fails.
    for (const Case& c : cases)
        EXPECT_EQ(c.type->typeSize(), c.length) << c.what;

    // Reads the packed record itself. A scale of -2 on 7 digits is stored as scale -2 with 2
    // decimal places, and the next check shows that a positive scale leaves decimalPlaces at 0
    // rather than making it negative.
    const TNpacked_decimal& p = recordOf<TNpacked_decimal>(C::findOrCreatePackedDecimalType(7, -2, true, nullptr));
    EXPECT_EQ(UBYTE4(p.leaf), UBYTE4(TE_PACKED_DECIMAL));
    EXPECT_EQ(p.precision, 7);
    EXPECT_EQ(p.decimalPlaces, 2);
    EXPECT_EQ(UBYTE4(p.flags), 3u);
    EXPECT_EQ(p.scale, -2);
    EXPECT_EQ(recordOf<TNpacked_decimal>(C::findOrCreatePackedDecimalType(3, 2, false, nullptr)).decimalPlaces, 0)
        << "a positive scale has no decimal places";
    // The signed and unsigned binary records differ only in flags, 8 against 0. That field is what
    // later lets the reuse search keep the two apart.
    EXPECT_EQ(recordOf<TNfixed_point_binary>(C::findOrCreateFixedPointBinaryType(9, 0, true, nullptr)).flags + 0u, 8u);
    EXPECT_EQ(recordOf<TNfixed_point_binary>(C::findOrCreateFixedPointBinaryType(9, 0, false, nullptr)).flags + 0u, 0u);
    // The make forms take positive decimal places. makeZonedDecimalType(7, 2) stores precision 7
    // and scale -2 and picks a trailing embedded sign. The national make form picks a trailing
    // separate sign instead.
    const TNzoned_decimal& made = recordOf<TNzoned_decimal>(C::makeZonedDecimalType(7, 2));
    EXPECT_EQ(made.signKind + 0u, unsigned(TN_SignTrailingEmbedded));
    EXPECT_EQ(made.flags + 0u, 2u);
    EXPECT_EQ(made.scale, -2);
    EXPECT_EQ(made.precision, 7);
    EXPECT_EQ(recordOf<TNnational_decimal>(C::makeNationalDecimalType(5, 1)).signKind + 0u,
              unsigned(TN_SignTrailingSeparate));
    // Made types carry a display name built from precision and decimal places, such as
    // Decimal(9,2), and they still report the packed-decimal kind.
    EXPECT_EQ(nameOf(*C::makePackedDecimalType(9, 2)), "Decimal(9,2)");
    EXPECT_EQ(nameOf(*C::makeNationalDecimalType(5, 1)), "National Decimal(5,1)");
    EXPECT_EQ(C::makePackedDecimalType(9, 2)->kind(), t_packedDecimal);
}

TEST_F(CreatedTypeTest, ReuseByRecordEquality)
{
    using C = CreatedTypeItem;
    // One reuse check: two builder results and whether they must be the very same object, which
    // means the second request found the first one's record.
    struct Case {
        const char* what;
        const TypeItem* first;
        const TypeItem* second;
        bool same;
    };
    // Reuse goes by record equality, so a picture matters only for kinds whose record keeps one.
    // Two packed pictures for the same shape give one type, but for edited and string kinds a
    // different or missing picture gives another record. The made zoned form and the picture form
    // are distinct objects, even with the same precision, scale and sign position.
    const Case cases[] = {
        {"packed, pictures ignored", C::findOrCreatePackedDecimalType(5, -2, true, "S999V99"),
         C::findOrCreatePackedDecimalType(5, -2, true, "9(3)V99"), true},
        {"packed, sign differs", C::findOrCreatePackedDecimalType(5, -2, true, nullptr),
         C::findOrCreatePackedDecimalType(5, -2, false, nullptr), false},
        {"packed, scale differs", C::findOrCreatePackedDecimalType(5, -2, true, nullptr),
         C::findOrCreatePackedDecimalType(5, 2, true, nullptr), false},
        {"zoned made against picture form", C::makeZonedDecimalType(7, 2),
         C::findOrCreateZonedDecimalType(7, -2, true, nullptr, TN_SignTrailingEmbedded), false},
        {"zoned, sign position differs", C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignLeadingEmbedded),
         C::findOrCreateZonedDecimalType(5, 0, true, nullptr, TN_SignTrailingEmbedded), false},
        {"national, same shape", C::findOrCreateNationalDecimalType(5, 0, true, nullptr, TN_SignLeadingSeparate),
         C::findOrCreateNationalDecimalType(5, 0, true, "S9(5)", TN_SignLeadingSeparate), true},
        {"binary, precision differs within one length", C::findOrCreateFixedPointBinaryType(5, 0, true, nullptr),
         C::findOrCreateFixedPointBinaryType(6, 0, true, nullptr), false},
        {"index names, element length differs", C::findOrCreateIndexNameType(4, 10),
         C::findOrCreateIndexNameType(4, 12), false},
        {"index data items", C::findOrCreateIndexDataItemType(4), C::findOrCreateIndexDataItemType(4), true},
        {"edited, a null picture is another picture", C::findOrCreateAlphaNumericEditedType(6, "XXBXX"),
         C::findOrCreateAlphaNumericEditedType(6, nullptr), false},
        {"edited, pictures differ", C::findOrCreateAlphaNumericEditedType(6, "XXBXX"),
         C::findOrCreateAlphaNumericEditedType(6, "XX/XX"), false},
        {"edited, leaves differ", C::findOrCreateNationalEditedType(6, "NNBNN"),
         C::findOrCreateDbcsEditedType(6, "NNBNN"), false},
        {"numeric edited, precision and scale compared", C::findOrCreateNumericEditedType(6, 4, -2, "Z9.99"),
         C::findOrCreateNumericEditedType(6, 3, 0, "Z9.99"), false},
        {"charstring, one null picture", C::findOrCreateCharstringType(8, false, false, false, "X(8)"),
         C::findOrCreateCharstringType(8, false, false, false, nullptr), false},
        {"charstring, both null", C::findOrCreateCharstringType(8, false, false, false, nullptr),
         C::findOrCreateCharstringType(8, false, false, false, nullptr), true},
        {"charstring, string kinds differ", C::findOrCreateCharstringType(8, true, false, false, nullptr),
         C::findOrCreateCharstringType(8, false, true, false, nullptr), false},
        {"national string, same", C::findOrCreateNationalStringType(8, false, false, true, "N(4)"),
         C::findOrCreateNationalStringType(8, false, false, true, "N(4)"), true},
        {"dbcs string, a null picture is another picture", C::findOrCreateDbcsStringType(8, true, false, false, "G(4)"),
         C::findOrCreateDbcsStringType(8, true, false, false, nullptr), false},
    };
    // Compares pointers, so "same" means the builder returned the object it had already created,
    // not a new object with equal fields.
    for (const Case& c : cases)
        EXPECT_EQ(c.first == c.second, c.same) << c.what;

    // Asking for the first and third string kinds gives 5, the sum of two of the bit values 1, 2
    // and 4 that stringChanges below uses for the three kinds.
    EXPECT_EQ(C::findOrCreateCharstringType(8, true, false, true, nullptr)->stringKindBits(), 5);

    // The search-only forms find what the builders made and nothing else.
    TNpacked_decimal wanted{};
    // The record starts value-initialized, so any field not set here is zero. Each field set must
    // equal what the builder wrote: 3 bytes for 5 packed digits, and flags 3 as read back for a
    // signed packed item.
    wanted.leaf = TE_PACKED_DECIMAL;
    wanted.precision = 5;
    wanted.decimalPlaces = 2;
    wanted.flags = 3;
    wanted.byteLength = 3;
    wanted.scale = -2;
    // findType only searches. The case table above already made this packed type, so the result
    // does not depend on which argument is evaluated first. With precision 6 no record matches,
    // and findType answers null instead of creating a type.
    EXPECT_EQ(C::findType(wanted), C::findOrCreatePackedDecimalType(5, -2, true, nullptr));
    wanted.precision = 6;
    EXPECT_EQ(C::findType(wanted), nullptr);
}

// Each kind of created type asked for twice, the second time with one field
// of its record changed that a reader takes meaning from, in both orders: the
// second request never finds the first type (a justified national string
// once answered a request for an unjustified one), and each request asked
// again finds its own type.
template <class Record>
struct FieldChange {
    // Label added to the failure trace for this change.
    const char* field;
    // Edits a copy of the base record in place; each change alters just one field, so a failure
    // points at that field.
    void (*change)(Record&);
};

// Copies base, applies one change, then resets the environment for each order and asks for both
// records. Without the reset, a type left over from the other order would answer the first
// request, and the test could not tell whether the search or the creation gave the answer. Asking
// for each record a second time must return its own earlier object, so a search that matches too
// loosely fails, and so does one that never matches.
template <class Record, class Make>
void eachChangeMakesAnotherType(ExpressionRepresentation& env, const char* kind, const Record& base,
                                std::initializer_list<FieldChange<Record>> changes, Make make)
{
    for (const FieldChange<Record>& c : changes) {
        // Prefixes every failure inside this pass with the kind and the field, for example "zoned,
        // sign kind".
        SCOPED_TRACE(std::string(kind) + ", " + c.field);
        Record other = base;
        c.change(other);
        // false makes the base first and the changed record second, and true reverses the order.
        // This catches a search that ignores the field only when the older record is the one that
        // has it set.
        for (bool changedFirst : {false, true}) {
            env.reset();
            const TypeItem* first = make(changedFirst ? other : base);
            const TypeItem* second = make(changedFirst ? base : other);
            EXPECT_NE(first, second) << (changedFirst ? "the changed record first" : "the base record first");
            EXPECT_EQ(make(changedFirst ? other : base), first);
            EXPECT_EQ(make(changedFirst ? base : other), second);
        }
    }
}

template <class Record>
Record editedRecord(UBYTE4 leaf, const char* picture)
{
    // Shared base for the edited kinds: the given leaf, a 6-byte length and a picture, with all
    // other fields zero. The picture pointer is stored as passed, so callers give literals that
    // outlive the types made.
    Record r{};
    r.leaf = leaf;
    r.length = 6;
    r.picture = picture;
    return r;
}

template <class Record>
void editedChanges(ExpressionRepresentation& env, const char* kind, UBYTE4 leaf, const TypeItem* (*make)(const Record&))
{
    // From the base picture XXBXXX the changes grow the length to 8, swap in XX/XXX, or drop the
    // picture. A null picture must count as different from every picture.
    eachChangeMakesAnotherType<Record>(env, kind, editedRecord<Record>(leaf, "XXBXXX"),
                                       {{"length", [](Record& r) { r.length += 2; }},
                                        {"picture", [](Record& r) { r.picture = "XX/XXX"; }},
                                        {"no picture", [](Record& r) { r.picture = nullptr; }}},
                                       make);
}

template <class Record>
void numericEditedChanges(ExpressionRepresentation& env, const char* kind, UBYTE4 leaf,
                          const TypeItem* (*make)(const Record&))
{
    // Numeric edited base: 6 bytes, 5 digits, scale -2, ZZ9.99. Each change then moves one of the
    // five fields the search compares.
    Record base{};
    base.leaf = leaf;
    base.length = 6;
    base.precision = 5;
    base.scale = -2;
    base.picture = "ZZ9.99";
    eachChangeMakesAnotherType<Record>(env, kind, base,
                                       {{"length", [](Record& r) { r.length = 7; }},
                                        {"precision", [](Record& r) { r.precision = 4; }},
                                        {"scale", [](Record& r) { r.scale = -1; }},
                                        {"picture", [](Record& r) { r.picture = "$Z9.99"; }},
                                        {"no picture", [](Record& r) { r.picture = nullptr; }}},
                                       make);
}

// Shared by zoned and national decimal, which both carry a sign kind; packed has none, so it gets
// its own list in the test below. The signed change flips TN_DecimalSigned with XOR, so it works
// whether or not the base is signed.
template <class Record>
void decimalChanges(ExpressionRepresentation& env, const char* kind, const Record& base,
                    const TypeItem* (*make)(const Record&))
{
    eachChangeMakesAnotherType<Record>(env, kind, base,
                                       {{"precision", [](Record& r) { r.precision = 6; }},
                                        {"decimal places", [](Record& r) { r.decimalPlaces = 1; }},
                                        {"scale", [](Record& r) { r.scale = -1; }},
                                        {"sign kind", [](Record& r) { r.signKind = TN_SignLeadingEmbedded; }},
                                        {"signed", [](Record& r) { r.flags ^= TN_DecimalSigned; }},
                                        {"byte length", [](Record& r) { r.byteLength += 1; }}},
                                       make);
}

template <class Record>
void stringChanges(ExpressionRepresentation& env, const char* kind, UBYTE4 leaf,
                   const TypeItem* (*make)(const Record&, bool, bool, bool))
{
    // An 8-byte base with no flags, picture or expression length. Each change then sets exactly
    // one of these.
    Record base{};
    base.leaf = leaf;
    base.size.length = 8;
    // Wraps the builder with no string kinds, so the one-argument driver can call it; the kinds
    // are checked separately below.
    auto plain = [make](const Record& r) { return make(r, false, false, false); };
    eachChangeMakesAnotherType<Record>(env, kind, base,
                                       {{"length", [](Record& r) { r.size.length = 6; }},
                                        {"justified", [](Record& r) { r.flags |= TN_StringJustified; }},
                                        {"not numeric", [](Record& r) { r.flags |= TN_StringNonNumeric; }},
                                        {"expression length", [](Record& r) { r.expressionLength = 3; }},
                                        {"picture", [](Record& r) { r.picture = "X(8)"; }}},
                                       plain);
    // kinds 1 to 7 covers every non-empty combination of the three bits. 0 is left out because it
    // is the plain request itself. Each pass resets, so the plain type is made fresh, and asking
    // for it again after the kinded request must still return the plain object.
    for (int kinds = 1; kinds < 8; ++kinds) {
        env.reset();
        const TypeItem* none = plain(base);
        const TypeItem* some = make(base, (kinds & 1) != 0, (kinds & 2) != 0, (kinds & 4) != 0);
        EXPECT_NE(none, some) << kind << ", string kinds " << kinds;
        EXPECT_EQ(plain(base), none) << kind << ", string kinds " << kinds;
    }
}

TEST_F(CreatedTypeTest, EveryKindIsFoundOnlyForItsOwnRecord)
{
    using C = CreatedTypeItem;
    // Base records come from DataItemRecord, so they equal what the value builders make. Packed
    // gets its own list because its record has no sign kind to change.
    TNpacked_decimal packed = DataItemRecord::packedDecimal(5, -2, true, nullptr);
    eachChangeMakesAnotherType<TNpacked_decimal>(
        env, "packed", packed,
        {{"precision", [](TNpacked_decimal& r) { r.precision = 6; }},
         {"decimal places", [](TNpacked_decimal& r) { r.decimalPlaces = 1; }},
         {"scale", [](TNpacked_decimal& r) { r.scale = -1; }},
         {"signed", [](TNpacked_decimal& r) { r.flags ^= TN_DecimalSigned; }},
         {"byte length", [](TNpacked_decimal& r) { r.byteLength = 4; }}},
        [](const TNpacked_decimal& r) { return C::findOrCreatePackedDecimalType(r); });
    // Zoned starts from a trailing embedded sign, so the sign-kind change to leading embedded
    // really moves the field.
    decimalChanges<TNzoned_decimal>(env, "zoned",
                                    DataItemRecord::zonedDecimal(5, -2, true, nullptr, TN_SignTrailingEmbedded),
                                    &C::findOrCreateZonedDecimalType);
    // National decimal starts from a trailing separate sign, which the same change also moves.
    decimalChanges<TNnational_decimal>(env, "national decimal",
                                       DataItemRecord::nationalDecimal(5, -2, true, nullptr, TN_SignTrailingSeparate),
                                       &C::findOrCreateNationalDecimalType);
    // Binary signedness lives in TN_BinarySigned rather than the decimal bit. Its byte-length
    // change jumps from 4 to 8.
    eachChangeMakesAnotherType<TNfixed_point_binary>(
        env, "binary", DataItemRecord::fixedPointBinary(5, -2, true, nullptr),
        {{"precision", [](TNfixed_point_binary& r) { r.precision = 6; }},
         {"scale", [](TNfixed_point_binary& r) { r.scale = -1; }},
         {"signed", [](TNfixed_point_binary& r) { r.flags ^= TN_BinarySigned; }},
         {"byte length", [](TNfixed_point_binary& r) { r.byteLength = 8; }}},
        [](const TNfixed_point_binary& r) { return C::findOrCreateFixedPointBinaryType(r); });
    // Index names compare both byte length and element length, as the earlier pair (4, 10) and (4,
    // 12) also showed.
    eachChangeMakesAnotherType<TNindex_name>(env, "index name", DataItemRecord::indexName(4, 10),
                                             {{"byte length", [](TNindex_name& r) { r.byteLength = 8; }},
                                              {"element length", [](TNindex_name& r) { r.elementLength = 12; }}},
                                             [](const TNindex_name& r) { return C::findOrCreateIndexNameType(r); });
    eachChangeMakesAnotherType<TNindex_data_item>(
        env, "index data item", DataItemRecord::indexDataItem(4),
        {{"byte length", [](TNindex_data_item& r) { r.byteLength = 8; }}},
        [](const TNindex_data_item& r) { return C::findOrCreateIndexDataItemType(r); });
    // The five edited kinds share one change list and differ only in leaf and builder. Each driver
    // pass resets the environment, so one kind's types never meet another's.
    editedChanges<TNexternal_float>(env, "external float", TE_EXTERNAL_FLOAT, &C::findOrCreateExternalFloatType);
    editedChanges<TNalpha_numeric_edited>(env, "alphanumeric edited", TE_ALPHA_NUMERIC_EDITED,
                                          &C::findOrCreateAlphaNumericEditedType);
    editedChanges<TNnational_external_float>(env, "national external float", TE_NATIONAL_EXTERNAL_FLOAT,
                                             &C::findOrCreateNationalExternalFloatType);
    editedChanges<TNnational_edited>(env, "national edited", TE_NATIONAL_EDITED, &C::findOrCreateNationalEditedType);
    editedChanges<TNdbcs_edited>(env, "DBCS edited", TE_DBCS_EDITED, &C::findOrCreateDbcsEditedType);
    // Both numeric edited kinds add precision and scale to the compared fields.
    numericEditedChanges<TNnumeric_edited>(env, "numeric edited", TE_NUMERIC_EDITED, &C::findOrCreateNumericEditedType);
    numericEditedChanges<TNnational_numeric_edited>(env, "national numeric edited", TE_NATIONAL_NUMERIC_EDITED,
                                                    &C::findOrCreateNationalNumericEditedType);
    // Passes the builders that take the three string-kind flags; stringChanges calls them both
    // plain and with kinds.
    stringChanges<TNcharstring>(env, "alphanumeric", TE_CHARSTRING, &C::findOrCreateCharstringType);
    stringChanges<TNnational_string>(env, "national", TE_NATIONAL_STRING, &C::findOrCreateNationalStringType);
    // A DBCS string: its length, picture and string kinds.
    eachChangeMakesAnotherType<TNdbcs_string>(
        env, "DBCS", DataItemRecord::dbcsString(8, "G(4)"),
        {{"length", [](TNdbcs_string& r) { r.length = 6; }},
         {"picture", [](TNdbcs_string& r) { r.picture = "G(3)"; }},
         {"no picture", [](TNdbcs_string& r) { r.picture = nullptr; }}},
        [](const TNdbcs_string& r) { return C::findOrCreateDbcsStringType(r, false, false, false); });
    // Resets so the two DBCS requests below are not answered by types left from the loop. The
    // second request sets only the middle string kind.
    env.reset();
    EXPECT_NE(C::findOrCreateDbcsStringType(8, false, false, false, nullptr),
              C::findOrCreateDbcsStringType(8, false, true, false, nullptr));
}

TEST_F(CreatedTypeTest, NumberingRestartsWithTheEnvironment)
{
    // The first two types created in this environment are numbered 0 and 1 in creation order under
    // module 0xFFFFFFFF, whatever their kind.
    const TypeItem* first = CreatedTypeItem::findOrCreatePackedDecimalType(5, 0, true, nullptr);
    const TypeItem* second = CreatedTypeItem::findOrCreateIndexDataItemType(2);
    EXPECT_EQ(first->unsimplifiedTypeIndex().module, 0xFFFFFFFFu);
    EXPECT_EQ(first->unsimplifiedTypeIndex().index, 0u);
    EXPECT_EQ(second->unsimplifiedTypeIndex().index, 1u);
    EXPECT_TRUE(first->isCreated());
    EXPECT_TRUE(first->isConstructed());
    // findSynthesizedType looks up by module and number. The same number under 0xFFFFFFFE, the
    // module that static types use, finds no created type.
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(TYPE_INDEX{0xFFFFFFFFu, 1}), second);
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(TYPE_INDEX{0xFFFFFFFEu, 1}), nullptr);

    // A type made from the created index is the created type itself.
    TypeItem viaIndex(first->unsimplifiedTypeIndex());
    // Building a TypeItem from the created index resolves to the created packed record, so the
    // kind and the 3-byte size of 5 packed digits come through.
    EXPECT_EQ(viaIndex.kind(), t_packedDecimal);
    EXPECT_EQ(viaIndex.typeSize(), 3u);

    // reset empties the list and restarts numbering. The same request then gets number 0 again,
    // and the count is back to 1.
    env.reset();
    EXPECT_EQ(env.createdTypes().count(), 0u);
    const TypeItem* again = CreatedTypeItem::findOrCreatePackedDecimalType(5, 0, true, nullptr);
    EXPECT_EQ(again->unsimplifiedTypeIndex().index, 0u);
    EXPECT_EQ(env.createdTypes().count(), 1u);
}

TEST_F(CreatedTypeTest, CopiesTellWhetherTheirCreatedTypeWasFinished)
{
    // A copy may settle on a created type only once that type is finished;
    // an item assigned a type still being built forgets that its earlier
    // one was.
    const TypeItem* finished = CreatedTypeItem::findOrCreatePackedDecimalType(5, 0, true, nullptr);
    const TypeItem* building = new UnfinishedType; // the environment owns it
    // Stops here if the unfinished type ever reports itself constructed, since the checks after it
    // would then prove nothing.
    ASSERT_FALSE(building->isConstructed());
    // An AsAssigned copy takes on the constructed state of its source.
    EXPECT_TRUE(TypeItem(*finished, TypeItem::AsAssigned{}).isConstructed());
    EXPECT_FALSE(TypeItem(*building, TypeItem::AsAssigned{}).isConstructed());
    TypeItem assigned;
    // Assignment follows each source in turn: finished, then still building, then finished again.
    // The flag is therefore neither sticky once set nor sticky once cleared.
    assigned = *finished;
    EXPECT_TRUE(assigned.isConstructed());
    assigned = *building;
    EXPECT_FALSE(assigned.isConstructed());
    assigned = *finished;
    EXPECT_TRUE(assigned.isConstructed());
}

TEST_F(CreatedTypeTest, StaticTypes)
{
    // Static, because getStaticType hands back this same address, so the table keeps the pointer
    // and the entry must outlive its registration. Only leaf and byteLength are set, and the size
    // of 4 comes from byteLength.
    static _TYPE_ENTRY entry{};
    entry.packed.leaf = TE_PACKED_DECIMAL;
    entry.packed.byteLength = 4;
    TYPE_INDEX made = CreatedTypeItem::makeStaticType(&entry);
    // Static types take module 0xFFFFFFFE. The next number in that module and the same number
    // under the created module both miss.
    EXPECT_EQ(made.module, 0xFFFFFFFEu);
    EXPECT_EQ(CreatedTypeItem::getStaticType(made), &entry);
    EXPECT_EQ(CreatedTypeItem::getStaticType(TYPE_INDEX{made.module, made.index + 1}), nullptr);
    EXPECT_EQ(CreatedTypeItem::getStaticType(TYPE_INDEX{0xFFFFFFFFu, made.index}), nullptr);

    // A TypeItem built from a static index reads the registered entry directly.
    TypeItem t(made);
    EXPECT_EQ(t.typeEntry(), &entry);
    EXPECT_EQ(t.typeSize(), 4u);
    EXPECT_EQ(typeEntryCalls(), 0u) << "a static type never asks the host";
}

TEST_F(CreatedTypeTest, StaticTypesFollowTheirOwnersAndAreBounded)
{
    // An owner registering its entry on every request does not grow the
    // table; an entry its owner frees is taken out and its index answers
    // nothing again, not even after another entry is made.
    auto owned = std::make_unique<_TYPE_ENTRY>();
    owned->packed.leaf = TE_PACKED_DECIMAL;
    owned->packed.byteLength = 3;
    const TYPE_INDEX first = CreatedTypeItem::makeStaticType(owned.get());
    // Registering one pointer again returns its first index, so ten requests add nothing to the
    // table.
    for (int request = 0; request < 10; ++request)
        EXPECT_EQ(CreatedTypeItem::makeStaticType(owned.get()).index, first.index);
    EXPECT_EQ(TypeItem(first).typeSize(), 3u);

    // The table keeps the address it was given, so forgetting must come before the free. After
    // that, the index answers null.
    CreatedTypeItem::forgetStaticType(owned.get());
    owned.reset();
    EXPECT_EQ(CreatedTypeItem::getStaticType(first), nullptr);
    static _TYPE_ENTRY later{};
    later.packed.leaf = TE_PACKED_DECIMAL;
    later.packed.byteLength = 9;
    // A new registration after the forget gets a fresh index, and the forgotten one stays empty.
    const TYPE_INDEX next = CreatedTypeItem::makeStaticType(&later);
    EXPECT_NE(next.index, first.index);
    EXPECT_EQ(CreatedTypeItem::getStaticType(first), nullptr) << "a forgotten index is not reused";

    // The table is bounded: filling it ends in an error, not in growth.
    static _TYPE_ENTRY many[CreatedTypeItem::staticTypeLimit + 1];
    // Starts at 0, so the check below fails if nothing throws.
    int code = 0;
    try {
        for (_TYPE_ENTRY& e : many)
            CreatedTypeItem::makeStaticType(&e);
    } catch (const InvalidOp& e) {
        code = e.code();
    }
    EXPECT_EQ(code, InvalidOp::RTRC_Other);
    // The failed registration leaves `later` registered.
    EXPECT_EQ(CreatedTypeItem::getStaticType(next), &later) << "entries made before stay";
}

TEST_F(CreatedTypeTest, IndexFindersAndDecorations)
{
    // A host record for a 4-byte class named x.
    TYPE_INDEX klass = records().classType({.name = "x", .byteSize = 4});
    // Wrapping a host index keeps that index and the host's own entry, and a second request finds
    // the same object.
    const TypeItem* a = CreatedTypeItem::findOrCreateType(klass);
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(klass), a);
    EXPECT_EQ(a->typeIndex(), klass);
    EXPECT_EQ(a->typeEntry(), records().type(klass));
    // An index 100 beyond the class was never registered, so nothing is found.
    EXPECT_EQ(CreatedTypeItem::findType(TYPE_INDEX{klass.module, klass.index + 100}), nullptr);

    TYPE_INDEX decorated{};
    // A decoration record whose modifier points at the class.
    records().newType(TE_DECORATION, &decorated).modifier.type = klass;
    TypeItem d(decorated, records().type(decorated), false);
    // findDecoratedType follows the modifier to the created type for klass, which is the object
    // made above.
    EXPECT_EQ(CreatedTypeItem::findDecoratedType(d), a);
    // A type that is not a decoration, whether created or from a bare index, throws RTRC_Other
    // instead of answering null.
    EXPECT_EQ(invalidOpCode([&] { CreatedTypeItem::findDecoratedType(*a); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findDecoratedType(TypeItem(130u)); }), InvalidOp::RTRC_Other);

    // Simplification looks through a decoration and marks it.
    TypeItem simplified(decorated);
    EXPECT_EQ(simplified.typeIndex(), klass);
    EXPECT_TRUE(simplified.hasFlag(TypeFlags::decorated));
}

TEST_F(CreatedTypeTest, SharedQualifiersOverAnIndex)
{
    TYPE_INDEX sharedIndex{};
    // A shared qualifier over index 130 with block factor 4; a TypeItem built from it carries
    // upcShared.
    _TYPE_ENTRY& e = records().newType(TE_UPC_SHARED, &sharedIndex);
    e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
    e.upcshared.factor.blockFactor = 4;
    TypeItem base(sharedIndex);
    ASSERT_TRUE(base.hasFlag(TypeFlags::upcShared));

    // A 32-bit unsigned integer type from the host, used as the element to qualify.
    TYPE_INDEX element = records().integerType(32, false);
    // With a shared base, the created type keeps the element's index but takes the shared flag and
    // the block factor of 4 from the base, not the base's own qualified type.
    const TypeItem* shared = CreatedTypeItem::findOrCreateType(element, &base);
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->hasFlag(TypeFlags::upcShared));
    EXPECT_EQ(shared->sharedBlockElements(), 4u);
    EXPECT_EQ(shared->typeIndex(), element);
    // A second request with the same base finds it, and a request without a base gives a
    // different, plain object.
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(element, &base), shared) << "found again";
    EXPECT_NE(CreatedTypeItem::findOrCreateType(element), shared) << "the plain type is another";

    // A base that is not shared is no shared base.
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(element, &*CreatedTypeItem::findOrCreateType(element)),
              CreatedTypeItem::findOrCreateType(element));
}

} // namespace
