/*
 * Models the evaluator's name scopes over the host's evaluation contexts. Every scope registers
 * with the current evaluation environment when built and unregisters when destroyed. Each scope
 * owns the variable and type symbols it holds and finds or creates them by name, newest first.
 * Enclosing scopes are created lazily by container, which caches what it finds. Each one computes
 * its stack nesting level from the scope it was reached from. getFlattenedSymbolList caches, per
 * name, every matching symbol. For qualified names it walks the qualifier chain outermost first
 * through class and condition-name scopes, recording each hit with its qualifiers.
 */
#include "types/ScopeItem.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "HostRecordAccess.h"
#include "services/EntryTrace.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ClassScopeItem.h"
#include "types/CondvarScopeItem.h"
#include "types/ScopeTypeQueries.h"
#include "types/SymbolItem.h"
#include "types/SymbolList.h"
#include "types/SymbolListMap.h"
#include "types/TypeItem.h"

namespace {

// Host kinds other than file, function, member function and block map to unknownScope.
ScopeItem::ScopeType scopeTypeOfContextKind(CONTEXT_SCOPE2 kind)
{
    switch (kind) {
    case CS2_FILE: return ScopeItem::file;
    case CS2_FUNCTION: return ScopeItem::function;
    case CS2_MEMBER_FUNCTION: return ScopeItem::memberFunction;
    case CS2_BLOCK: return ScopeItem::block;
    default: return ScopeItem::unknownScope;
    }
}

// A scope's name for a trace line: built only while tracing, since the
// name is text nothing else reads.
const char* traceName(const ScopeItem& scope)
{
    // Returns an empty string when not tracing, so no scope name is built just for a trace line.
    return SVC::tracing() ? scope.name() : "";
}

// The host search calls take a non-const UBYTE1 pointer; the text stays owned by the caller.
UBYTE1* hostName(const char* name)
{
    return reinterpret_cast<UBYTE1*>(const_cast<char*>(name));
}

// Asks the host for the block entry of a context and whether it is an
// OpenMP block; a host that cannot say means no OpenMP environment.
bool noteOpenMpBlock(const LCC_Eval_Context_Info* context)
{
    // A host that throws InvalidOp here, or one that returns no block entry, both count as "not an
    // OpenMP block".
    SYMBOL_ENTRY* block = nullptr;
    try {
        block = SVC::ExprGetBlockSymbol(context);
    } catch (const InvalidOp&) {
        return false;
    }
    return block != nullptr && isOpenMpBlock(*block, context);
}

// The containing context of a context; null when the host reports none.
const LCC_Eval_Context_Info* containingContextOf(const LCC_Eval_Context_Info* context)
{
    const LCC_Eval_Context_Info* outer = nullptr;
    SVC::ExprGetContainingContextInfo(context, outer);
    return outer;
}

// The scope of an enclosing context, seen from inner: the file scope for the
// compilation unit, else a new scope of the context's block entry.
ScopeItem* enclosingScope(const LCC_Eval_Context_Info* outer, ScopeItem& inner)
{
    // A missing containing context is treated like the compilation unit and yields the shared file
    // scope.
    if (outer == nullptr || SVC::ExprGetContextType2(outer) == CS2_FILE)
        return ScopeItem::fileScope();
    // Any non-file context must have a block entry. Without one the enclosing scope cannot be
    // typed, so an error is thrown.
    SYMBOL_ENTRY* block = SVC::ExprGetBlockSymbol(outer);
    if (block == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The new scope is the outer one. inner is passed as its parent only so that its nesting level
    // and OpenMP mark can be derived.
    return new ScopeItem(outer, *block, inner);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

ScopeItem::ScopeItem(const LCC_Eval_Context_Info* context, ScopeType type) : context_(context), type_(type)
{
    // Only when the caller gives no type is the host asked for the context kind. Only block
    // contexts are then probed for OpenMP.
    if (type == unknownScope) {
        const CONTEXT_SCOPE2 kind = SVC::ExprGetContextType2(context);
        type_ = scopeTypeOfContextKind(kind);
        if (kind == CS2_BLOCK)
            openMpBlock_ = noteOpenMpBlock(context);
    } else if (type == block) {
        openMpBlock_ = noteOpenMpBlock(context);
    }
    // Registration is the last step, so a constructor that throws earlier leaves the environment
    // unchanged.
    registerWithEnvironment();
}

// Here parent is the inner scope the new, enclosing one was reached from. The level starts at
// parent's and rises by one only when the new scope is a different frame.
ScopeItem::ScopeItem(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& blockEntry, ScopeItem& parent)
    : context_(context), type_(block), nestingLevel_(parent.nestingLevel())
{
    // A block has no frame of its own: the function it lies in keeps its
    // variables on the same stack base. What lies around a function (a
    // nested one's host, or the block of its host that it is defined in) is
    // one level out, and so is the function around an outlined parallel
    // block.
    const bool leavesFunction = parent.scopeType() != block;
    // For example, a nested function at level 0 whose host function encloses it gives the host
    // level 1. A block around that nested function is also level 1. A further block around that
    // block stays at level 1.
    switch (blockEntry.kind) {
    case SE_FUNCTION:
    case SE_ENTRY_FUNCTION:
        // A function reached from its own block keeps that block's level, unless the block is
        // outlined as an OpenMP parallel region.
        if (leavesFunction || parent.openMpBlock_)
            ++nestingLevel_;
        type_ = function;
        break;
    case SE_BLOCK:
        if (leavesFunction)
            ++nestingLevel_;
        type_ = block;
        // The OpenMP test may register the block's environment symbol with the evaluation
        // environment as a side effect.
        openMpBlock_ = isOpenMpBlock(blockEntry, context);
        break;
    case SE_MEMBER_FUNCTION: {
        type_ = memberFunction;
        // Whether a member function is static is read from its function-type record. Where that
        // record lives depends on the record's leaf kind.
        TypeItem functionType(TYPE_INDEX(blockEntry.memberfunction.type));
        const _TYPE_ENTRY* f = functionType.typeEntry();
        if (f == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        // A member-function record holds the static mark directly in bit 0 of its flags.
        if (f->leaf == TE_MEMBERFUNCTION) {
            if (f->memberfunction.flags & 1)
                type_ = staticMemberFunction;
        } else if (f->leaf == TE_METHOD) {
            // A method record holds no usable mark. Instead, the class's list of method types is
            // searched for the same type, and that entry's flags are read.
            TypeItem classType(TYPE_INDEX(f->function.classType));
            const _TYPE_ENTRY* c = classType.typeEntry();
            if (c == nullptr || c->leaf != TE_CLASS)
                throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
            TypeItem methods(TYPE_INDEX(c->klass.fieldList));
            const _TYPE_ENTRY* list = methods.typeEntry();
            if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_TYPES)
                throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
            // The guard bounds the walk at 65536 nodes, so a list that loops cannot hang the
            // look-up.
            unsigned guard = 0;
            for (const TNtypeListNode* n = list->list.first.types; n != nullptr && guard < 65536;
                 n = n->next, ++guard) {
                TypeItem method(TYPE_INDEX(n->type));
                // If no method in the list matches, the scope stays a non-static member function.
                if (method == functionType) {
                    const _TYPE_ENTRY* m = method.typeEntry();
                    // Bit 0 of the record's flags marks a static member function.
                    const UBYTE4 flags = m == nullptr                   ? 0
                                         : m->leaf == TE_MEMBERFUNCTION ? m->memberfunction.flags
                                                                        : m->function.flags;
                    if (flags & 1)
                        type_ = staticMemberFunction;
                    break;
                }
            }
        } else {
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        }
        // Non-static member functions keep their "this" pointer for findVariable's shortcut. If it
        // cannot be found, the failure is only traced and thisSymbol_ stays null.
        if (type_ != staticMemberFunction) {
            thisSymbol_ = parent.findVariable("this", 1);
            if (thisSymbol_ == nullptr)
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "failed to find the \"this\" pointer for scope %s",
                            traceName(parent));
        }
        break;
    }
    default:
        // Any other entry kind becomes a block at the parent's level.
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Creating default block scope for a symbol of type %d",
                    static_cast<int>(blockEntry.kind));
        type_ = block;
        break;
    }
    registerWithEnvironment();
}

// environment_ is set only after addScope succeeds. This is what lets the destructor unregister
// exactly the scopes that were registered.
void ScopeItem::registerWithEnvironment()
{
    EvaluationEnvironment* owner = EvaluationEnvironment::currentRep();
    owner->addScope(*this);
    environment_ = owner;
}

ScopeItem::~ScopeItem()
{
    // The scope is unregistered first, so the environment never lists a half-destroyed scope.
    if (environment_ != nullptr)
        environment_->removeScope(*this);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "deleting _variables");
    // The scope owns every symbol added to it. They are deleted newest first, and then the lists
    // are emptied.
    for (unsigned i = variables_.count(); i > 0; --i)
        delete variables_[i - 1];
    variables_.deleteItems();
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "deleting _types");
    for (unsigned i = types_.count(); i > 0; --i)
        delete types_[i - 1];
    types_.deleteItems();
    // The cached flattened lists go with the scope. The pointer is nulled after the delete.
    delete symbolLists_;
    symbolLists_ = nullptr;
}

