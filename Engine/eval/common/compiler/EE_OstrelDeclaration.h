#ifndef NORVEXA_COMPILER_EE_OSTRELDECLARATION_H
#define NORVEXA_COMPILER_EE_OSTRELDECLARATION_H

#include "frontend/EE_Declaration.h"

class EE_OstrelServices;
class ScopeItem;
class SymbolItem;
class TemplateItem;
class TypeItem;

// A declaration over the symbol model: a symbol, a template or a type, made
// in the services' arena (a new one for every call of the factories).
class EE_OstrelDeclaration : public EE_Declaration {
public:
    enum Kind : int {
        Symbol = 0,
        Template = 1,
        Type = 2
    };

    EE_OstrelDeclaration(EE_OstrelServices& services, const SymbolItem* symbol, const char* name,
                         EE_DeclarationStore* owner);
    EE_OstrelDeclaration(EE_OstrelServices& services, TemplateItem* item, const char* name, EE_DeclarationStore* owner);
    EE_OstrelDeclaration(EE_OstrelServices& services, const TypeItem* type, const char* name,
                         EE_DeclarationStore* owner);
    // A type declaration whose name is made only when it is read: the name
    // of the class scope when one is given, else the type's own name. The
    // name made then is the one made now would be (see
    // EE_OstrelServices::findOrCreateTypeDescriptor).
    EE_OstrelDeclaration(EE_OstrelServices& services, const TypeItem* type, const ScopeItem* namedScope,
                         EE_DeclarationStore* owner);
    // A name that lasts as long as the declaration (a predefined kind's
    // name, a symbol's own name): its arena copy is made only when the name
    // is read.
    struct LastingName {
        const char* text;
    };
    // A type's declaration with such a name.
    EE_OstrelDeclaration(EE_OstrelServices& services, const TypeItem* type, LastingName name,
                         EE_DeclarationStore* owner);
    // A symbol's declaration named by the symbol's own name.
    EE_OstrelDeclaration(EE_OstrelServices& services, const SymbolItem* symbol, LastingName name,
                         EE_DeclarationStore* owner);

    // The owning store when set; else the global store for a type that is no
    // class, the store around a class's scope, the store of a symbol's scope.
    // A template has none. The answer is kept as the owning store.
    EE_DeclarationStore* enclosingDeclarationStore() override;
    bool isBuiltinProcedure() const override;
    bool isProcedure() const override;
    bool isType() const override { return kind == Type; }
    bool isTemplate() const override { return kind == Template; }
    bool isSymbol() const override { return kind == Symbol; }
    // The store of the scope a class opens; null for anything else.
    EE_DeclarationStore* declarationStore() override;
    bool isConditionName() const override;
    bool isConstant() const override;
    bool isStaticMember() const override { return staticMember != 0; }
    // The descriptor of the type, or of the symbol's type; null for a template
    // and for a symbol without type.
    EE_TypeDescriptor* setTypeDescriptor() override;
    EE_TypeDescriptor* analyze() override;

    const SymbolItem* symbol() const { return kind == Symbol ? item.symbol : nullptr; }
    TemplateItem* templateItem() const { return kind == Template ? item.templateItem : nullptr; }
    const TypeItem* type() const { return kind == Type ? item.type : nullptr; }
    // The class scope of a type declaration's type, when the one who
    // described the type found it already: the scope is then not looked up
    // again for the stores around and inside the class.
    void setClassScope(const ScopeItem* scope) { classScope_ = scope; }
    // The descriptor the services' table already holds for the type, which
    // setTypeDescriptor would find there: it is answered without asking the
    // table again.
    void setDescribed(EE_TypeDescriptor* described) { described_ = described; }

    EE_OstrelServices& services;
    Kind kind;
    int staticMember; // -1 for a static member, else 0

protected:
    const char* deferredName() const override;

private:
    // The type's class scope: the one set, else looked up and kept.
    const ScopeItem& classScope();

    union Item {
        const SymbolItem* symbol;
        TemplateItem* templateItem;
        const TypeItem* type;
    } item;
    const ScopeItem* namedScope_ = nullptr;  // the class scope a deferred name names
    const char* lastingName_ = nullptr;      // the text a deferred name is made from
    EE_TypeDescriptor* described_ = nullptr; // what setTypeDescriptor found
    const ScopeItem* classScope_ = nullptr;  // the type's class scope, once found
};

#endif
