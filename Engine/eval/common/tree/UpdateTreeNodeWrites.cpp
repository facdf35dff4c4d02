#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostStatusCodes.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/FloatNumber.h"
#include "machine/DigitConvert.h"
#include "machine/FloatIntoInteger.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "services/ByteOrder.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/Message.h"
#include "services/SVC.h"
#include "tree/UpdateFailureMessages.h"
#include "tree/UpdateTreeNode.h"
#include "types/Extended12.h"
#include "types/IntegerRecordSign.h"
#include "types/PrimitiveType.h"
#include "services/ExpressionRepresentation.h"

// The writes of a value update: the value in the node's primitive, complex
// or pointer form, bit fields, Fortran character text and hexadecimal
// floating-point input.

namespace {

bool nullTypeIndexOf(const TypeItem& type)
{
    return type.typeIndex() == EvaluatorTypeIndex();
}

bool isPlainWidth(unsigned bits)
{
    return bits == 8 || bits == 16 || bits == 32 || bits == 64;
}

// The primitive integer index of a leaf-4 entry of plain width at offset 0.
unsigned plainIntegerIndex(unsigned bits, bool isSigned)
{
    switch (bits) {
    case 8: return isSigned ? 128 : 132;
    case 16: return isSigned ? 129 : 133;
    case 32: return isSigned ? 130 : 134;
    default: return isSigned ? 155 : 156;
    }
}

unsigned putInteger(unsigned char* buffer, std::uint64_t value, unsigned size)
{
    byteorder::toBigEndian(buffer, value, size);
    return size;
}

unsigned putFloat(unsigned char* buffer, const FloatNumber& value, FloatNumber::Format format, unsigned size)
{
    value.format(format, buffer, size, false);
    return size;
}

// A hexadecimal value of 4, 8 or 16 bytes: the bytes of an item of that
// format (a decimal number converted to it holds its exact rounding, which
// no double or host long double carries), otherwise the value encoded.
unsigned putHexFloat(unsigned char* buffer, StackItem& value, unsigned size)
{
    if (value.isQuvHexFloat() && value.size() == size) {
        std::memcpy(buffer, value.resultBuffer(), size);
        return size;
    }
    return putFloat(buffer, value.asLongDouble(), FloatNumber::Hexadecimal, size);
}

unsigned putComplex(unsigned char* buffer, StackItem& value, FloatNumber::Format format, unsigned part)
{
    putFloat(buffer, value.realPart(), format, part);
    putFloat(buffer + part, value.imaginaryPart(), format, part);
    return 2 * part;
}

unsigned putExtended12(unsigned char* buffer, const FloatNumber& value)
{
    Extended12::encode(buffer, static_cast<long double>(value));
    return Extended12::slotSize;
}

unsigned putDecimalFloat(unsigned char* buffer, StackItem& value, DecimalFloat::Size size)
{
    ByteString bytes;
    value.asDecimalFloat().format(bytes, size);
    const unsigned count = DecimalFloat::storageBytes(size);
    if (bytes.length() != count)
        return 0;
    std::memcpy(buffer, bytes.data(), count);
    return count;
}

// Characters a string may be written over: the character types of C and
// C++ (plain, signed, unsigned and wide) and a Fortran CHARACTER.
bool holdsCharacters(const TypeItem& type)
{
    const TypeItem* element = &type;
    if (type.hasFlag(TypeFlags::array) && !type.hasFlag(TypeFlags::pointer)) {
        element = &type.dereference();
        if (element->typeSize() != 1)
            return false;
    }
    if (element->typeEntry() != nullptr || element->typeIndex().module() != 0)
        return false;
    switch (element->typeIndex().index()) {
    case PrimitiveType::signedChar:
    case PrimitiveType::unsignedChar:
    case PrimitiveType::plainChar:
    case PrimitiveType::wchar2:
    case PrimitiveType::wchar4: return true;
    default: return false;
    }
}

// The reason of a refusal, for the host to show.
void setReason(const Message& reason)
{
    if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
        home->message() = reason;
}

} // namespace