// ---------------------------------------------------------------------------
// Symbols

void ScopeItem::addSymbol(SymbolItem& symbol)
{
    // Ownership passes to the scope. isType decides which of the two lists, and so which look-up,
    // will see the symbol.
    if (symbol.isType())
        types_.append(&symbol);
    else
        variables_.append(&symbol);
}

// Search order: the cached "this" symbol, then variables newest first, then, if create is nonzero,
// the two symbol makers in turn. A name that resolves to a type returns null.
SymbolItem* ScopeItem::findVariable(const char* name, int create) const
{
    if (name == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Made only while tracing: a look-up not traced costs no variadic call.
    std::optional<EntryTrace> trace;
    if (SVC::tracing())
        trace.emplace("ScopeItem::findVariable", "ScopeName = %s, Varname = %s, create = %d", traceName(*this), name,
                      create);
    if (thisSymbol_ != nullptr && std::strcmp(name, "this") == 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s found.  It was previously created in scope %s", name,
                    traceName(*this));
        return thisSymbol_;
    }
    // Walking backwards means that of two symbols with the same name, the one added later is
    // found.
    for (unsigned i = variables_.count(); i > 0; --i) {
        SymbolItem* s = variables_[i - 1];
        if (std::strcmp(s->name(), name) == 0) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s found.  It was previously created in scope %s",
                        name, traceName(*this));
            return s;
        }
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s was not previously created in scope %s.Is Create=%d", name,
                traceName(*this), create);
    if (create == 0)
        return nullptr;
    // The first maker is tried first; the second is used only when the first yields nothing.
    SymbolItem* made = SymbolItem::makeVarSymbolPre(name, const_cast<ScopeItem&>(*this));
    if (made == nullptr)
        made = SymbolItem::makeNewVarSymbol(name, const_cast<ScopeItem&>(*this));
    if (made == nullptr) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Variable %s does not exist in scope %s", name, traceName(*this));
        return nullptr;
    }
    // The name exists but denotes a type, so the variable look-up fails rather than returning a
    // type symbol.
    if (made->isType()) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Name %s exists in scope %s, but is a type name", name,
                    traceName(*this));
        return nullptr;
    }
    return made;
}

