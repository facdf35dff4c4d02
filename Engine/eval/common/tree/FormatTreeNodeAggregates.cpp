/*
 * Formats arrays and class or structure values as a braced list of their parts, each part
 * formatted through its own format() with quoting forced on by formatWithin. Both loops take one
 * part at a time, pick its representation (its own, else its type's default) and stop with dots
 * when a part has none, throws, or comes back empty. The budget is maxLength less 9, then less the
 * text written so far; when it drops below 1 the list ends. Arrays read their element count either
 * once from the program's dimension or from the query interface, and elements are fetched by
 * 1-based index.
 */
#include "tree/FormatTreeNode.h"

#include <limits>

#include "services/FatPtr.h"

#include "services/SVC.h"
#include "tree/FormatNesting.h"
#include "tree/MemberPlan.h"
#include "tree/UpdateTreeNode.h"

namespace {

// The representation a member or element is shown in: its own, else the
// default of its type's row; 0 when it has none.
DBG_REPS typeRepresentation(const TypeItem& type, unsigned rank)
{
    // Any failure of the row lookup gives 0, which both callers take as a part that cannot be
    // shown and end the list with dots.
    try {
        const DebugType::FormatInfo* row = DebugType::instance().resultTypes(type, rank);
        if (row != nullptr && row->count() > 0)
            return DebugType::defaultRepresentation(*row);
    } catch (...) {
    }
    return 0;
}

DBG_REPS memberRepresentation(const FormatTreeNode& node, const TypeItem& type, unsigned rank)
{
    if (node.representation() != 0)
        return node.representation();
    return typeRepresentation(type, rank);
}

// What is left of the budget of maxLength once text is written (its first
// `opened` bytes not counted).
long long budgetLeft(unsigned int maxLength, const ByteString& text, unsigned opened = 0)
{
    // Example: maxLength 40 and text "{1, 2" with opened 1 leaves 40 - 9 - 4 = 27.
    return static_cast<long long>(maxLength) - 9 - static_cast<long long>(text.length() - opened);
}

ByteString braced(const ByteString& open, const ByteString& inner, const ByteString& close)
{
    ByteString text(open);
    text += inner;
    text += close;
    return text;
}

} // namespace

ByteString FormatTreeNode::formatWithin(const FormatTreeNode& part, DBG_REPS rep, unsigned int maxLength)
{
    struct Quoting {
        const FormatTreeNode& node;
        const bool was;
        // Sets quoteText_ on a const node for this one call and restores the earlier value in the
        // destructor, so it is put back even when format throws; strings are quoted inside an
        // aggregate but not when shown alone.
        explicit Quoting(const FormatTreeNode& n) : node(n), was(n.quoteText_) { node.quoteText_ = true; }
        ~Quoting() { node.quoteText_ = was; }
    } quoting(part);
    return part.format(rep, maxLength);
}

ByteString FormatTreeNode::nestedTooDeeply()
{
    return braced(openText(), dotsText(), closeText());
}

