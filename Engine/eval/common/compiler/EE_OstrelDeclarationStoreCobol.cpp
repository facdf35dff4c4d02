// Lookup of COBOL data names: every item of the name in a scope, chosen by
// the qualifiers written after it (A OF B OF C).

#include <cstring>
#include <vector>

#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "compiler/EE_OstrelServices.h"
#include "compiler/ServicesRefusal.h"
#include "frontend/EE_ImplicitMemberName.h"
#include "frontend/EE_MemberAccessList.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_ParseException.h"

namespace {

// Compares the counted text by length and bytes, so a symbol name that only begins with the
// written qualifier does not match; a nameless symbol never matches.
bool sameName(const SymbolItem* qualifier, const EE_String& written)
{
    const char* name = symName(qualifier);
    return name != nullptr && std::strlen(name) == written.length() &&
           std::memcmp(name, written.data(), written.length()) == 0;
}

// Keeps trace and error text printable for a symbol without a name.
const char* nameOrNull(const char* text)
{
    return text != nullptr ? text : "<null>";
}

} // namespace

EE_Name* EE_OstrelDeclarationStore::qualifiedScopeLookup(const char* text, EE_MemberAccessList& qualifiers)
{
    if (text == nullptr)
        servicesRefuse();
    // No candidate answers null before anything needs releasing.
    SymbolList* candidates = listFindVars(text, scope);
    if (candidates == nullptr || listSize(candidates) == 0)
        return nullptr;
    // Release frees the list on every way out of bestMatch, its throws included.
    struct Release {
        SymbolList* list;
        ~Release() { freeList(list); }
    } release{candidates};
    return bestMatch(candidates, scope, qualifiers);
}

EE_Name* EE_OstrelDeclarationStore::unqualifiedScopeLookup(const char* text, EE_MemberAccessList& qualifiers)
{
    struct Query {
        const char* text;
        EE_MemberAccessList& qualifiers;
    };
    const Query query{text, qualifiers};
    // Only the scope lookup is passed, so no member function's class is searched, and the first
    // store that answers ends the search.
    return searchOutward(
        text,
        [](EE_OstrelDeclarationStore& s, const void* q) {
            const auto& named = *static_cast<const Query*>(q);
            return s.qualifiedScopeLookup(named.text, named.qualifiers);
        },
        nullptr, &query);
}

void EE_OstrelDeclarationStore::ambiguous(const SymbolItem* first)
{
    trace("Multiple matches");
    EE_String text(nameOrNull(symName(first)));
    throw EE_ParseException(EE_ParseException::AmbiguousSymbol, services.arenaText(text));
}