// Mirrors findVariable over the type list: newest first, then creation through makeTypeSymbol when
// create is nonzero. A name that is a variable returns null.
SymbolItem* ScopeItem::findType(const char* name, int create) const
{
    if (name == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    std::optional<EntryTrace> trace;
    if (SVC::tracing())
        trace.emplace("ScopeItem::findType", "ScopeName = %s, typename = %s, create = %d", traceName(*this), name,
                      create);
    for (unsigned i = types_.count(); i > 0; --i) {
        SymbolItem* s = types_[i - 1];
        if (std::strcmp(s->name(), name) == 0) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Type %s found.  It was previously created in scope %s", name,
                        traceName(*this));
            return s;
        }
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Type %s was not previously created in scope %s", name,
                traceName(*this));
    if (create == 0)
        return nullptr;
    SymbolItem* made = SymbolItem::makeTypeSymbol(name, const_cast<ScopeItem&>(*this));
    if (made == nullptr) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Type %s does not exist in scope %s", name, traceName(*this));
        return nullptr;
    }
    // The name exists but is a variable, so the type look-up fails.
    if (!made->isType()) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Name %s exists in scope %s, but is a variable name", name,
                    traceName(*this));
        return nullptr;
    }
    return made;
}

// ---------------------------------------------------------------------------
// Names

