/*
 * Builds and serves the process-wide table of data-type rows. The constructor makes each row a
 * function-local static FormatInfo, and addType files it three ways: by data type in byType_, by
 * list index in byListIndex_, and in each language list whose bit is set. QueryTypes,
 * QueryTypeRepresentations and SetDefaultRep reach rows by data type. resultTypes picks a result
 * node's row, by programDataType or, for SQL host variables, by list index. The static helpers
 * read a row given to them, without the table.
 */
#include "tree/DebugType.h"

#include "HostStatusCodes.h"
#include "services/InvalidOp.h"
#include "types/SqlTypeCodes.h"
#include "types/SqlTypeEntry.h"
#include "types/TypeItem.h"

namespace {

// A bit's position is the index of the list addType fills: bit 0 C, 1 C++, 2 Fortran, 3 the
// parallel language, 4 COBOL. langAll also sets bits past the five lists, which addType never
// reads.
enum : unsigned {
    langC = 1,
    langCPP = 2,
    langFortran = 4,
    langParallel = 8,
    langCOBOL = 16,
    langAll = 255
};

// The function name resultTypes puts in its InvalidOp.
const char resultTypesName[] = "const DebugType::FormatInfo* DebugType::resultTypes(const TypeItem&, unsigned32) const";

// Which of the five lists a language code reads.
unsigned listOfLanguage(unsigned language)
{
    // Each language code maps to the list whose index is its bit's position above: 2 to list 1, 11
    // to 2, 15 to 3, 6 to 4. Any other code reads the C list, list 0.
    switch (language) {
    case 2: return 1;
    case 11: return 2;
    case 15: return 3;
    case 6: return 4;
    default: return 0;
    }
}

} // namespace

DebugType& DebugType::instance()
{
    // Made under the runtime's guard for statics: two threads racing the
    // first use get the one table.
    static DebugType* table = new DebugType;
    return *table;
}