int UpdateTreeNode::signedWriteMode(int kind)
{
    static const auto table = [] {
        struct Table {
            int mode[TypeKindCount] = {};
        } t;
        t.mode[t_signedChar] = 1;
        t.mode[t_signedShortInt] = 1;
        t.mode[t_signedInt] = 1;
        t.mode[t_signedLongInt] = 1;
        return t;
    }();
    return kind >= 0 && kind < TypeKindCount ? table.mode[kind] : 0;
}

int UpdateTreeNode::writeMode() const
{
    try {
        return signedWriteMode(dataType().kind());
    } catch (...) {
        // A type the kinds do not know is written as it stands.
        return 0;
    }
}

std::uint16_t UpdateTreeNode::updateDebuggee(const void* data, std::uint64_t length, const DebuggeeLocation& location)
{
    // A write the host's service table cannot make names the service;
    // any other failure is storage that cannot be written.
    bool missingService = false;
    Message why;
    try {
        if (length > UINT32_MAX)
            throw InvalidOp(InvalidOp::RTRC_WriteMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
        location.write(data, static_cast<unsigned>(length), writeMode());
        return 0;
    } catch (const InvalidOp& error) {
        missingService = error.isMissingService();
        if (missingService)
            why = Message::ofMissingService(error);
    } catch (...) {
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Write of %llu bytes at %s failed",
                static_cast<unsigned long long>(length), location.format());
    if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
        home->message() = missingService ? why : Message(messageStorageNotAccessible, nameInTexts().c_str(), nullptr);
    return statusFailure;
}

std::uint16_t UpdateTreeNode::updateDebuggee(const void* data, std::uint64_t length)
{
    return updateDebuggee(data, length, debuggeeAddress());
}

unsigned UpdateTreeNode::getPrimitiveValue(StackItem& value, PrimitiveTypeBuffer& buffer, unsigned primitiveIndex)
{
    unsigned char* b = buffer.bytes;
    const FloatNumber::Format ieee = FloatNumber::IEEE;
    const FloatNumber::Format hex = FloatNumber::Hexadecimal;
    switch (PrimitiveType::spelled(primitiveIndex)) {
    case 128:
    case 148: return putInteger(b, static_cast<std::uint64_t>(value.asSigned()), 1);
    case 132:
    case 144: return putInteger(b, value.asUnsigned(), 1);
    case 129: return putInteger(b, static_cast<std::uint64_t>(value.asSigned()), 2);
    case 133:
    case 145:
    case 149: return putInteger(b, value.asUnsigned(), 2);
    case 130: return putInteger(b, static_cast<std::uint64_t>(value.asSigned()), 4);
    case 134:
    case 146:
    case 150: return putInteger(b, value.asUnsigned(), 4);
    case 155: return putInteger(b, static_cast<std::uint64_t>(value.asSigned()), 8);
    case 156:
    case 157: return putInteger(b, value.asUnsigned(), 8);
    case 136: return putFloat(b, value.asLongDouble(), ieee, 4);
    case 137: return putFloat(b, value.asLongDouble(), ieee, 8);
    case 138: return putFloat(b, value.asLongDouble(), ieee, 16);
    case 139: return putExtended12(b, value.asLongDouble());
    case 196: return putHexFloat(b, value, 4);
    case 197: return putHexFloat(b, value, 8);
    case 198: return putHexFloat(b, value, 16);
    case 140: return putComplex(b, value, ieee, 4);
    case 141: return putComplex(b, value, ieee, 8);
    case 142: return putComplex(b, value, ieee, 16);
    case 143:
        putExtended12(b, value.realPart());
        return putExtended12(b + Extended12::slotSize, value.imaginaryPart()) * 2;
    case 203: return putComplex(b, value, hex, 4);
    case 204: return putComplex(b, value, hex, 8);
    case 205: return putComplex(b, value, hex, 16);
    case 159: return putDecimalFloat(b, value, DecimalFloat::Size32);
    case 192: return putDecimalFloat(b, value, DecimalFloat::Size64);
    case 193: return putDecimalFloat(b, value, DecimalFloat::Size128);
    default: return 0;
    }
}

std::uint16_t UpdateTreeNode::updatePrimitive(StackItem& value, unsigned primitiveIndex)
{
    PrimitiveTypeBuffer buffer{};
    const unsigned count = getPrimitiveValue(value, buffer, primitiveIndex);
    if (count == 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Primitive type %u cannot be updated", primitiveIndex);
        return statusNotSupported;
    }
    return updateDebuggee(buffer.bytes, count);
}

std::uint16_t UpdateTreeNode::writeValue(StackItem& value, ExpressionRepresentation* nested)
{
    const TypeItem& type = dataType();
    if (isFortranCharacter()) {
        // The assignment made the value a text of the node's length.
        if (value.size() != type.typeSize() || value.resultBuffer() == nullptr)
            return statusUpdateBadValue;
        return updateDebuggee(value.resultBuffer(), value.size());
    }
    if (type.hasFlag(TypeFlags::pointer))
        return updatePointer(value, nested);
    if (!type.hasFlag(TypeFlags::array) && type.typeEntry() != nullptr)
        return updateComplex(value);
    return updatePrimitive(value, type.typeIndex().module() == 0 ? type.typeIndex().index() : 0);
}

std::uint16_t UpdateTreeNode::updatePointer(StackItem& value)
{
    return updatePointer(value, nullptr);
}

std::uint16_t UpdateTreeNode::updatePointer(StackItem& value, ExpressionRepresentation* nested)
{
    const TypeItem& type = dataType();
    const DebuggeeLocation where = debuggeeAddress();
    if (type.hasFlag(TypeFlags::pointerToShared)) {
        bool fat = false;
        try {
            fat = value.asLocation().kind() == DebuggeeLocation::fatPointer;
        } catch (const InvalidOp&) {
            // A value without a location is no shared-memory pointer.
        }
        if (!fat)
            return statusNotSupported;
        // A pointer to shared data is written through its fat pointer, which
        // this system cannot do (refused with RTRC_NotSupported).
        FatPtr pointer;
        pointer.write(where);
        return 0;
    }
    // The pointer's own width: its entry's, else the environment's.
    const unsigned width = pointerSize(type);
    if (!value.inDebuggerAddressSpace()) {
        unsigned char image[8];
        byteorder::toBigEndian(image, value.asUnsigned(), width);
        return updateDebuggee(image, width, where);
    }
    const DebuggeeLocation text = value.asLocation();
    if (text.kind() != DebuggeeLocation::debuggerBuffer)
        return statusNotSupported;
    // The string goes where the pointer points; the pointer stays. Only
    // characters go there, and no more than the object there holds.
    const TypeItem& pointee = type.pointee();
    if (!holdsCharacters(pointee)) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "A string cannot be written through a pointer to %s",
                    pointee.format());
        setReason(Message(messageStringNeedsCharacterPointer, nameInTexts().c_str(), nullptr));
        return statusUpdateBadValue;
    }
    const unsigned char* held = evaluationBuffer();
    if (held == nullptr || (evaluationBufferEnd() != nullptr && held + width > evaluationBufferEnd())) {
        setReason(Message(messagePointerNotRead, nameInTexts().c_str(), nullptr));
        return statusFailure;
    }
    const DebuggeeAddress target(byteorder::fromBigEndian(held, width), static_cast<int>(width));
    const std::uint64_t characters = value.stringLength();
    std::uint64_t unit = pointee.hasFlag(TypeFlags::array) ? 1 : pointee.typeSize();
    if (unit == 0)
        unit = 1;
    const std::uint64_t terminator = environmentLanguage() != EvaluationEnvironment::languageFortran ? unit : 0;
    const std::uint64_t length = characters + terminator;
    std::uint64_t room = 0;
    bool inObject = false;
    if (nested != nullptr) {
        // The scopes the search makes belong to the update's own expression.
        EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull();
        nested->makeCurrent(nullptr);
        try {
            inObject = roomAtTarget(nested->blockScope(), target.addr(), room);
        } catch (...) {
            inObject = false;
        }
        if (home != nullptr)
            home->makeCurrent(nullptr);
    }
    if (inObject && length > room) {
        setReason(Message(messageStringTooLongForObject, nameInTexts().c_str(), std::to_string(room).c_str(), nullptr));
        return statusUpdateBadValue;
    }
    if (!inObject) {
        // No symbol holds the target: the string there now is its extent.
        room = heldStringRoom(target, unit);
        if (terminator == 0 && room >= unit)
            room -= unit;
        if (length > room) {
            setReason(
                Message(messageStringTooLongForHeld, nameInTexts().c_str(), std::to_string(room).c_str(), nullptr));
            return statusUpdateBadValue;
        }
    }
    std::vector<unsigned char> bytes(length, 0);
    if (characters != 0 && text.buffer() != nullptr)
        std::memcpy(bytes.data(), text.buffer(), characters);
    return updateDebuggee(bytes.data(), bytes.size(), DebuggeeLocation(target));
}