const char* ScopeItem::name() const
{
    // The name is built once and then cached. For example, a file scope at address 0x55aa reads
    // "-File Scope (55aa)-", and a function scope inserts "-Function " and the function name
    // before the address.
    if (name_.empty()) {
        // 32 bytes hold " Scope (", up to 16 hex digits, ")-" and the terminator.
        char address[32];
        std::snprintf(address, sizeof address, " Scope (%" PRIxPTR ")-", reinterpret_cast<std::uintptr_t>(this));
        std::string text;
        if (type_ == file) {
            text = "-File";
        } else if (type_ & function) {
            text = "-Function ";
            text += functionName();
        } else {
            text = "-Block";
        }
        text += address;
        name_ = ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    }
    return reinterpret_cast<const char*>(name_.data());
}

const char* ScopeItem::functionName() const
{
    // Scope types without function's bits never reach the host.
    if ((type_ & function) == 0)
        return "Not a function";
    SYMBOL_ENTRY* block = nullptr;
    try {
        // A host error while reading the block entry gives "Invalid Function" rather than
        // propagating.
        block = SVC::ExprGetBlockSymbol(context_);
    } catch (const InvalidOp&) {
        return "Invalid Function";
    }
    if (block == nullptr)
        return "Not a function";
    // Member functions (static ones too) carry their name in the
    // member-function entry; plain functions in the function entry.
    const char* text = nullptr;
    // A member-function scope whose host entry is not a member-function entry drops to "Not a
    // function" unless it is a function entry.
    if ((type_ == memberFunction || type_ == staticMemberFunction) && block->kind == SE_MEMBER_FUNCTION)
        text = block->memberfunction.functionName;
    else if (block->kind == SE_FUNCTION || block->kind == SE_ENTRY_FUNCTION)
        text = block->function.plainName;
    else
        return "Not a function";
    // A matching entry with no name yields an empty string rather than null.
    return text != nullptr ? text : "";
}

// ---------------------------------------------------------------------------
// Enclosing scopes

