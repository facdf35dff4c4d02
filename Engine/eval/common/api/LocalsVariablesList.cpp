/*
 * Builds and refreshes the variables of a LocalsRepresentation. buildList walks the scopes once,
 * from the innermost outward. It turns each scope's host entries into LocalVariableStdSym items
 * after filtering them by kind, name class and displayable type. For a member function with
 * addObjectMembers set, it also adds LocalVariableClassSym items for the members of the object and
 * its bases, made on shared ClassThisValue objects. A set of names carried through the walk lets
 * inner names hide outer ones, and the finished list is stable-sorted by name, descending.
 * evaluate refreshes every variable, and after either step the new values are published to
 * LiveRepresentations and indexed for item(value).
 */
#include "api/LocalsRepresentation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "HostRecordAccess.h"
#include "api/ClassThisValue.h"
#include "api/LiveRepresentations.h"
#include "api/LocalVariable.h"
#include "api/LocalVariableClassSym.h"
#include "api/LocalVariableStdSym.h"
#include "machine/StackItem.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/BaseClassDescriptor.h"
#include "types/ClassScopeItem.h"
#include "types/LocalSymbolItem.h"
#include "types/ScopeItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItem.h"

namespace {

// The host's entries of one scope are asked for with room for this many
// first; a scope with more is asked again with room for all of them.
constexpr unsigned initialEntryCapacity = 250;
// This is added to the reported total when asking again. A first call that reports 300 entries is
// repeated with room for 310.
constexpr unsigned entryCapacitySlack = 10;
// Scopes walked outward before the walk is taken as cyclic.
constexpr unsigned scopeWalkLimit = 4096;

bool contains(const LocalsRepresentation::VariablesList::Names& names, const char* name)
{
    return names.count(name) != 0;
}

const char* textOf(const char* text)
{
    return text != nullptr ? text : "";
}

const char* nameOf(const LocalVariable& variable)
{
    return reinterpret_cast<const char*>(variable.name().data());
}

// The host's entries of a scope, in host order (null entries included).
std::vector<SYMBOL_ENTRY*> scopeEntries(const LCC_Eval_Context_Info* context)
{
    // Each build has a buffer of its own: the host calls on several threads.
    std::vector<SYMBOL_ENTRY*> buffer(initialEntryCapacity, nullptr);
    UBYTE4 total = 0;
    UBYTE4 filled = SVC::ExprGetSymbolEntries(context, buffer.data(), static_cast<UBYTE4>(buffer.size()), &total);
    // At most three more asks are made, each sized from the total the host last reported, in case
    // the total grows between calls.
    for (int retries = 0; total > buffer.size() && retries < 3; ++retries) {
        buffer.assign(std::size_t(total) + entryCapacitySlack, nullptr);
        filled = SVC::ExprGetSymbolEntries(context, buffer.data(), static_cast<UBYTE4>(buffer.size()), &total);
    }
    // The buffer is trimmed to the entries the host filled, and never grows past its own size. If
    // three retries still leave it short, the entries that fit are kept.
    buffer.resize(std::min<std::size_t>(filled, buffer.size()));
    return buffer;
}

// A class or structure with data members: its members' names stand for
// the entry, whose own name is none or made up.
bool hasVisibleMembers(const TypeItem& type)
{
    return type.isClassOrStruct() && !type.isEmptyClassOrStruct();
}

void collectMemberNames(const TypeItem& type, LocalsRepresentation::VariablesList::Names& names)
{
    List<TypeItem::StructMember> members = type.visibleMembers(1);
    for (unsigned i = 0; i < members.count(); ++i)
        names.insert(textOf(members[i].name));
}

// Whether the view shows values of the entry's type.
bool displayable(const SYMBOL_ENTRY& entry)
{
    // Module 0 is a built-in index, which its bit 0 in the table decides alone.
    const TYPE_INDEX index = typeOfSymbol(entry);
    if (index.module == 0)
        return index.index < 256 && (LocalsRepresentation::displayableType(index.index) & 1) != 0;
    const TypeItem raw(index, nullptr, false);
    const _TYPE_ENTRY* e = raw.typeEntry();
    // Otherwise the raw entry's leaf code decides when its bit 1 is set.
    if (e != nullptr && e->leaf < 256 && (LocalsRepresentation::displayableType(e->leaf) & 2) != 0)
        return true;
    const TypeItem simplified(index);
    const EvaluatorTypeIndex& s = simplified.typeIndex();
    // Failing that, the type is simplified, and if it reduces to a built-in index that index's bit
    // 0 decides.
    return s.module() == 0 && s.index() < 256 && (LocalsRepresentation::displayableType(s.index()) & 1) != 0;
}

bool isBaseClassSymbol(const SymbolItem& symbol)
{
    // Either the member type or the data type can mark a base. Such members are skipped in the
    // member lists because bases are walked through the class info instead.
    return (symbol.memberType() != nullptr && symbol.memberType()->isBaseClass()) || symbol.dataType().isBaseClass();
}

} // namespace