DebugType::DebugType()
{
    // Every slot starts null or zero, so a data type or list index that addType never fills reads
    // as having no row, and each list count starts at 0.
    for (auto& p : byType_)
        p = nullptr;
    for (auto& p : byListIndex_)
        p = nullptr;
    for (auto& list : lists_)
        for (auto& code : list)
            code = 0;
    for (auto& n : counts_)
        n = 0;

    // Pairs are written result, representation; a result of 5 ends a list
    // of fewer than six pairs.
    static FormatInfo char1(1, 0, 22, 0, 2, 0, 1, 0, 4, 0, 3, 0, 5);
    // The rows are static so that the pointers addType stores outlive the constructor. char1 has
    // six pairs, the last (0,5), so its closing 5 is a representation, not the end marker.
    addType(1, 0, char1, langAll);
    static FormatInfo wchar(19, 0, 22, 0, 1, 0, 2, 0, 4, 0, 3, 0, 5);
    addType(19, 9, wchar, langAll);
    static FormatInfo integer(3, 0, 2, 0, 1, 0, 4, 0, 3, 5);
    addType(3, 2, integer, langAll);
    // Type 1 is registered a second time; this row replaces the first one.
    static FormatInfo char2(1, 0, 22, 0, 2, 0, 1, 0, 4, 0, 3, 0, 5);
    // addType also appends type 1 to every list again, so each list holds 1 twice, and list index
    // 0 now points to char2.
    addType(1, 0, char2, langAll);
    static FormatInfo floating(2, 0, 8, 0, 1, 5);
    addType(2, 1, floating, langAll);
    // The list ends at the 5 after (3,11): four pairs, (2,19), (1,9), (1,10), (3,11).
    static FormatInfo pointer(4, 2, 19, 1, 9, 1, 10, 3, 11, 5);
    addType(4, 3, pointer, langAll);
    static FormatInfo function(22, 0, 9, 0, 10, 5);
    addType(22, 12, function, langAll);
    // Six pairs, the last (0,6), so no end marker is needed: the FormatInfo constructor stops
    // after six.
    static FormatInfo charPointer(5, 0, 23, 1, 9, 1, 10, 3, 11, 2, 19, 0, 6);
    addType(5, 4, charPointer, langAll);
    static FormatInfo wcharPointer(20, 0, 23, 1, 9, 1, 10, 3, 11, 2, 19, 0, 6);
    addType(20, 10, wcharPointer, langAll);
    static FormatInfo array(6, 3, 11, 1, 9, 1, 10, 5);
    addType(6, 5, array, langAll);
    static FormatInfo charArray(7, 0, 23, 3, 11, 1, 9, 1, 10, 0, 6, 5);
    addType(7, 6, charArray, langAll);
    static FormatInfo wcharArray(21, 0, 23, 3, 11, 1, 9, 1, 10, 0, 6, 5);
    addType(21, 11, wcharArray, langAll);
    static FormatInfo boolean(18, 0, 17, 0, 2, 0, 1, 0, 4, 0, 3, 5);
    addType(18, 8, boolean, langAll);
    static FormatInfo reference(26, 0, 23, 0, 9, 0, 10, 5);
    // Every list but COBOL's offers references.
    addType(26, 20, reference, langC | langCPP | langFortran | langParallel);
    static FormatInfo fortranPointer(25, 2, 19, 1, 9, 1, 10, 5);
    addType(25, 19, fortranPointer, langFortran);
    static FormatInfo sharedArray(23, 3, 11, 5);
    addType(23, 17, sharedArray, langParallel);
    static FormatInfo sharedPointer(24, 2, 19, 0, 20, 0, 9, 5);
    addType(24, 18, sharedPointer, langParallel);
    static FormatInfo structure(15, 4, 12, 5);
    // Only the C++ and COBOL lists offer structures, though byType finds the row whatever the
    // language.
    addType(15, 7, structure, langCPP | langCOBOL);
    // The second row of data type 15, which only resultTypes hands out.
    static FormatInfo sqlStructure(15, 2, 12, 5);
    // Set outside addType, so data type 15 keeps the row above and no list gains an entry.
    byListIndex_[13] = &sqlStructure;
    static FormatInfo type9(9, 0, 2, 0, 1, 5);
    // Type 9 is offered in the C list as well as COBOL's.
    addType(9, 14, type9, langC | langCOBOL);
    static FormatInfo type11(11, 0, 2, 0, 1, 5);
    addType(11, 15, type11, langCOBOL);
    static FormatInfo type10(10, 0, 2, 0, 1, 5);
    addType(10, 21, type10, langCOBOL);
    static FormatInfo type27(27, 0, 2, 0, 1, 5);
    addType(27, 22, type27, langCOBOL);
    static FormatInfo type40(40, 0, 22, 0, 1, 5);
    addType(40, 16, type40, langCOBOL);
    static FormatInfo type28(28, 0, 22, 0, 1, 5);
    addType(28, 23, type28, langCOBOL);
    static FormatInfo type29(29, 0, 2, 0, 1, 5);
    addType(29, 24, type29, langCOBOL);
    static FormatInfo type30(30, 0, 2, 0, 1, 5);
    addType(30, 25, type30, langCOBOL);
    static FormatInfo type31(31, 0, 2, 0, 1, 5);
    addType(31, 26, type31, langCOBOL);
    static FormatInfo type32(32, 0, 22, 0, 1, 5);
    addType(32, 27, type32, langCOBOL);
    static FormatInfo type33(33, 0, 2, 0, 1, 5);
    addType(33, 28, type33, langCOBOL);
    static FormatInfo type34(34, 0, 2, 0, 1, 5);
    addType(34, 29, type34, langCOBOL);
    static FormatInfo type35(35, 0, 22, 0, 1, 5);
    addType(35, 30, type35, langCOBOL);
    static FormatInfo type36(36, 0, 2, 0, 1, 5);
    addType(36, 31, type36, langCOBOL);
    // A row of a single pair, (0,22).
    static FormatInfo type37(37, 0, 22, 5);
    addType(37, 32, type37, langCOBOL);
    static FormatInfo type38(38, 0, 22, 0, 1, 5);
    addType(38, 34, type38, langCOBOL);
    static FormatInfo type39(39, 0, 22, 0, 1, 5);
    addType(39, 33, type39, langCOBOL);
}