std::uint16_t UpdateTreeNode::updateBitstring(StackItem& value)
{
    const _TYPE_ENTRY* entry = dataType().typeEntry();
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const unsigned count = entry->integer.bitLength;
    const unsigned offset = entry->integer.bitOffset;
    if (count < 1 || offset + count > 64) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Bit field of %u bits at bit %u cannot be updated", count, offset);
        return statusNotSupported;
    }
    // The field lies in one big-endian unit of 4 bytes, or of 8 when its
    // bits reach past the fourth byte, counted from its most significant
    // bit; only the field's bits change.
    const unsigned unitBytes = TypeItem::bitFieldUnit(offset, count);
    const DebuggeeLocation where = debuggeeAddress();
    unsigned char unit[8] = {};
    if (where.read(unit, unitBytes) < unitBytes)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    const unsigned shift = 8 * unitBytes - offset - count;
    const std::uint64_t mask = (~std::uint64_t{0} >> (64 - count)) << shift;
    std::uint64_t word = byteorder::fromBigEndian(unit, unitBytes);
    // A floating value is held to the field's own range, as an assignment
    // to the field holds it; an integer keeps its low bits.
    if (!TypeItem::bitFieldIsBool(entry->integer.flags) && floatintointeger::isFloating(value))
        floatintointeger::check(value, dataType(), count, integerRecordIsSigned(entry->integer));
    // A bool field receives 0 or 1, as a plain bool does.
    const std::uint64_t v =
        TypeItem::bitFieldIsBool(entry->integer.flags) ? (value.isZero() != 0 ? 0 : 1) : value.asUnsigned();
    word = (word & ~mask) | ((v << shift) & mask);
    byteorder::toBigEndian(unit, word, unitBytes);
    where.write(unit, unitBytes, 0);
    return 0;
}