ScopeItem* ScopeItem::container() const
{
    // The result is cached in container_. A null result is not cached, so scopes without a
    // container repeat the switch on every call.
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope type %i", static_cast<int>(type_));
    if (container_ != nullptr)
        return container_;
    ScopeItem* self = const_cast<ScopeItem*>(this);
    switch (type_) {
    case block:
    // Blocks and functions get a new scope for the host's containing context, with this scope as
    // the one it is reached from.
    case function: container_ = enclosingScope(containingContextOf(context_), *self); break;
    case classScope:
    // Class and structure scopes sit directly under the file scope.
    case structureScope: container_ = fileScope(); break;
    case memberFunction:
    case staticMemberFunction: {
        // A member function's container is its class scope. That class scope in turn sits inside
        // the scope around the function's context.
        SYMBOL_ENTRY* entry = SVC::ExprGetBlockSymbol(context_);
        if (entry == nullptr || entry->kind != SE_MEMBER_FUNCTION)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        TypeItem classType(TYPE_INDEX(entry->memberfunction.classType));
        const _TYPE_ENTRY* c = classType.typeEntry();
        const char* className = c != nullptr ? typeEntryName(*c) : nullptr;
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope %s is a member function of class %s", traceName(*this),
                    c == nullptr ? "<UNKNOWN>" : (className != nullptr ? className : ""));
        ScopeItem* enclosing = enclosingScope(containingContextOf(context_), *self);
        container_ = ClassScopeItem::getClassScope(classType, enclosing, false);
        break;
    }
    default: SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope %s has no container", traceName(*this)); break;
    }
    if (container_ != nullptr)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope %s is contained by scope %s", traceName(*this),
                    traceName(*container_));
    else
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope %s is not contained by any scope", traceName(*this));
    return container_;
}

// The environment's file scope is reused when it has one. Otherwise the context chain is walked
// outward, at most 4096 steps, to a file context or the outermost one reachable, and a file scope
// is built there.
ScopeItem* ScopeItem::fileScope()
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    if (ScopeItem* known = env->environmentFileScope())
        return known;
    const LCC_Eval_Context_Info* context = env->context();
    for (unsigned depth = 0; depth < 4096 && SVC::ExprGetContextType2(context) != CS2_FILE; ++depth) {
        const LCC_Eval_Context_Info* outer = containingContextOf(context);
        if (outer == nullptr)
            break;
        context = outer;
    }
    return new ScopeItem(context, file);
}

// For a non-file context, this still makes sure a file scope exists, as a side effect, before
// answering false.
bool ScopeItem::isCUcontext(const LCC_Eval_Context_Info* context)
{
    if (SVC::ExprGetContextType2(context) == CS2_FILE)
        return true;
    fileScope();
    return false;
}

// Returns the host search mask for this scope. It depends only on the scope type and on the
// current language code (1, 2 and 11 single out file scope; 11 alone the others).
unsigned ScopeItem::getSymbolsToSearch() const
{
    const int language = EvaluationEnvironment::currentRep()->language();
    if (type_ == file)
        return (language == 1 || language == 2 || language == 11) ? 4719318u : 4719312u;
    if (type_ == classScope)
        return 4259920u;
    return language == 11 ? 37749466u : 37748952u;
}

// ---------------------------------------------------------------------------
// Types defined here

bool ScopeItem::definesType(const TypeItem& type) const
{
    // Types match by identity: the same TypeItem object, not an equal one.
    for (unsigned i = types_.count(); i > 0; --i)
        if (&types_[i - 1]->dataType() == &type)
            return true;
    return false;
}

ScopeItem* ScopeItem::findDefiningScope(const TypeItem& type)
{
    // Scopes are searched newest first, so the most recently registered scope that defines the
    // type wins.
    const List<ScopeItem*>& scopes = EvaluationEnvironment::currentRep()->scopes();
    for (unsigned i = scopes.count(); i > 0; --i)
        if (scopes[i - 1]->definesType(type))
            return scopes[i - 1];
    return nullptr;
}

// ---------------------------------------------------------------------------
// Flattened symbol lists

namespace {

// The parents of a qualified-name entry, closest first: each parent, and the
// next as long as the previous one is itself a qualified-name entry. A chain
// that comes back to an entry it already holds is corrupt.
std::vector<const SYMBOL_ENTRY*> qualifierChain(const SYMBOL_ENTRY& entry)
{
    // For example, entry C whose parent B is a qualified-name entry with parent A gives [B, A].
    // The walk stops after A because A is not a qualified-name entry.
    std::vector<const SYMBOL_ENTRY*> chain;
    const SYMBOL_ENTRY* parent = symbolEntryParent(entry);
    while (parent != nullptr) {
        bool seen = parent == &entry;
        for (const SYMBOL_ENTRY* earlier : chain)
            seen = seen || earlier == parent;
        // Checking every earlier link stops a looping chain before it can grow without bound.
        if (seen)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__,
                            "The qualifier chain of a symbol entry is cyclic");
        chain.push_back(parent);
        if (parent->kind != SE_QUALIFIED_NAME)
            break;
        parent = symbolEntryParent(*parent);
    }
    return chain;
}

