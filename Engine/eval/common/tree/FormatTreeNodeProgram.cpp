/*
 * Turns a program variable's node into display text, choosing a formatter from the node's type.
 * formatProgramValue is the dispatcher. It first makes sure a member or element node is loaded. It
 * then sends primitive type codes to formatPrimitive, Fortran character data to
 * formatFortranCharacter, each leaf kind it names to its own formatter, and the remaining pointers
 * and arrays to address or array formatting. formatType_ drives every choice, and a failure is an
 * InvalidOp that carries a function name and a source line. formatCharacters and formatArray
 * produce character strings and arrays in the representation the caller asks for.
 */
#include "tree/FormatNesting.h"
#include "tree/FormatTreeNode.h"

#include <vector>

#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/DebugType.h"
#include "tree/FormatByType.h"
#include "types/PrimitiveType.h"

using namespace FormatByType;

namespace {

// Function text given to the trace and to each InvalidOp the dispatcher raises, so that reports
// name the dispatcher and not a helper.
const char programName[] = "ByteString FormatTreeNode::formatProgramValue(DBG_REPS, UBYTE4) const";

// Records the kind that cannot be formatted in the trace, then throws. Being noreturn lets the
// dispatcher end on this call without returning a value.
[[noreturn]] void cannotFormat(unsigned kind, unsigned line)
{
    SVC::fTrace(programName, line, "Cannot format type %d", static_cast<int>(kind));
    throw InvalidOp(InvalidOp::RTRC_InvalidFormat, programName, line);
}

} // namespace

ByteString FormatTreeNode::formatProgramValue(DBG_REPS rep, unsigned int maxLength) const
{
    // Loading changes the node, so the const method works through a non-const pointer to itself.
    FormatTreeNode* self = const_cast<FormatTreeNode*>(this);
    // A member or element is loaded on first use; bytes that could not be
    // read (all of them) are no value.
    if (parent() != nullptr && !isLoaded())
        self->loadThisNode(loadNode);
    // A node that is still not loaded is an error unless the loader flagged a load error, whose
    // kept text the formatters below show instead.
    if (parent() != nullptr && !isLoaded() && (flags2() & flag2LoadError) == 0)
        throw InvalidOp(InvalidOp::RTRC_InvalidReference, programName, __LINE__);

    const TypeItem& type = formatType_;
    // Module 0 marks a primitive type, and its index is the primitive code.
    if (type.typeIndex().module() == 0) {
        const unsigned code = type.typeIndex().index();
        // These two codes are shown as a fixed placeholder, without reading any bytes.
        if (code == 195 || code == 202)
            return text("{...}");
        if (!PrimitiveType::isPointerForm(code)) {
            const PrimitiveType* primitive = PrimitiveType::find(code);
            // An unknown code, or one whose size is zero, has nothing to read.
            if (primitive == nullptr || primitive->size == 0)
                cannotFormat(code, __LINE__);
            ByteString kept;
            if (keptLoadError(*this, kept))
                return kept;
            // Called for its check that the node holds the primitive's size in bytes; its result
            // is not used here.
            valueBytes(*this, primitive->size, programName, __LINE__);
        }
        // Pointer forms skip the size check and reach formatPrimitive, which reads them as
        // addresses.
        return formatPrimitive(rep, code, maxLength);
    }
    // Checked before the type entry is fetched, because Fortran text is read by its size alone.
    if (DebugType::isFortranCharacter(type))
        return formatFortranCharacter(rep);
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, programName, __LINE__);
    switch (e->leaf) {
    case TE_PACKED_DECIMAL:
    case TE_ZONED_DECIMAL:
    case TE_FIXED_POINT_BINARY: return formatDisplayNumber(rep);
    case TE_NATIONAL_DECIMAL: return formatNationalDecimal(rep);
    case TE_NATIONAL_STRING: return formatNationalString(rep, maxLength);
    case TE_INDEX_NAME: return formatIndexName(rep);
    case TE_INDEX_DATA_ITEM: return formatIndexDataItem(rep);
    case TE_EXTERNAL_FLOAT: return formatExternalFloat(rep);
    case TE_ALPHA_NUMERIC_EDITED: return formatAlphaNumericEdited(rep);
    case TE_NUMERIC_EDITED: return formatNumericEdited(rep);
    case TE_NATIONAL_EXTERNAL_FLOAT: return formatNationalExternalFloat(rep);
    case TE_NATIONAL_EDITED: return formatNationalEdited(rep);
    case TE_NATIONAL_NUMERIC_EDITED: return formatNationalNumericEdited(rep);
    case TE_FILE_DESCRIPTOR: return formatFileDesc(rep);
    case TE_DBCS_STRING: return formatDbcsString(rep, maxLength);
    case TE_DBCS_EDITED: return formatDbcsEdited(rep);
    case TE_ENUM:
    case TE_ENUM2: return formatEnum(rep, maxLength);
    case TE_INTEGER: return formatBitstring(rep);
    case TE_CHARSTRING: return formatCharacters(rep);
    case TE_CLASS:
    case TE_GROUP:
    case TE_STRUCT:
    case TE_F90_ALLOCATABLE: {
        // An aggregate none of whose bytes could be read (shared data another
        // thread holds) shows its load error once, not once per member.
        ByteString keptAggregate;
        if (keptLoadError(*this, keptAggregate))
            return keptAggregate;
        // Past the nesting limit the members are not made: dots stand for
        // them.
        const FormatNesting nesting;
        if (nesting.tooDeep())
            return SVC::debuggerVersion()->addressForms == 0 ? emptyText() : nestedTooDeeply();
        // The members are the node's children, made here when the host has
        // not asked for them yet.
        unsigned count = 0;
        // QueryStructInfo is tried first. QueryClassInfo runs only when that returns a nonzero
        // status and children are still missing, and its counts are discarded.
        if (!hasChildren() && QueryStructInfo(count) != 0 && !hasChildren()) {
            unsigned members = 0, bases = 0;
            TYPE_INDEX index{};
            QueryClassInfo(members, bases, index);
        }
        return formatClassOrStructure(rep, maxLength);
    }
    default: break;
    }
    // Reached for leaves the switch does not name. The pointer and array flags then decide, and
    // anything else cannot be formatted.
    if (type.hasFlag(TypeFlags::pointer)) {
        ByteString kept;
        if (keptLoadError(*this, kept))
            return kept;
        return languageAddress(formatAddress(getLocation(), rep, type.pointee(), maxLength));
    }
    if (type.hasFlag(TypeFlags::array))
        return formatArray(rep, maxLength);
    cannotFormat(e->leaf, __LINE__);
}