LocalsRepresentation::VariablesList::VariablesList(LocalsRepresentation& owner, const LCC_Eval_Context_Info* context)
    : context_(context), owner_(owner)
{}

LocalsRepresentation::VariablesList::~VariablesList()
{
    // The variables are deleted before the this-values, so each this-value outlives the
    // class-member variables made on it.
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it)
        delete *it;
    for (auto it = thisValues_.rbegin(); it != thisValues_.rend(); ++it)
        delete *it;
}

LocalVariable* LocalsRepresentation::VariablesList::item(const StackItem* value) const
{
    if (value == nullptr)
        return nullptr;
    // Published values are found by hash. The scan below covers only values whose publication
    // failed.
    const auto found = byValue_.find(value);
    if (found != byValue_.end())
        return found->second;
    // A value not yet published (its publication ran out of memory).
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
        if ((*it)->value() == value)
            return *it;
    }
    return nullptr;
}

LocalVariable* LocalsRepresentation::VariablesList::item(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // Names are compared byte for byte with equal length, from the last variable, so the last
    // match wins if a name repeats.
    const std::size_t length = std::strlen(name);
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
        const ByteString& n = (*it)->name();
        if (n.length() == length && std::memcmp(n.data(), name, length) == 0)
            return *it;
    }
    return nullptr;
}

namespace {

// Publishes a list's new values when the scope it guards is left, however
// it is left: a value is handed to the host only after a build or a refresh
// that made it. A publication that runs out of memory leaves the value
// unpublished (the host's uses of it are refused) and is tried again at the
// next refresh.
template <class List>
class PublishOnExit {
public:
    explicit PublishOnExit(List& list) : list_(list) {}
    // A destructor must not throw, least of all while an exception is unwinding the scope, so a
    // failed publication is swallowed here.
    ~PublishOnExit()
    {
        try {
            list_.publishValues();
        } catch (...) {
        }
    }
    PublishOnExit(const PublishOnExit&) = delete;
    PublishOnExit& operator=(const PublishOnExit&) = delete;

private:
    List& list_;
};

} // namespace

void LocalsRepresentation::VariablesList::publishValues()
{
    // Only values not yet in the index are gathered, so repeated calls after a refresh that made
    // nothing new do no work.
    std::vector<const StackItem*> fresh;
    for (const LocalVariable* variable : variables_) {
        const StackItem* value = variable->value();
        if (value != nullptr && byValue_.count(value) == 0)
            fresh.push_back(value);
    }
    if (fresh.empty())
        return;
    // Entered in the live values first: a value in the index is live.
    LiveRepresentations::addViewValues(owner_, fresh);
    for (LocalVariable* variable : variables_) {
        if (variable->value() != nullptr)
            byValue_.emplace(variable->value(), variable);
    }
}