// The scope a qualifier's type leads into: the aggregate's class scope or
// the item's condition-name scope; null when the type leads nowhere.
ScopeItem* scopeOfQualifier(const SymbolItem& qualifier, ScopeItem& current)
{
    // Arrays are stripped, so a qualifier with OCCURS leads into its element's scope.
    const TypeItem type = scopetypes::withoutArrays(qualifier.dataType());
    if (scopetypes::isAggregate(type))
        return ClassScopeItem::getClassScope(type, &current, false);
    if (const TNcobolCondVar* conditions = scopetypes::conditionRecord(type))
        return CondvarScopeItem::getCondVarScope(*conditions, current);
    return nullptr;
}

// A COBOL group leads into its members; the condition names it carries
// itself (level 88 directly under the group) are in its condition-name
// scope. Null when the qualifier is no group with condition names.
ScopeItem* conditionScopeOfGroup(const SymbolItem& qualifier, ScopeItem& current)
{
    const TypeItem type = scopetypes::withoutArrays(qualifier.dataType());
    // Non-groups return null here even when they carry condition names. scopeOfQualifier already
    // leads into those.
    if (!scopetypes::isAggregate(type))
        return nullptr;
    const TNcobolCondVar* conditions = scopetypes::conditionRecord(type);
    return conditions != nullptr ? CondvarScopeItem::getCondVarScope(*conditions, current) : nullptr;
}

} // namespace