void DebugType::addType(int type, int listIndex, FormatInfo& row, unsigned int languages)
{
    // A second call for the same type or index overwrites the pointer, while the type is appended
    // to the lists once more.
    byType_[type] = &row;
    byListIndex_[listIndex] = &row;
    for (unsigned list = 0; list < 5; ++list) {
        if ((languages & (1u << list)) != 0)
            lists_[list][counts_[list]++] = static_cast<unsigned>(type);
    }
}

// The list points into the table's own array, not a copy.
void DebugType::QueryTypes(unsigned int& count, unsigned int*& list, unsigned int language) const
{
    unsigned which = listOfLanguage(language);
    count = static_cast<unsigned>(counts_[which]);
    list = const_cast<unsigned int*>(lists_[which]);
}

const DebugType::FormatInfo* DebugType::byType(DBG_TYPE type) const
{
    // A type inside the range whose slot was never filled, such as 8 or 12, also gives null.
    if (type < 1 || type > 40)
        return nullptr;
    return byType_[type];
}

const DebugType::FormatInfo* DebugType::byListIndex(unsigned index) const
{
    // Indexes that were never filled read null as well.
    return index < listIndexCount ? byListIndex_[index] : nullptr;
}

std::uint16_t DebugType::QueryTypeRepresentations(DBG_TYPE type, unsigned int& count, unsigned int*& list) const
{
    // The const_cast lets the host receive writable pointers into the row's own arrays.
    FormatInfo* row = const_cast<FormatInfo*>(byType(type));
    if (row == nullptr) {
        count = 0;
        list = nullptr;
        return statusFailure;
    }
    count = row->count();
    list = row->reps32();
    return 0;
}

std::uint16_t DebugType::QueryTypeRepresentations(DBG_TYPE type, unsigned short& count, unsigned short*& reps,
                                                  unsigned short*& results) const
{
    FormatInfo* row = const_cast<FormatInfo*>(byType(type));
    if (row == nullptr) {
        count = 0;
        reps = nullptr;
        return statusFailure;
    }
    count = row->count();
    reps = row->reps16();
    // results is tested as it comes in: a caller passing null gets count and reps only. On failure
    // results keeps whatever it held.
    if (results != nullptr)
        results = row->res16();
    return 0;
}

std::uint16_t DebugType::SetDefaultRep(DBG_TYPE type, DBG_REPS rep)
{
    FormatInfo* row = const_cast<FormatInfo*>(byType(type));
    if (row == nullptr)
        return statusFailure;
    // Relays the row's status: 0 when rep is one of its representations, else failure with the
    // default unchanged.
    return row->SetDefaultRep(rep);
}