std::uint16_t UpdateTreeNode::updateComplex(StackItem& value)
{
    const TypeItem& type = dataType();
    const _TYPE_ENTRY* entry = type.typeEntry();
    const unsigned leaf = entry != nullptr ? entry->leaf : 0;
    if (leaf < 4 || leaf > 87)
        return statusNotSupported;
    if (cobolElementaryLeaf(leaf)) {
        if (environmentLanguage() != EvaluationEnvironment::languageCOBOL)
            return statusNotSupported;
        // A value the update's MOVE already made of the node's type (an
        // edited picture, which no second move takes from an edited item)
        // is written as it stands.
        if (value.type() == type && value.resultBuffer() != nullptr && value.size() == type.typeSize())
            return updateDebuggee(value.resultBuffer(), value.size());
        // Otherwise an empty item of the node's type takes the value in the
        // node's format.
        std::unique_ptr<StackItem> target(RuntimeStack::makeStackItem(type, nullptr));
        target->genConvert(value);
        return updateDebuggee(target->resultBuffer(), target->size());
    }
    switch (leaf) {
    case TE_INTEGER: {
        const unsigned bits = entry->integer.bitLength;
        if (entry->integer.bitOffset == 0 && isPlainWidth(bits))
            return updatePrimitive(value, plainIntegerIndex(bits, (entry->integer.flags & TNinteger_Unsigned) == 0));
        return updateBitstring(value);
    }
    case TE_ENUM:
    case TE_ENUM2:
        switch (type.typeSize()) {
        case 1: return updatePrimitive(value, 132);
        case 2: return updatePrimitive(value, 133);
        case 4: return updatePrimitive(value, 134);
        case 8: return updatePrimitive(value, 156);
        default: return statusNotSupported;
        }
    case TE_POINTER:
    case TE_REFERENCE: throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
    case TE_F90_ALLOCATABLE: {
        const TypeItem& referent = type.referent();
        DebuggeeLocation where = debuggeeAddress();
        if (nullTypeIndexOf(referent) && type.isAllocated())
            return statusUpdateNotUpdatable;
        if (!type.dereference(where))
            return statusUpdateNotUpdatable;
        if (referent.typeEntry() != nullptr)
            return statusNotSupported;
        PrimitiveTypeBuffer buffer{};
        const unsigned count =
            getPrimitiveValue(value, buffer, referent.typeIndex().module() == 0 ? referent.typeIndex().index() : 0);
        if (count == 0)
            return statusNotSupported;
        where.write(buffer.bytes, count, 0);
        return 0;
    }
    default: return statusNotSupported;
    }
}