// Results are cached per name. A non-empty cached list is returned as is. A fresh one is filled
// from a host search. An empty result is dropped from the cache and returned as null.
SymbolList* ScopeItem::getFlattenedSymbolList(const char* name) const
{
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Symbol name %s", name != nullptr ? name : "");
    if (symbolLists_ == nullptr)
        symbolLists_ = new SymbolListMap;
    SymbolList* result = symbolLists_->findOrCreateList(name);
    // A null result means nothing to fill. A non-empty one was filled by an earlier call and is
    // reused.
    if (result == nullptr || result->count() > 0)
        return result;

    try {
        ScopeItem* search = const_cast<ScopeItem*>(this);
        // Class and structure scopes are not searched on the host. The search starts from the
        // first enclosing scope that is neither, within 4096 steps.
        for (unsigned depth = 0; search != nullptr && search->isClassOrStructureScope() && depth < 4096; ++depth)
            search = search->container();
        SYMBOL_LIST* entries = search == nullptr ? nullptr
                                                 : SVC::Expr2SearchForSymbolEntries(search->context(), hostName(name),
                                                                                    0, getSymbolsToSearch() | 1024u);

        std::vector<SYMBOL_ENTRY*> qualified;
        // The host's answer is a null-terminated array. A null array means no hits.
        for (unsigned i = 0; entries != nullptr && entries[i] != nullptr; ++i) {
            SYMBOL_ENTRY* entry = entries[i];
            // Qualified-name entries spelled like the sought name are held back for the second
            // pass, which resolves their qualifiers.
            if (entry->kind == SE_QUALIFIED_NAME && symbolEntryName(*entry) != nullptr &&
                std::strcmp(symbolEntryName(*entry), name) == 0) {
                qualified.push_back(entry);
                continue;
            }
            // From a class or structure scope, only qualified hits are kept. Plain hits are
            // skipped.
            if (isClassOrStructureScope())
                continue;
            SymbolItem* symbol = SymbolItem::makeVarSymbol(entry, *search);
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Symbol item name %s", symbol->name());
            result->addEntry(*symbol);
        }

        // Each held-back entry is resolved separately. A failure along its chain skips that entry
        // only.
        for (size_t k = qualified.size(); k > 0; --k) {
            const std::vector<const SYMBOL_ENTRY*> chain = qualifierChain(*qualified[k - 1]);
            // Resolve the qualifiers from the outermost inward; scopes[j] is
            // the scope in which chain[n - 1 - j] was found.
            std::vector<ScopeItem*> scopes{search};
            SymbolItem* outermost = nullptr;
            SymbolItem* innermost = nullptr;
            bool resolved = true;
            for (size_t j = chain.size(); j > 0; --j) {
                const char* qualifierName = symbolEntryName(*chain[j - 1]);
                // Each qualifier is found, or created, in the scope the previous qualifier led
                // into. The outermost one is looked up in the search scope.
                SymbolItem* qualifier =
                    qualifierName != nullptr ? scopes.back()->findVariable(qualifierName, 1) : nullptr;
                if (qualifier == nullptr) {
                    resolved = false;
                    break;
                }
                if (outermost == nullptr)
                    outermost = qualifier;
                innermost = qualifier;
                // A qualifier whose type leads into no scope ends the chain unresolved.
                ScopeItem* next = scopeOfQualifier(*qualifier, *scopes.back());
                if (next == nullptr) {
                    resolved = false;
                    break;
                }
                scopes.push_back(next);
            }
            if (!resolved)
                continue;
            // The sought name is looked up in the scope the innermost qualifier leads into.
            SymbolItem* symbol = scopes.back()->findVariable(name, 1);
            if (symbol == nullptr && innermost != nullptr) {
                // Not a member of the group: one of its condition names?
                if (ScopeItem* conditions = conditionScopeOfGroup(*innermost, *scopes[scopes.size() - 2])) {
                    scopes.back() = conditions;
                    symbol = conditions->findVariable(name, 1);
                }
            }
            if (symbol == nullptr)
                continue;
            SymbolList found;
            found.addEntry(*symbol);
            // Hits that are arrays are marked on the symbol itself, not just on this list.
            if (symbol->dataType().hasFlag(TypeFlags::array))
                symbol->addQualifiedArrayHit();
            // The qualifiers from the innermost outward, each in the scope it
            // was found in, then the outermost one.
            const size_t n = chain.size();
            // The last chain element is the outermost qualifier, so the loop stops one short and
            // adds it afterwards. With chain [B, A], B is looked up again in scopes[1], and A is
            // then added from outermost.
            for (size_t j = 0; j + 1 < n; ++j) {
                const char* qualifierName = symbolEntryName(*chain[j]);
                SymbolItem* qualifier = scopes[n - 1 - j]->findVariable(qualifierName, 1);
                if (qualifier == nullptr)
                    break;
                found.addQualifierToAllEntries(*qualifier);
            }
            if (outermost != nullptr)
                found.addQualifierToAllEntries(*outermost);
            // Each resolved entry adds its own qualified hit, so one name can give several
            // qualified hits.
            result->append(found);
        }
    } catch (...) {
        // A partly filled list would be mistaken for a cached answer later, so it is removed
        // before the exception is rethrown.
        symbolLists_->remove(name);
        throw;
    }

    if (result->count() == 0) {
        symbolLists_->remove(name);
        return nullptr;
    }
    return result;
}

// ---------------------------------------------------------------------------
// OpenMP blocks

bool isOpenMpBlock(SYMBOL_ENTRY& block, const LCC_Eval_Context_Info* context)
{
    // The block must carry the OpenMP mark and have a "#ENV" symbol visible from its context. Only
    // then is that symbol registered with the evaluation environment.
    if (!symbolEntryHoldsOpenMp(block))
        return false;
    SYMBOL_ENTRY* environment = SVC::ExprSearchForSymbolEntry(context, hostName("#ENV"), 1, 8);
    if (environment == nullptr)
        return false;
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Creating block scope with environment pointer");
    EvaluationEnvironment::currentRep()->addOpenMpEnv(*environment);
    return true;
}
