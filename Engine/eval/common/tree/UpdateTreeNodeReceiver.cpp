// The node as the receiver of the assignment whose value an update stores.

#include <cctype>
#include <string>

#include "services/EvaluationEnvironment.h"
#include "tree/UpdateTreeNode.h"
#include "types/PrimitiveType.h"

// A MOVE stores into each leaf listed here; storedInType asks this only in a COBOL environment, so
// elsewhere these leaves give no stored-in type.
bool UpdateTreeNode::cobolElementaryLeaf(unsigned leaf)
{
    switch (leaf) {
    case TE_CHARSTRING:
    case TE_PACKED_DECIMAL:
    case TE_FIXED_POINT_BINARY:
    case TE_ZONED_DECIMAL:
    case TE_NATIONAL_DECIMAL:
    case TE_NATIONAL_STRING:
    case TE_INDEX_NAME:
    case TE_INDEX_DATA_ITEM:
    case TE_EXTERNAL_FLOAT:
    case TE_ALPHA_NUMERIC_EDITED:
    case TE_NUMERIC_EDITED:
    case TE_NATIONAL_EXTERNAL_FLOAT:
    case TE_NATIONAL_EDITED:
    case TE_NATIONAL_NUMERIC_EDITED:
    case TE_DBCS_STRING:
    case TE_DBCS_EDITED: return true;
    default: return false;
    }
}

bool UpdateTreeNode::isFortranCharacter() const
{
    // Only Fortran treats a one-byte character array as a single CHARACTER value; in C the same
    // type model is an ordinary array and is refused below.
    if (environmentLanguage() != EvaluationEnvironment::languageFortran)
        return false;
    const TypeItem& type = dataType();
    if (!type.hasFlag(TypeFlags::array) || type.hasFlag(TypeFlags::pointer))
        return false;
    const TypeItem& element = type.dereference();
    const EvaluatorTypeIndex& index = element.typeIndex();
    // Element must be a module-0 primitive with no type entry; the wide characters are left out,
    // so only one-byte elements qualify.
    return element.typeEntry() == nullptr && index.module() == 0 &&
           (index.index() == PrimitiveType::unsignedChar || index.index() == PrimitiveType::signedChar ||
            index.index() == PrimitiveType::plainChar);
}

const TypeItem* UpdateTreeNode::storedInType() const
{
    const TypeItem& type = dataType();
    // This test must come before the array refusal below, because a Fortran CHARACTER node is an
    // array to the type model.
    if (isFortranCharacter())
        return &type;
    if (type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::array))
        return nullptr;
    const int language = environmentLanguage();
    const bool cobol = language == EvaluationEnvironment::languageCOBOL;
    if (const _TYPE_ENTRY* entry = type.typeEntry()) {
        switch (entry->leaf) {
        // Only whole, byte-aligned integers are scalars here: bitLength 32 at bitOffset 0 gives
        // the type, while bitLength 12, or bitOffset 3, gives null.
        case TE_INTEGER:
            // A bit field is written into its unit by updateBitstring.
            return entry->integer.bitOffset == 0 && (entry->integer.bitLength == 8 || entry->integer.bitLength == 16 ||
                                                     entry->integer.bitLength == 32 || entry->integer.bitLength == 64)
                       ? &type
                       : nullptr;
        case TE_ENUM:
        case TE_ENUM2: return &type;
        default: return cobol && cobolElementaryLeaf(entry->leaf) ? &type : nullptr;
        }
    }
    const EvaluatorTypeIndex& index = type.typeIndex();
    // A primitive in another module, or a pointer form of a primitive, is no scalar receiver.
    if (index.module() != 0 || PrimitiveType::isPointerForm(index.index()))
        return nullptr;
    const PrimitiveType* primitive = PrimitiveType::find(index.index());
    return primitive != nullptr && index.index() != PrimitiveType::voidType ? &type : nullptr;
}

std::string UpdateTreeNode::receiverName() const
{
    // Stripping needs two digits, a blank and at least one more character: "05 QTY" becomes "QTY",
    // but "5 QTY" and "05 " stay as they are.
    std::string name = nameInTexts();
    // A COBOL member is named with its level number ("05 QTY").
    if (environmentLanguage() == EvaluationEnvironment::languageCOBOL && name.size() > 3 &&
        std::isdigit(static_cast<unsigned char>(name[0])) != 0 &&
        std::isdigit(static_cast<unsigned char>(name[1])) != 0 && name[2] == ' ')
        name.erase(0, 3);
    return name;
}
