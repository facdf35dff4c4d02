/*
 * Supplies minimal concrete subclasses of the front end's abstract store, declaration, literal and
 * figurative-constant types, along with helpers the tests share. Store and Declaration answer
 * every lookup and query with a fixed result, so the outcomes the tests check come from the base
 * classes. Store's enclosing pointer, returned by enclosingDeclarationStore, is its only link to a
 * parent store. Language switches the thread's current language for a scope, text copies an
 * EE_String into a std::string, and exceptionCode turns a thrown EE_Exception into its code.
 */
#ifndef NORVEXA_TESTS_FRONTEND_FRONTENDFIXTURES_H
#define NORVEXA_TESTS_FRONTEND_FRONTENDFIXTURES_H

// Small concrete stand-ins for the classes that the services implementation
// derives from the front end's abstract ones.

#include <string>

#include "testseam/LanguageTestSeam.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_FigConstant.h"
#include "frontend/EE_Language.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_StorageArena.h"
#include "frontend/EE_String.h"
#include "frontend/EE_TypeDescriptor.h"

namespace fixtures {

class Store : public EE_DeclarationStore {
public:
    // Passes global to the base class as the global mark. A null name with global 0 makes
    // qualifierString throw, as the tests check.
    Store(EE_Name* name, int global, EE_DeclarationStore* enclosing)
        : EE_DeclarationStore(name, global), enclosing(enclosing)
    {}

    EE_DeclarationStore* enclosingDeclarationStore() const override { return enclosing; }
    EE_DeclarationStore* owningClass() override { return nullptr; }
    // Every lookup gives null and prependBaseLookupChain gives false, so no name is ever resolved
    // through this store.
    EE_Name* qualifiedScopeLookup(const char*, int) override { return nullptr; }
    EE_Name* qualifiedScopeLookup(const char*, EE_MemberAccessList&) override { return nullptr; }
    EE_TypeDescriptor* findTypeInScope(const EE_String&) override { return nullptr; }
    bool prependBaseLookupChain(EE_BaseMemberName&, EE_DeclarationStore&, int&) override { return false; }

    EE_DeclarationStore* enclosing;
};

class Declaration : public EE_Declaration {
public:
    // The base class keeps the name in the given arena; the tests check that name()->arena() is
    // that arena.
    Declaration(const char* name, EE_DeclarationStore* store, EE_StorageArena& arena)
        : EE_Declaration(name, store, arena)
    {}

    // Reports the store given at construction, which may be null.
    EE_DeclarationStore* enclosingDeclarationStore() override { return store; }
    bool isBuiltinProcedure() const override { return false; }
    bool isProcedure() const override { return false; }
    bool isType() const override { return false; }
    bool isTemplate() const override { return false; }
    // Each fixture declaration counts as a symbol and as nothing else.
    bool isSymbol() const override { return true; }
    EE_DeclarationStore* declarationStore() override { return nullptr; }
    bool isConditionName() const override { return false; }
    bool isStaticMember() const override { return false; }
    // Both return the current typeDescriptor, which stays null unless a test sets it; nothing is
    // computed.
    EE_TypeDescriptor* setTypeDescriptor() override { return typeDescriptor; }
    EE_TypeDescriptor* analyze() override { return typeDescriptor; }
};

class Literal : public EE_LiteralValue {
public:
    // Always of Integral kind; the given text doubles as the signature, and the type may be null.
    explicit Literal(const char* text, EE_TypeDescriptor* type = nullptr)
        : EE_LiteralValue(Integral), text(text), type(type)
    {}

    EE_TypeDescriptor* typeDescriptor() const override { return type; }
    EE_String signature() override { return EE_String(text.c_str()); }

    std::string text;
    EE_TypeDescriptor* type;
};

class FigConstant : public EE_FigConstant {
public:
    explicit FigConstant(const char* text) : text(text) {}

    // Has no type; the text it was built with is its signature.
    EE_TypeDescriptor* typeDescriptor() const override { return nullptr; }
    EE_String signature() override { return EE_String(text.c_str()); }

    std::string text;
};

// Sets the calling thread's language for the life of the object.
class Language {
public:
    // Keeps the value EE_setCurrentLanguage returns and passes it back on destruction, so nested
    // objects unwind in reverse order.
    explicit Language(int language) : previous(EE_setCurrentLanguage(language)) {}
    ~Language() { EE_setCurrentLanguage(previous); }

private:
    int previous;
};

inline std::string text(const EE_String& s)
{
    // Copies by length and does not stop at a terminator, so embedded zero bytes are kept.
    return std::string(s.data(), s.length());
}

// The code of the EE_Exception that `f` throws, or -1 when it throws none.
template <class F>
int exceptionCode(F&& f)
{
    // Any other exception type passes through uncaught; a normal return gives -1.
    try {
        f();
    } catch (const EE_Exception& e) {
        return static_cast<int>(e.code);
    }
    return -1;
}

} // namespace fixtures

#endif