StackItem* LocalsRepresentation::VariablesList::evaluate()
{
    // Declared before anything else, so its destructor publishes even when buildList or a refresh
    // throws.
    PublishOnExit<VariablesList> publish(*this);
    // "this" is computed once per refresh and shared by every member.
    for (auto it = thisValues_.rbegin(); it != thisValues_.rend(); ++it)
        (*it)->reset();
    // On the first refresh this builds the list; on later ones it does nothing.
    buildList();
    const int frame = owner_.frameIndex();
    StackItem* last = nullptr;
    // The variables are refreshed from last to first, so the value returned is that of
    // variables_[0], the greatest name in the sort.
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
        LocalVariable& variable = **it;
        try {
            last = variable.evaluate(frame);
        } catch (...) {
            // One variable that cannot be read does not hold up the others.
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s could not be refreshed", nameOf(variable));
            // The failure is recorded on the variable, and its current value is still returned as
            // the last one.
            variable.recordFailure();
            last = variable.value();
        }
    }
    return last;
}

void LocalsRepresentation::VariablesList::buildList()
{
    if (built_)
        return;
    // Set before the walk, so the walk runs at most once per view, whether or not it finishes.
    built_ = true;
    PublishOnExit<VariablesList> publish(*this);
    owner_.clearOpenMpEnvs();
    const unsigned flags = owner_.flags();
    Names seen;
    unsigned environmentCount = 0;
    bool outer = false;
    SymbolItem* thisSymbol = nullptr;

    ScopeItem* scope = new ScopeItem(context_, ScopeItem::unknownScope);
    // The walk ends when there is no containing scope, or after 4096 steps.
    for (unsigned steps = 0; scope != nullptr && steps < scopeWalkLimit; scope = scope->container(), ++steps) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "this = %p - processing scope %p named %s", static_cast<void*>(this),
                    static_cast<void*>(scope), scope->name());
        // Without includeFileScope, reaching the file scope ends the walk. Class scopes met before
        // it have been handled.
        if (scope->scopeType() == ScopeItem::file && (flags & includeFileScope) == 0)
            break;
        // Once a scope's nesting level exceeds the count of environment names seen so far, every
        // later scope is outer. With no environment names yet, the count is 0 and a scope of level
        // 1 sets outer.
        if (scope->nestingLevel() > environmentCount)
            outer = true;
        if (!scope->isClassOrStructureScope()) {
            addScopeVariables(*scope, seen, environmentCount, outer);
            if (flags & innermostScopeOnly)
                break;
            // The "this" symbol is kept for the class scope the walk reaches next, and later ones;
            // without a member-function scope, no object members are added.
            if (scope->scopeType() == ScopeItem::memberFunction)
                thisSymbol = scope->findVariable("this", 1);
            continue;
        }
        auto& classScope = static_cast<ClassScopeItem&>(*scope);
        List<const char*> classNames;
        // If the names cannot be listed, classNames stays empty and the walk goes on. The scope
        // then hides no outer names.
        try {
            classNames = classScope.namespaceNames();
        } catch (const InvalidOp&) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "The names of class scope %p cannot be listed",
                        static_cast<void*>(scope));
        }
        if ((flags & addObjectMembers) != 0 && thisSymbol != nullptr) {
            ClassThisValue* thisValue = nullptr;
            try {
                // A "this" that points to no class throws. That is traced, and the scope adds no
                // members.
                thisValue = new ClassThisValue(*thisSymbol);
            } catch (const InvalidOp&) {
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "\"this\" of scope %p points to no class",
                            static_cast<void*>(scope));
            }
            if (thisValue != nullptr && thisValue->classType() != nullptr) {
                // The this-value is owned by the list and freed in the destructor. One whose class
                // type is null is deleted at once.
                thisValues_.push_back(thisValue);
                // seen is passed by copy: the members' names do not enter it, so only the class
                // scope's own names (below) hide outer scopes.
                addClassMembers(*thisValue, classScope, seen);
            } else {
                delete thisValue;
            }
        }
        for (unsigned i = 0; i < classNames.count(); ++i)
            seen.insert(textOf(classNames[i]));
        if (flags & innermostScopeOnly)
            break;
    }
    // Sorting happens once, after all scopes and members are in.
    sort();
}