ByteString FormatTreeNode::formatAddressAsArray(DebuggeeLocation location, const TypeItem& elementType,
                                                unsigned int maxLength) const
{
    // An array in shared data (a member of a shared structure) is shown
    // where the stopped thread holds it.
    const FatPtr* shared = location.fatPtrTarget();
    // A location outside debuggee memory is shown only as a literal "{...}", unless it is shared
    // data whose address is local to the stopped thread.
    if (location.kind() != DebuggeeLocation::debuggeeMemory && (shared == nullptr || !shared->addressIsLocal()))
        return ByteString(reinterpret_cast<const unsigned char*>("{...}"), 5);
    const FormatNesting nesting;
    if (nesting.tooDeep())
        return nestedTooDeeply();
    // A program's array has its dimension asked once for all its elements;
    // other arrays answer the queries.
    TypeItem::Dimension dimension;
    const bool program = programArrayDimension(dimension);
    unsigned count = 0;
    if (program) {
        // A dimension beyond the range of unsigned is held at its maximum.
        const auto n = static_cast<std::uint64_t>(dimension.count);
        count =
            n > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(n);
    } else {
        int flag = 0;
        // A non-zero answer is a failed query and gives the empty text.
        if (QueryArrayInfo(count, flag) != 0)
            return emptyText();
    }
    if (count == 0)
        return emptyText();
    const auto elementOf = [&](unsigned long long index, UpdateTreeNode*& node) {
        return program ? programArrayElement(index, node, dimension) : QueryArrayElementInfo(index, node);
    };
    UpdateTreeNode* element = nullptr;
    // Elements are numbered from 1; the first must exist for anything to be shown.
    if (elementOf(1, element) != 0 || element == nullptr)
        return emptyText();
    long long budget = static_cast<long long>(maxLength) - 9;
    if (budget < 1)
        return emptyText();

    // The text is written behind its opening brace; the elements without a
    // representation of their own share their type's.
    ByteString text(openText());
    const unsigned opened = text.length();
    DBG_REPS typeRep = 0;
    bool typeRepKnown = false;
    bool dots = false;
    bool notFirst = false;
    // next is the index to fetch after the element in hand.
    unsigned long long next = 2;
    for (;;) {
        DBG_REPS rep = element->representation();
        if (rep == 0) {
            if (!typeRepKnown) {
                typeRep = typeRepresentation(elementType, rank());
                typeRepKnown = true;
            }
            rep = typeRep;
        }
        if (rep == 0) {
            dots = true;
            break;
        }
        ByteString value;
        try {
            value = formatWithin(*element, rep, static_cast<unsigned>(budget));
        } catch (...) {
            dots = true;
            break;
        }
        unsigned length = value.length();
        // Trailing NUL bytes are dropped; an element that comes back empty or as exactly "..."
        // ends the list with dots instead of being listed.
        while (length > 0 && value[length - 1] == 0)
            --length;
        if (length == 0 || (length == 3 && value[0] == '.' && value[1] == '.' && value[2] == '.')) {
            dots = true;
            break;
        }
        if (notFirst)
            text += separatorText();
        value.makeBuffer(length);
        text += value;
        if (next > count)
            break;
        element = nullptr;
        // A failed fetch after a shown element leaves a separator, then dots.
        if (elementOf(next, element) != 0 || element == nullptr) {
            text += separatorText();
            dots = true;
            break;
        }
        notFirst = true;
        budget = budgetLeft(maxLength, text, opened);
        const unsigned long long fetched = next++;
        // Example: a six-element array shows elements 1 to 5; element 6 is fetched (fetched == 6)
        // and the text ends in a separator and dots. With five elements, next becomes 6 > count
        // and the list closes without dots.
        if (fetched == 6 || budget < 1) {
            text += separatorText();
            dots = true;
            break;
        }
    }
    if (dots)
        text += dotsText();
    text += closeText();
    return text;
}

ByteString FormatTreeNode::formatClassOrStructure(DBG_REPS, unsigned int maxLength) const
{
    // A host without the structure and array address forms gets the empty text.
    if (SVC::debuggerVersion()->addressForms == 0)
        return emptyText();
    long long budget = static_cast<long long>(maxLength) - 9;
    if (budget < 1)
        return emptyText();
    if (!hasChildren())
        return braced(openText(), dotsText(), closeText());

    // The members counted are made as the text reaches them; other children
    // (all made when counted) are taken in their order.
    const MemberPlan* plan = memberPlan();
    const unsigned long long planned = plan != nullptr ? plan->members.size() : 0;
    unsigned long long k = 0;
    const auto nextChild = [&](UpdateTreeNode* previous) -> UpdateTreeNode* {
        if (plan == nullptr)
            return previous == nullptr ? firstChild() : previous->nextSibling();
        // With a plan, members are made one by one as they are reached, k counting from 1 up to
        // the planned count.
        return ++k <= planned ? plannedMember(k) : nullptr;
    };
    ByteString text;
    for (UpdateTreeNode* child = nextChild(nullptr); child != nullptr; child = nextChild(child)) {
        const DBG_REPS rep = memberRepresentation(*child, child->dataType(), 0);
        if (rep == 0) {
            // No representation, or a throw below, replaces everything written so far with dots
            // alone; an empty value instead appends dots to the text.
            text = dotsText();
            break;
        }
        ByteString value;
        try {
            value = formatWithin(*child, rep, static_cast<unsigned>(budget));
        } catch (...) {
            text = dotsText();
            break;
        }
        if (value.empty()) {
            text += dotsText();
            break;
        }
        if (!text.empty())
            text += separatorText();
        text += value;
        // No opened count here: text does not hold the opening brace, which is added only at the
        // end.
        budget = budgetLeft(maxLength, text);
        if (budget < 1)
            break;
    }
    return braced(openText(), text, closeText());
}