EE_Name* EE_OstrelDeclarationStore::bestMatch(SymbolList* candidates, const ScopeItem* where,
                                              EE_MemberAccessList& qualifiers)
{
    // Setting 6 lets several matches pass; without it any second match is ambiguous.
    const bool completion = services.compilationSetting(6) != 0;
    const bool inCurrentStore = services.currentStore() == this;
    trace("start matching: size=%d", static_cast<int>(listSize(candidates)));

    SymbolListEntry* best = nullptr;
    const SymbolItem* first = nullptr;
    bool exactSeen = false;
    bool pending = false;
    for (SymbolListEntry* entry = listFirstVar(candidates); entry != nullptr; entry = listNextVar(candidates)) {
        const SymbolItem* symbol = listEntrySymbol(entry);
        // The ambiguity error always names the first candidate listed, even one later skipped.
        if (first == nullptr)
            first = symbol;
        trace("candidate(%p):", static_cast<const void*>(symbol));
        const SymbolItem* q = listEntryClosestQualifier(entry);
        trace(" first qual='%s':", q != nullptr ? nameOrNull(symName(q)) : "<null>");
        // Outside the current store, a candidate is dropped when its outermost qualifier, or the
        // candidate itself when it has none, is hidden in enclosed scopes.
        if (!inCurrentStore) {
            const SymbolItem* outermost = listEntryOutermostQualifier(entry);
            if (symIsHiddenInEnclosedScopes(outermost != nullptr ? outermost : symbol))
                continue;
        }
        bool exact = true;
        bool skipped = false;
        // Each written qualifier must be found in order among the candidate's qualifiers from the
        // closest outward; passing over one makes the match inexact. With written qualifier C and
        // a chain B, C: B is passed (inexact), C matches, q ends null, and the candidate matches
        // inexactly.
        for (const EE_MemberAccessList::Link* written = qualifiers.first; written != nullptr && !skipped;
             written = written->next) {
            trace("  qual='%s'", nameOrNull(written->qualifier.data()));
            // A candidate with fewer qualifiers than were written cannot match.
            if (q == nullptr) {
                skipped = true;
                break;
            }
            while (!sameName(q, written->qualifier)) {
                trace("    qh='%s'", nameOrNull(symName(q)));
                q = listEntryNextQualifier(entry);
                exact = false;
                if (q == nullptr) {
                    trace("    <end of qh>");
                    skipped = true;
                    break;
                }
            }
            if (skipped)
                break;
            trace("    *match qual*");
            q = listEntryNextQualifier(entry);
        }
        if (skipped)
            continue;
        // Qualifiers left over also make the match inexact; a second exact match is ambiguous even
        // under setting 6.
        if (q != nullptr) {
            exact = false;
        } else if (exact) {
            if (exactSeen)
                ambiguous(first);
            exactSeen = true;
        }
        trace("  **match**");
        // Under setting 6 an exact match replaces the best; an inexact match following another
        // while no exact one was seen sets pending, which an exact match clears and which is
        // ambiguous at the end.
        if (best == nullptr) {
            best = entry;
            pending = false;
        } else if (!completion) {
            ambiguous(first);
        } else if (exact) {
            best = entry;
            pending = false;
        } else if (!exactSeen) {
            pending = true;
        }
    }
    if (pending)
        ambiguous(first);
    if (best == nullptr) {
        trace("No matches");
        return nullptr;
    }
    trace("Have a single best match");

    const SymbolItem* chosen = listEntrySymbol(best);
    // For COBOL the chosen item must have attribute D, else it is reported as not allocated.
    if (services.isCobol() && !present(chosen).attributeD()) {
        trace("Not allocated");
        EE_String text(nameOrNull(symName(chosen)));
        throw EE_ParseException(EE_ParseException::NotAllocated, services.arenaText(text));
    }
    std::vector<const SymbolItem*> chain;
    for (const SymbolItem* q = listEntryClosestQualifier(best); q != nullptr; q = listEntryNextQualifier(best))
        chain.push_back(q);
    // A qualified item without owner symbol is reached through its qualifiers: an implicit member
    // name over their expression, declared in the item's own scope's store; any other item becomes
    // a plain name declared in the store of the searched scope.
    if (!chain.empty() && !hasOwnerSymbol(chosen)) {
        EE_OstrelDeclarationStore* own = services.findOrCreateDeclarationStore(&present(symScope(chosen)));
        EE_Declaration* declaration = services.findOrCreateDeclaration(chosen, symName(chosen), own);
        return services.createImplicitMemberName(memberAccessExpression(chain.data(), chain.size()), *declaration);
    }
    EE_OstrelDeclarationStore* store = services.findOrCreateDeclarationStore(where);
    return services.createName(*services.findOrCreateDeclaration(chosen, symName(chosen), store));
}

// The expression of the qualifiers from the closest outward: a qualifier
// that is not the last and has no owner symbol is a member of the
// expression of the qualifiers after it, so the outermost usable qualifier
// is the innermost node.
EE_Expression* EE_OstrelDeclarationStore::memberAccessExpression(const SymbolItem* const* qualifiers, std::size_t count)
{
    // For chain B, C with B lacking an owner symbol: C becomes a name declared in this store, B a
    // name in its own scope's store, and the result is the dot expression C.B; the last qualifier,
    // or one with an owner symbol, ends the recursion as a plain name.
    const SymbolItem* q = qualifiers[0];
    if (count > 1 && !hasOwnerSymbol(q)) {
        EE_Expression* object = memberAccessExpression(qualifiers + 1, count - 1);
        EE_OstrelDeclarationStore* own = services.findOrCreateDeclarationStore(&present(symScope(q)));
        EE_Name* member = services.createName(*services.findOrCreateDeclaration(q, symName(q), own));
        return services.createMemberExpression(EE_MemberExpression::Dot, object, member);
    }
    EE_Name* name = services.createName(*services.findOrCreateDeclaration(q, symName(q), this));
    return services.createNameExpression(name);
}