// An entry beyond the outer mark is not listed, but its name still hides
// the names of the scopes outside it: a global of the same name is not the
// variable that name denotes there.
void LocalsRepresentation::VariablesList::hideName(_SYMBOL_ENTRY& entry, Names& seen)
{
    try {
        const char* name = symbolEntryDisplayName(entry);
        const int kind = nameType(name);
        // Only plain and escaped names hide. A name whose display text cannot be read hides
        // nothing.
        if (kind == plainName || kind == escapedName)
            seen.insert(name);
    } catch (const InvalidOp&) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Symbol entry %p hides no name", static_cast<void*>(&entry));
    }
}

void LocalsRepresentation::VariablesList::addScopeVariables(ScopeItem& scope, Names& seen, unsigned& environmentCount,
                                                            bool& outer)
{
    const unsigned flags = owner_.flags();
    const bool dropSpecial = (flags & dropSpecialNames) != 0;
    std::vector<SYMBOL_ENTRY*> kept;
    Names anonymous;

    // Entries are fetched afresh for each scope through its own context.
    for (SYMBOL_ENTRY* entry : scopeEntries(scope.context())) {
        if (entry == nullptr)
            continue;
        // Static-like kinds are always considered. Automatic, register and typed41 entries are
        // listed only before the outer mark; after it they only hide. DWARF entries after the mark
        // are listed only when an absolute address can be computed. Any other kind is skipped
        // without hiding.
        switch (entry->kind) {
        case SE_STATIC:
        case SE_SECTION_DATA:
        case SE_THREAD_STATIC:
        case SE_COMMON_MEMBER: break;
        case SE_AUTOMATIC:
        case SE_REGISTER:
        case SE_TYPED41:
            if (outer) {
                hideName(*entry, seen);
                continue;
            }
            break;
        case SE_DWARF_LOCATION:
            if (outer) {
                // Beyond a parallel region only what has an address of its own.
                try {
                    SVC::Expr2ComputeAbsDWARFaddress(scope.context(), symbolEntryLocation(*entry));
                } catch (const InvalidOp&) {
                    hideName(*entry, seen);
                    continue;
                }
            }
            break;
        default: continue;
        }

        try {
            const char* name = symbolEntryDisplayName(*entry);
            bool nameTest = true;
            switch (nameType(name)) {
            case plainName:
            case escapedName: break;
            case environmentName:
                // Environment names are counted even when dropped, which moves the outer mark for
                // the scopes after this one.
                ++environmentCount;
                if (dropSpecial)
                    continue;
                break;
            case unnamed: {
                // An unnamed entry is listed only for a class or struct with members. Its empty
                // name is not entered in seen, so several such entries can be kept.
                const TypeItem type(typeOfSymbol(*entry));
                if (!hasVisibleMembers(type))
                    continue;
                collectMemberNames(type, anonymous);
                nameTest = false;
                break;
            }
            // A numbered name still goes through the seen test below. Without members it is listed
            // only when special names are kept.
            case numberedName: {
                const TypeItem type(typeOfSymbol(*entry));
                if (hasVisibleMembers(type))
                    collectMemberNames(type, anonymous);
                else if (dropSpecial)
                    continue;
                break;
            }
            // Reserved and invalid names are listed unless dropSpecialNames is set.
            default:
                if (dropSpecial)
                    continue;
                break;
            }
            // insert fails for a name already seen, from an inner scope or an earlier entry of
            // this scope, so the first occurrence wins.
            if (nameTest && !seen.insert(name).second)
                continue;
            // The name was entered in seen before this test, so an entry of a type not shown still
            // hides outer names.
            if (displayable(*entry))
                kept.push_back(entry);
        } catch (const InvalidOp&) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Symbol entry %p is not listed", static_cast<void*>(entry));
        }
    }

    // kept is walked backward, so variables are pushed in reverse host order; the stable sort
    // keeps that order among equal names.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        SYMBOL_ENTRY& entry = **it;
        const char* name = symbolEntryDisplayName(entry);
        // An entry named like a member of an anonymous aggregate in this scope is dropped, because
        // the aggregate's members stand for it.
        if (name != nullptr && *name != '\0' && contains(anonymous, name))
            continue;
        auto* symbol = new LocalSymbolItem(entry, scope, scope.nestingLevel());
        scope.addSymbol(*symbol);
        try {
            variables_.push_back(new LocalVariableStdSym(*symbol));
        } catch (const InvalidOp&) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s has no value of its type", symbol->name());
        }
    }
    // Member names of anonymous aggregates join seen only after the scope, so they hide outer
    // scopes. Entries of this scope were checked against them above instead.
    seen.insert(anonymous.begin(), anonymous.end());
}

