/*
 * This is the evaluation environment of a frame's locals. It forwards name look-ups and refreshes
 * to its VariablesList, which builds the variables on first use. A table filled at compile time
 * answers which built-in type indexes (bit 0) and host leaf codes (bit 1) are shown as locals.
 */
#include "api/LocalsRepresentation.h"

#include <array>

#include "HostRecordAccess.h"
#include "api/LocalVariable.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/SymbolItem.h"

namespace {

// Bit 0: built-in type indexes shown as locals (and their pointer forms,
// 32 above); bit 1: host leaf codes shown as locals.
constexpr std::array<std::uint8_t, 256> makeDisplayableTypes()
{
    // Zero-initialised, so any code not marked below reads as 0 and is not shown.
    std::array<std::uint8_t, 256> table{};
    // 131, 135, 152 and 153 spell long and long long (PrimitiveType::spelled).
    constexpr unsigned ranges[][2] = {{128, 135}, {136, 146}, {148, 150}, {152, 153}, {155, 157},
                                      {159, 159}, {192, 193}, {196, 198}, {203, 205}};
    for (const auto& range : ranges) {
        // Each index in a range gets bit 0, and so does the index 32 above it when that is under
        // 256. For example, {128, 135} marks 128–135 and 160–167, and {203, 205} marks 203–205 and
        // 235–237.
        for (unsigned i = range[0]; i <= range[1]; ++i) {
            table[i] |= 1;
            if (i + 32 < 256)
                table[i + 32] |= 1;
        }
    }
    // Index 183 gets bit 0 by itself; its form 32 above is not marked.
    table[183] |= 1;
    constexpr unsigned leaves[] = {1, 4, 6, 11, 18, 25, 27, 31, 50, 52, 53, 60, 63, 64, 65, 66, 71, 72, 83};
    // Leaf codes set bit 1, value 2, so a caller tests an entry with & 1 for a type index or & 2
    // for a leaf code.
    for (unsigned leaf : leaves)
        table[leaf] |= 2;
    return table;
}

// Built at compile time, so the table needs no initialisation at run time.
constexpr std::array<std::uint8_t, 256> displayableTypes = makeDisplayableTypes();

} // namespace

LocalsRepresentation::LocalsRepresentation() : EvaluationEnvironment(0), variables_(*this, nullptr), flags_(0) {}

LocalsRepresentation::LocalsRepresentation(int language, const LCC_Eval_Context_Info* context, unsigned flags)
    : EvaluationEnvironment(language), variables_(*this, context), flags_(flags)
{
    setContext(context);
    // A context location type of 4 gives an address size of 8; any other type gives 4.
    setAddressSize(SVC::ExprGetContextLocationType(context) == 4 ? 8 : 4);
    // Only the includeFileScope bit of flags becomes the environment's locals option.
    setLocalsOption((flags & includeFileScope) != 0);
}

LocalsRepresentation::~LocalsRepresentation() = default;

ByteString LocalsRepresentation::expression(StackItem* item) const
{
    if (LocalVariable* variable = variables_.item(item))
        return variable->name();
    throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
}

ByteString LocalsRepresentation::expression(int n) const
{
    // The list is built first, so an index is valid on a view that was never refreshed. A negative
    // index or one past the end throws.
    variables_.buildList();
    if (n < 0 || static_cast<unsigned>(n) >= variables_.count())
        throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
    return variables_[static_cast<unsigned>(n)].name();
}

LocalsRepresentation* LocalsRepresentation::asLocalsRepresentation()
{
    return this;
}

StackItem* LocalsRepresentation::evaluate(const LCC_Eval_Context_Info* context, unsigned short frame)
{
    // The environment and its list both take the new context before the frame is set and the
    // variables are refreshed.
    setContext(context);
    variables_.setContext(context);
    setEvaluationStackFrame(frame, nullptr);
    return variables_.evaluate();
}

SymbolItem* LocalsRepresentation::lookupLocalSymbol(const char* name) const
{
    LocalVariable* variable = variables_.item(name);
    return variable != nullptr ? variable->symbolItem() : nullptr;
}

const char* LocalsRepresentation::localSymbolDisplayName(_SYMBOL_ENTRY* entry)
{
    return symbolEntryDisplayName(*entry);
}

std::uint8_t LocalsRepresentation::displayableType(unsigned code)
{
    // Codes of 256 or more have neither bit set.
    return code < displayableTypes.size() ? displayableTypes[code] : 0;
}