const DebugType::FormatInfo* DebugType::resultTypes(const TypeItem& type, unsigned int) const
{
    // Only a non-primitive type (module not 0) has an entry to test; a primitive one goes to
    // programDataType with none.
    const _TYPE_ENTRY* e = type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
    if (!SqlTypeEntry::isSqlEntry(e)) {
        const DBG_TYPE shown = programDataType(type);
        // programDataType's 0, and any code without a row, both end in the throw.
        const FormatInfo* row = shown > 0 && static_cast<unsigned>(shown) < typeCount ? byType_[shown] : nullptr;
        if (row == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, resultTypesName, 430);
        return row;
    }
    SqlTypeEntry entry(*e);
    // An SQL array of any element type uses the array row, list index 5, before its SQL type is
    // looked at.
    if (entry.elementCount() > 0)
        return byListIndex_[5];
    switch (entry.sqlType()) {
    case sqlFloat:
    // The plain and nullable codes of each SQL type map to the same row.
    case sqlNullable(sqlFloat): return byListIndex_[1];
    case sqlDecfloat:
    case sqlNullable(sqlDecfloat): {
        // Data type 2 as decimal floating point is formatted in
        // representation 8 alone: the hexadecimal form of the floating-point
        // row is not offered, as no formatter serves it.
        static FormatInfo decimalFloat(2, 0, 8, 5);
        // This row lives in none of the table's arrays, so neither SetDefaultRep nor
        // QueryTypeRepresentations reaches it.
        return &decimalFloat;
    }
    // Decimal uses list index 14 (data type 9), integers 15 (11), numeric 21 (10), the file and
    // SQLCA types 13 (the second row of 15), and the text, binary and locator types 16 (40).
    case sqlDecimal:
    case sqlNullable(sqlDecimal): return byListIndex_[14];
    case sqlBigint:
    case sqlNullable(sqlBigint):
    case sqlInteger:
    case sqlNullable(sqlInteger):
    case sqlSmallint:
    case sqlNullable(sqlSmallint): return byListIndex_[15];
    case sqlNumeric:
    case sqlNullable(sqlNumeric): return byListIndex_[21];
    case sqlBlobFile:
    case sqlNullable(sqlBlobFile):
    case sqlClobFile:
    case sqlNullable(sqlClobFile):
    case sqlDbclobFile:
    case sqlNullable(sqlDbclobFile):
    // sqlSqlca has no nullable case; its nullable code falls to the default and throws.
    case sqlSqlca: return byListIndex_[13];
    case sqlBlob:
    case sqlNullable(sqlBlob):
    case sqlClob:
    case sqlNullable(sqlClob):
    case sqlDbclob:
    case sqlNullable(sqlDbclob):
    case sqlVarchar:
    case sqlNullable(sqlVarchar):
    case sqlChar:
    case sqlNullable(sqlChar):
    case sqlLongVarchar:
    case sqlNullable(sqlLongVarchar):
    case sqlVargraphic:
    case sqlNullable(sqlVargraphic):
    case sqlGraphic:
    case sqlNullable(sqlGraphic):
    case sqlLongVargraphic:
    case sqlNullable(sqlLongVargraphic):
    case sqlVarbinaryLong:
    case sqlNullable(sqlVarbinaryLong):
    case sqlVarbinary:
    case sqlNullable(sqlVarbinary):
    case sqlBinary:
    case sqlNullable(sqlBinary):
    case sqlBlobLocator:
    case sqlNullable(sqlBlobLocator):
    case sqlClobLocator:
    case sqlNullable(sqlClobLocator):
    case sqlDbclobLocator:
    case sqlNullable(sqlDbclobLocator):
    case sqlResultSetLocator:
    case sqlNullable(sqlResultSetLocator):
    case sqlTableLocator:
    case sqlNullable(sqlTableLocator):
    case sqlFileName: return byListIndex_[16];
    default: throw InvalidOp(InvalidOp::RTRC_Other, resultTypesName, 430);
    }
}

DBG_REPS DebugType::defaultRepresentation(const FormatInfo& row)
{
    // A default index past the count falls back to the first representation: a row of 2 pairs
    // whose default index is 3 gives representation(0).
    return row.representation(row.defaultIndex() < row.count() ? row.defaultIndex() : 0);
}

bool DebugType::offers(const FormatInfo& row, DBG_REPS rep)
{
    // Only the first count representations are read, so the zeroed slots beyond them never match.
    for (unsigned i = 0; i < row.count(); ++i)
        if (row.representation(i) == rep)
            return true;
    return false;
}

std::string DebugType::representationText(DBG_REPS rep)
{
    const char* what = nullptr;
    switch (rep) {
    case 1: what = "hexadecimal"; break;
    case 2: what = "decimal"; break;
    case 3: what = "octal"; break;
    case 4: what = "binary"; break;
    case 5: what = "character with escapes"; break;
    case 6: what = "text pointed to"; break;
    case 8: what = "floating point"; break;
    case 9: what = "address in hexadecimal"; break;
    case 10: what = "address in decimal"; break;
    case 11: what = "array of elements"; break;
    case 12: what = "structure"; break;
    case 17: what = "boolean"; break;
    case 19: what = "address"; break;
    case 20: what = "shared address"; break;
    case 21: what = "raw bytes"; break;
    case 22: what = "character"; break;
    case 23: what = "text pointed to"; break;
    default: break;
    }
    // E.g. 8 gives "8 (floating point)", 7 gives "7", and 6 and 23 both name the text pointed to.
    std::string text = std::to_string(rep);
    if (what != nullptr)
        text += std::string(" (") + what + ")";
    return text;
}