void LocalsRepresentation::VariablesList::addClassMembers(ClassThisValue& thisValue, ClassScopeItem& scope, Names names)
{
    addClassMembersAt(thisValue, scope, std::move(names), 0);
}

void LocalsRepresentation::VariablesList::addClassMembersAt(ClassThisValue& thisValue, ClassScopeItem& scope,
                                                            Names names, unsigned depth)
{
    const bool dropSpecial = (owner_.flags() & dropSpecialNames) != 0;
    // The class's members are taken from the scope's variable list; those marked as bases are
    // skipped in the loop below.
    const List<SymbolItem*>& members = scope.variables();
    // A copy: the type's trace text lives only until the next one is made.
    const std::string className = textOf(scope.classType().format());
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Processing %d variables and all base classes in class %s",
                static_cast<int>(members.count()), className.c_str());
    // Members are walked from last to first, so if two share a name, the one later in the list is
    // kept.
    for (unsigned i = members.count(); i > 0; --i) {
        SymbolItem& member = *members[i - 1];
        if (isBaseClassSymbol(member))
            continue;
        const char* name = textOf(member.name());
        if (dropSpecial) {
            const int nameClass = nameType(name);
            // With dropSpecialNames, only plain and escaped names are kept: unnamed, and every
            // class from reservedName up (reserved, numbered, environment, invalid), is skipped.
            if (nameClass == unnamed || nameClass >= reservedName) {
                if (nameClass == unnamed)
                    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Null class member name found!!!");
                continue;
            }
        }
        // A name is masked when the walked scopes or a member already added here holds it.
        if (contains(names, name)) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Class variable %s is masked", name);
            continue;
        }
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Class variable %s is added", name);
        variables_.push_back(new LocalVariableClassSym(thisValue, member));
        // The name enters this call's copy, so the bases walked below, which receive it, cannot
        // list a member of the same name.
        names.insert(name);
    }

    const ClassDescriptor* info = scope.classInfo();
    const BaseClassDescriptor* first = info != nullptr ? info->firstBase : nullptr;
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "classInfoBlock.baseClasses=%p", static_cast<const void*>(first));
    // Bases are walked in the class info's linked list. A base with no type or no class scope is
    // skipped.
    for (const BaseClassDescriptor* base = first; base != nullptr; base = base->next) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "baseClassInfo=%p", static_cast<const void*>(base));
        if (base->baseType == nullptr)
            continue;
        ClassScopeItem* baseScope = ClassScopeItem::getClassScope(*base->baseType, nullptr, false);
        if (baseScope == nullptr)
            continue;
        // Recursion goes on only while depth + 1 is below the limit, so bases are listed at most
        // limit - 1 levels below the starting class.
        if (depth + 1 >= TypeDepthGuard::limit) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Bases of class %s nest too deeply; skipped", className.c_str());
            continue;
        }
        // Each base gets its own this-value, derived from the one given and owned by the list.
        auto* baseThis = new ClassThisValue(thisValue, *base->baseType);
        thisValues_.push_back(baseThis);
        // Each base gets its own copy of names, so sibling bases do not mask each other's members.
        addClassMembersAt(*baseThis, *baseScope, names, depth + 1);
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Completed processing variables and base classes in class %s",
                className.c_str());
}

void LocalsRepresentation::VariablesList::sort()
{
    // Descending byte order of the names.
    std::stable_sort(variables_.begin(), variables_.end(), [](const LocalVariable* a, const LocalVariable* b) {
        return std::strcmp(nameOf(*b), nameOf(*a)) < 0;
    });
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "There are %d local variables:", static_cast<int>(variables_.size()));
    for (std::size_t i = 0; i < variables_.size(); ++i)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%d: %s", static_cast<int>(i), nameOf(*variables_[i]));
}