std::uint16_t UpdateTreeNode::updateFortranCharacterString(const LCC_Eval_Context_Info* context, const ByteString& text,
                                                           std::uint8_t alternateCharset, const std::string& subject)
{
    // A text in quotes is a character constant; any other text is the
    // characters typed, made a constant (its quotes doubled).
    const std::string typed(reinterpret_cast<const char*>(text.data()), text.length());
    const bool quoted =
        typed.size() >= 2 && (typed.front() == '\'' || typed.front() == '"') && typed.back() == typed.front();
    std::string constant = typed;
    if (!quoted) {
        constant = "'";
        for (char c : typed) {
            constant += c;
            if (c == '\'')
                constant += c;
        }
        constant += "'";
    }
    const ByteString literal(reinterpret_cast<const unsigned char*>(constant.data()),
                             static_cast<unsigned>(constant.size()));
    return evaluateAndWrite(context, literal, alternateCharset, subject, false, false);
}

std::uint16_t UpdateTreeNode::updateFloatingPointHex(const LCC_Eval_Context_Info*, unsigned char* text, StackItem&)
{
    std::string digits;
    for (const unsigned char* p = text; p != nullptr && *p != 0; ++p)
        if (*p != ' ')
            digits.push_back(static_cast<char>(*p));
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    const std::uint64_t n = dataType().typeSize();
    if (n == 0 || n > sizeof(PrimitiveTypeBuffer) || digits.size() != 2 * n) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%zu hexadecimal digits given; %llu needed", digits.size(),
                    static_cast<unsigned long long>(2 * n));
        if (EvaluationEnvironment* home = EvaluationEnvironment::currentOrNull())
            home->message() =
                Message(messageHexadecimalDigits, nameInTexts().c_str(), std::to_string(2 * n).c_str(), nullptr);
        return statusUpdateBadValue;
    }
    // Storage order, as the hexadecimal representation shows it: the first
    // pair is the first byte. Every pair is converted before anything is
    // written (a character that is no hexadecimal digit raises RTRC_Other).
    PrimitiveTypeBuffer buffer{};
    for (std::uint64_t i = 0; i < n; ++i)
        buffer.bytes[i] = DigitConvert::convertHex(static_cast<unsigned char>(digits[2 * i]),
                                                   static_cast<unsigned char>(digits[2 * i + 1]));
    debuggeeAddress().write(buffer.bytes, static_cast<unsigned>(n), 0);
    return 0;
}
