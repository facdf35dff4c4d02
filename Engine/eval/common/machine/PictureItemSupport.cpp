/*
 * Decides which stack items may be moved into a numeric-edited item, turns a validation's
 * DataError into an InvalidOp, and edits numbers into national numeric-edited pictures. National
 * editing reuses the narrow NumericEdited class: narrowOf builds a numeric-edited record from the
 * national one, the number is edited through it, and convertToNationalNumericEdited widens the
 * result.
 */
#include "machine/PictureItemSupport.h"

#include <algorithm>

#include "datatypes/ExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "machine/StackItemCharstring.h"
#include "machine/StackItemFigConstant.h"
#include "machine/StackItemNationalNumericEdited.h"
#include "machine/StackItemNationalString.h"
#include "machine/StackItemNumericEdited.h"
#include "services/InvalidOp.h"

namespace pictureitem {

bool movesIntoNumericEdited(const StackItem& source)
{
    // A compound source is accepted before any class test, whatever class it is.
    if (source.isCompound())
        return true;
    if (const auto* constant = dynamic_cast<const StackItemFigConstant*>(&source)) {
        // ZERO is the number 0; the other constants are text.
        const ByteString& bytes = constant->value();
        // all_of holds on an empty range, so the length test keeps an empty constant from counting
        // as a number; a null constant is refused too.
        return !constant->isNull() && bytes.length() != 0 &&
               std::all_of(bytes.data(), bytes.data() + bytes.length(), [](unsigned char c) { return c == 0xF0; });
    }
    // Any other item counts as a number unless it is one of these four text or already-edited
    // classes.
    return dynamic_cast<const StackItemCharstring*>(&source) == nullptr &&
           dynamic_cast<const StackItemNationalString*>(&source) == nullptr &&
           dynamic_cast<const StackItemNumericEdited*>(&source) == nullptr &&
           dynamic_cast<const StackItemNationalNumericEdited*>(&source) == nullptr;
}

void raiseDataError(DataError error, const char* variable)
{
    const char* text = variable != nullptr ? variable : "";
    // DataErrorNone, or any other value, returns without throwing.
    if (error == DataErrorBadSign)
        throw InvalidOp(InvalidOp::RTRC_BadSignInNumeric, __PRETTY_FUNCTION__, __LINE__, text);
    if (error == DataErrorBadDigit)
        throw InvalidOp(InvalidOp::RTRC_BadDataInNumeric, __PRETTY_FUNCTION__, __LINE__, text);
}

namespace {

TNnumeric_edited narrowOf(const TNnational_numeric_edited& record)
{
    TNnumeric_edited narrow{};
    narrow.leaf = TE_NUMERIC_EDITED;
    // The narrow record has half the national byte length, so a 20-byte record gives 10.
    narrow.length = record.length / 2;
    narrow.precision = record.precision;
    narrow.scale = record.scale;
    narrow.picture = record.picture;
    return narrow;
}

} // namespace

NationalNumericEdited nationalNumericEdited(long double number, const TNnational_numeric_edited& record)
{
    return NumericEdited(narrowOf(record), number).convertToNationalNumericEdited();
}

NationalNumericEdited nationalNumericEdited(const ExternalFloat& number, const TNnational_numeric_edited& record)
{
    return NumericEdited(number, narrowOf(record)).convertToNationalNumericEdited();
}

} // namespace pictureitem