ByteString FormatTreeNode::formatCharacters(DBG_REPS rep) const
{
    ByteString kept;
    if (formatEntry(*this, formatType_, {TE_CHARSTRING}, kept, __PRETTY_FUNCTION__, __LINE__) == nullptr)
        return kept;
    const unsigned size = valueSize(*this);
    const unsigned char* data = valueBytes(*this, size, __PRETTY_FUNCTION__, __LINE__);
    // Representation 1 gives every byte in hexadecimal inside X'...'. Representation 22 gives the
    // bytes as a string exactly the value's size long; any other representation throws.
    if (rep == 1)
        return text("X'" + hexDigits(data, size) + "'");
    if (rep != 22)
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    return formatString(reinterpret_cast<const char*>(data), size, size, false);
}

// Fortran text has no terminator: exactly its length is read and shown.
ByteString FormatTreeNode::formatFortranCharacter(DBG_REPS rep) const
{
    const std::uint64_t size = formatType_.typeSize();
    // The size must fit the unsigned count that the read takes, and a zero size has no text to
    // show.
    if (size == 0 || size > 0x7FFFFFFF)
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    const DebuggeeLocation location = debuggeeAddress();
    if (location.kind() != DebuggeeLocation::debuggeeMemory)
        throw InvalidOp(InvalidOp::RTRC_InvalidReference, __PRETTY_FUNCTION__, __LINE__);
    std::vector<unsigned char> data(static_cast<std::size_t>(size), 0);
    // A short read is an error, not shorter text.
    if (location.read(data.data(), static_cast<unsigned>(size)) < size)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    // Same choice of representations as formatCharacters, but the hexadecimal form is wrapped in
    // Z'...'.
    if (rep == 1)
        return text("Z'" + hexDigits(data.data(), size) + "'");
    if (rep != 22)
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    return formatString(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(size),
                        static_cast<unsigned>(size), false);
}

ByteString FormatTreeNode::formatArray(DBG_REPS rep, unsigned int maxLength) const
{
    const DebuggeeLocation location = debuggeeAddress();
    const TypeItem& element = formatType_.dereference();
    switch (rep) {
    case 6:
    case 23: {
        // The text of a character array never runs past the array (one
        // whose bounds cannot be had is read as a pointer's text is).
        TypeItem::Dimension dimension;
        bool known = false;
        // getDimension may throw when it cannot get the bounds; that is treated like an unknown
        // count.
        try {
            formatType_.getDimension(dimension);
            known = !dimension.countUnknown && dimension.count >= 0;
        } catch (const InvalidOp&) {
        }
        // An array of zero elements shows empty text. Under representation 23 this is two quote
        // marks when quoting is on.
        if (known && dimension.count == 0) {
            if (rep == 23)
                return quoteText_ ? text("\"\"") : formatString("", 0, maxLength, false);
            return formatStringOther("", 0, maxLength, true);
        }
        // A count of 0 passed here means no bound, so the text is read as a pointer's text would
        // be.
        return formatAddressAsString(location, rep, element, maxLength,
                                     known ? static_cast<std::uint64_t>(dimension.count) : 0);
    }
    // Only the hexadecimal address form is passed through the language's wrapping.
    case 9: return languageAddress(formatAddressAsHex(location));
    case 10: return formatAddressAsDecimal(location);
    case 11: return formatAddressAsArray(location, element, maxLength);
    default: throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    }
}
