/*
 * Provides an EE_DebuggerServices for front-end tests with no analyser: the symbol table given at
 * construction becomes Stores and Declarations, and lookups, template resolution and type queries
 * are answered from them. Descriptors are kept in two maps, basic keyed by kind and constness and
 * derived keyed by kind, base descriptor and constness. Because isSameAs compares addresses, two
 * descriptors count as the same type only when they are the same object. Each code-generation hook
 * appends one line to generated, so tests compare the sequence of operations. Settings are public
 * fields read by the matching overrides on each call, so a test can change them between calls.
 */
#ifndef NORVEXA_TESTS_FRONTEND_TESTSERVICES_H
#define NORVEXA_TESTS_FRONTEND_TESTSERVICES_H

#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "frontend/EE_Declaration.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_FigConstant.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_StorageArena.h"
#include "frontend/EE_TypeDescriptor.h"

// A services object for testing the front end without the analyser: it
// answers names from a small declarative symbol table, makes every node and
// descriptor in its own arena, and records code generation as text lines.
//
//   TestServices s({{"x", TestServices::Variable, EE_TypeDescriptor::Int},
//                   {"T", TestServices::Type, EE_TypeDescriptor::Class},
//                   {"m", TestServices::Variable, EE_TypeDescriptor::Int, "T"}});
//
// A symbol with a scope is a member of the class or namespace of that name
// (which must come earlier in the table). A symbol of category Template is a
// class template when it has a type kind, else a function template.
class TestServices : public EE_DebuggerServices {
public:
    // Decides which is* query a Declaration answers true: Function gives isProcedure and isSymbol,
    // Variable gives isSymbol only, Type gives isType, and Template gives isTemplate.
    enum Category {
        Variable,
        Type,
        Template,
        Function
    };

    // One row of the table given to the constructor. A scope string is a name and not a path, so
    // it refers to a single earlier symbol.
    struct Symbol {
        std::string name;
        Category category;
        EE_TypeDescriptor::Kind kind; // the type of a variable, or the kind of a type
        std::string scope;            // "" for the global scope
    };

    // Declared ahead because Declaration and Store each hold pointers to the other.
    class Store;

    class Declaration : public EE_Declaration {
    public:
        // owner is passed to the base class as the declaration's store; inner is the store the
        // declaration opens, and is null for variables and functions.
        Declaration(const char* name, Store* owner, EE_StorageArena& arena, Category category, Store* inner)
            : EE_Declaration(name, owner, arena), category(category), inner(inner)
        {}

        // Gives back the owner store held by the base class.
        EE_DeclarationStore* enclosingDeclarationStore() override { return store; }
        bool isBuiltinProcedure() const override { return false; }
        bool isProcedure() const override { return category == Function; }
        bool isType() const override { return category == Type; }
        bool isTemplate() const override { return category == Template; }
        // Only variables and functions count as symbols; types and templates do not.
        bool isSymbol() const override { return category == Variable || category == Function; }
        EE_DeclarationStore* declarationStore() override;
        bool isConditionName() const override { return false; }
        bool isStaticMember() const override { return false; }
        // Both return the descriptor already set and compute nothing.
        EE_TypeDescriptor* setTypeDescriptor() override { return typeDescriptor; }
        EE_TypeDescriptor* analyze() override { return typeDescriptor; }

        Category category;
        Store* inner; // the scope a class or namespace opens, else null
    };

    class Store : public EE_DeclarationStore {
    public:
        // enclosing is null only for the root store. services lets the lookup overrides reach the
        // services that own this store.
        Store(EE_Name* name, int global, Store* enclosing, TestServices& services)
            : EE_DeclarationStore(name, global), enclosing(enclosing), services(services)
        {}

        // Returns the concrete enclosing Store through the base pointer type; the root gives null.
        EE_DeclarationStore* enclosingDeclarationStore() const override { return enclosing; }
        EE_DeclarationStore* owningClass() override { return nullptr; }
        EE_Name* qualifiedScopeLookup(const char* text, int typeOnly) override;
        EE_Name* qualifiedScopeLookup(const char* text, EE_MemberAccessList& qualifiers) override;
        EE_TypeDescriptor* findTypeInScope(const EE_String& text) override;
        // Never prepends anything and always reports false.
        bool prependBaseLookupChain(EE_BaseMemberName&, EE_DeclarationStore&, int&) override { return false; }

        Store* enclosing;
        TestServices& services;
        // This store's members keyed by name, so two symbols with the same name in one scope
        // cannot both be kept.
        std::map<std::string, Declaration*> declarations;
    };

    // The final class of literal these services make. The ones held in literals are owned through
    // unique_ptr and are destroyed with the services.
    class LiteralValue final : public EE_LiteralValue {
    public:
        LiteralValue(Kind kind, EE_TypeDescriptor* type, std::string text)
            : EE_LiteralValue(kind), type(type), text(std::move(text))
        {}
        ~LiteralValue() = default;
        EE_TypeDescriptor* typeDescriptor() const override { return type; }
        EE_String signature() override;

        EE_TypeDescriptor* type;
        std::string text;
        // Stays 0 until the services fill it in.
        long long value = 0;
    };

    // The symbol table defaults to empty.
    explicit TestServices(const std::vector<Symbol>& symbols = {});
    ~TestServices() override;

    // Settings the tests change.
    bool cobol = false;
    bool fortran = false;
    bool decimalFloatingPoint = false;
    // Defaults to true, so supportsAssignment holds unless a test clears it; the other switches
    // start false.
    bool assignment = true;
    // Returned as is by typeDescriptorOfClosestEnclosingClass; null means there is no enclosing
    // class.
    EE_TypeDescriptor* enclosingClass = nullptr;
    // Sizes by type kind; a kind not listed has no known size.
    std::map<unsigned, long long> sizes;
    // Code generation, one line per operation.
    mutable std::vector<std::string> generated;

    // A literal value of the given kind and text (the integral value is read
    // from the text for the integral kinds).
    LiteralValue* literal(EE_LiteralValue::Kind kind, const std::string& text, EE_TypeDescriptor* type = nullptr);
    // A descriptor of a basic kind, with a scale for the digit kinds.
    EE_TypeDescriptor* descriptor(EE_TypeDescriptor::Kind kind, short scale = 0);
    // Gives the root as a concrete Store*, where globalStore gives the same pointer through the
    // base type.
    Store* global() { return globalScope; }

    bool supportsAssignment() override { return assignment; }
    bool supportsDecimalFloatingPoint() override { return decimalFloatingPoint; }
    int mblen(const char* text) override;
    int utf8encode(unsigned int code, char* buffer) override;
    bool isFortran() override { return fortran; }
    bool isCobol() override { return cobol; }
    EE_StorageArena& storageArena() override { return arena; }
    EE_DeclarationStore* globalStore() override { return globalScope; }
    // The store set by setCurrentStore, read back on each call.
    EE_DeclarationStore* currentStore() override { return current; }
    EE_DeclarationStore* setCurrentStore(EE_DeclarationStore& store) override;
    EE_TypeDescriptor* typeDescriptorOfClosestEnclosingClass() override { return enclosingClass; }
    EE_TypeDescriptor* arraySectionTypeDescriptor() override { return predefined(EE_TypeDescriptor::ArraySection); }

    // Every basic getter goes through predefined, which asks with isConst 0, so each returns the
    // non-const descriptor of its kind.
    EE_TypeDescriptor* boolTypeDescriptor() override { return predefined(EE_TypeDescriptor::Bool); }
    EE_TypeDescriptor* bool16TypeDescriptor() override { return predefined(EE_TypeDescriptor::Logical16); }
    EE_TypeDescriptor* bool32TypeDescriptor() override { return predefined(EE_TypeDescriptor::Logical32); }
    EE_TypeDescriptor* bool64TypeDescriptor() override { return predefined(EE_TypeDescriptor::Logical64); }
    EE_TypeDescriptor* charTypeDescriptor() override { return predefined(EE_TypeDescriptor::Char); }
    EE_TypeDescriptor* wchar_tTypeDescriptor() override { return predefined(EE_TypeDescriptor::WcharT); }
    EE_TypeDescriptor* signedCharTypeDescriptor() override { return predefined(EE_TypeDescriptor::SignedChar); }
    EE_TypeDescriptor* unsignedCharTypeDescriptor() override { return predefined(EE_TypeDescriptor::UnsignedChar); }
    EE_TypeDescriptor* signedShortIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::Short); }
    EE_TypeDescriptor* unsignedShortIntTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::UnsignedShort);
    }
    EE_TypeDescriptor* signedIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::Int); }
    EE_TypeDescriptor* unsignedIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::UnsignedInt); }
    EE_TypeDescriptor* signedLongIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::Long); }
    EE_TypeDescriptor* unsignedLongIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::UnsignedLong); }
    EE_TypeDescriptor* signedLongLongIntTypeDescriptor() override { return predefined(EE_TypeDescriptor::LongLong); }
    EE_TypeDescriptor* unsignedLongLongIntTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::UnsignedLongLong);
    }
    // size_t uses the UnsignedLong kind and ptrdiff_t uses the Long kind, the same kinds as
    // unsignedLongInt and signedLongInt; with sizeOfLongInt at 8 they are 8 bytes wide.
    EE_TypeDescriptor* sizetTypeDescriptor() override { return predefined(EE_TypeDescriptor::UnsignedLong); }
    EE_TypeDescriptor* ptrdifftTypeDescriptor() override { return predefined(EE_TypeDescriptor::Long); }
    EE_TypeDescriptor* floatTypeDescriptor() override { return predefined(EE_TypeDescriptor::Float); }
    EE_TypeDescriptor* doubleTypeDescriptor() override { return predefined(EE_TypeDescriptor::Double); }
    EE_TypeDescriptor* longDoubleTypeDescriptor() override { return predefined(EE_TypeDescriptor::LongDouble); }
    EE_TypeDescriptor* floatQuvHexTypeDescriptor() override { return predefined(EE_TypeDescriptor::HexFloat); }
    EE_TypeDescriptor* doubleQuvHexTypeDescriptor() override { return predefined(EE_TypeDescriptor::HexDouble); }
    EE_TypeDescriptor* longDoubleQuvHexTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::HexLongDouble);
    }
    EE_TypeDescriptor* complexFloatTypeDescriptor() override { return predefined(EE_TypeDescriptor::ComplexFloat); }
    EE_TypeDescriptor* complexDoubleTypeDescriptor() override { return predefined(EE_TypeDescriptor::ComplexDouble); }
    EE_TypeDescriptor* complexLongDoubleTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::ComplexLongDouble);
    }
    EE_TypeDescriptor* complexFloatQuvHexTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::HexComplexFloat);
    }
    EE_TypeDescriptor* complexDoubleQuvHexTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::HexComplexDouble);
    }
    EE_TypeDescriptor* complexLongDoubleQuvHexTypeDescriptor() override
    {
        return predefined(EE_TypeDescriptor::HexComplexLongDouble);
    }
    EE_TypeDescriptor* decimal32TypeDescriptor() override { return predefined(EE_TypeDescriptor::Decimal32); }
    EE_TypeDescriptor* decimal64TypeDescriptor() override { return predefined(EE_TypeDescriptor::Decimal64); }
    EE_TypeDescriptor* decimal128TypeDescriptor() override { return predefined(EE_TypeDescriptor::Decimal128); }
    EE_TypeDescriptor* packedDecimalTypeDescriptor() override { return predefined(EE_TypeDescriptor::PackedDecimal); }
    EE_TypeDescriptor* pointerToCharTypeDescriptor() override;
    EE_TypeDescriptor* pointerToWchartTypeDescriptor() override;
    EE_TypeDescriptor* pointerToFortranCharacterTypeDescriptor() override;
    EE_TypeDescriptor* pointerToVoidTypeDescriptor() override;
    EE_TypeDescriptor* zonedDecimalTypeDescriptor() override { return predefined(EE_TypeDescriptor::ZonedDecimal); }

    EE_TypeDescriptor* underlyingTypeDescriptor(const EE_TypeDescriptor& type) override;
    // Fixed widths: int is 4 bytes and long is 8.
    unsigned sizeOfInt() override { return 4; }
    unsigned sizeOfLongInt() override { return 8; }
    bool sizeOf(const EE_TypeDescriptor& type, long long& size) const override;
    unsigned rankOf(const EE_TypeDescriptor& type) const override;
    // Bounds are the same for every dimension: lower is always 0 and upper is arrayBound - 1, so
    // an arrayBound of 10 gives indices 0 through 9.
    long long lowerBound(const EE_TypeDescriptor&, unsigned int) const override { return 0; }
    long long upperBound(const EE_TypeDescriptor& type, unsigned int) const override { return type.arrayBound - 1; }
    // Identity of address, not structure: two separately made descriptors of the same kind do not
    // match.
    bool isSameAs(const EE_TypeDescriptor& a, const EE_TypeDescriptor& b) const override { return &a == &b; }

    EE_TemplateArgument* createTemplateArgument(EE_Expression& expression) override;
    EE_TemplateArgument* createTemplateArgument(const EE_TypeDescriptor& type) override;

    // isConst is part of the basic and derived keys, so the const and non-const versions of a type
    // are separate entries.
    EE_TypeDescriptor* findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Kind kind, int isConst) override;
    EE_TypeDescriptor* findOrCreateTypeDescriptor(EE_TypeDescriptor::Kind kind, const EE_TypeDescriptor& type,
                                                  int isConst) override;
    EE_TypeDescriptor* findOrCreateArrayTypeDescriptor(const EE_TypeDescriptor& element, EE_Expression& bound) override;
    EE_TypeDescriptor* findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Kind kind, EE_Declaration& declaration,
                                                       int isConst) override;
    EE_TypeDescriptor* findOrCreateFixedPointTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int digits,
                                                            int scale, bool isSigned, EE_DecimalSign sign) override;
    EE_TypeDescriptor* findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                            bool, bool, const char*) override;
    EE_TypeDescriptor* findOrCreateCharstringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateRefModTypeDescriptor(const EE_TypeDescriptor& type, int) override;
    EE_TypeDescriptor* findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                                bool, bool, const char*) override;
    EE_TypeDescriptor* findOrCreateNationalStringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                            bool, bool, const char*) override;
    EE_TypeDescriptor* findOrCreateDbcsStringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateIndexDataItemTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                               unsigned int length) override;

    EE_ConditionalExpression* createConditionalExpression(EE_Expression* condition, EE_Expression* whenTrue,
                                                          EE_Expression* whenFalse) override;
    EE_UnaryExpression* createUnaryExpression(EE_UnaryExpression::Kind kind, EE_Expression* operand) override;
    EE_BinaryExpression* createBinaryExpression(EE_BinaryExpression::Kind kind, EE_Expression* left,
                                                EE_Expression* right) override;
    EE_CastExpression* createCastExpression(EE_CastExpression::Kind kind, EE_TypeDescriptor* type,
                                            EE_Expression* operand) override;
    EE_SizeofTypeExpression* createSizeofTypeExpression(EE_TypeDescriptor* type) override;
    EE_TypeidOfTypeExpression* createTypeidOfTypeExpression(EE_TypeDescriptor* type) override;
    EE_OffsetofExpression* createOffsetofExpression(EE_Name* name) override;
    EE_MemberExpression* createMemberExpression(EE_MemberExpression::Kind kind, EE_Expression* object,
                                                EE_Name* member) override;
    EE_LiteralExpression* createLiteralExpression(EE_LiteralValue* value) override;
    EE_FigConstantExpression* createFigConstantExpression(EE_FigConstant* value) override;
    EE_ThisExpression* createThisExpression() override;
    EE_NameExpression* createNameExpression(EE_Name* name) override;
    EE_SubscriptExpression* createNameSubrangeExpression(EE_Expression* name, EE_Expression* range) override;
    EE_ParenthesesExpression* createParenthesesExpression(EE_Expression* inner) override;
    EE_ImaginaryExpression* createImaginaryExpression() override;
    EE_Parameter* createParameter(EE_Expression* expression, EE_Parameter* next) override;
    EE_FunctionCallExpression* createFunctionCallExpression(EE_Expression* callee, EE_Parameter* parameters,
                                                            int option) override;
    EE_ArraySectionExpression* createArraySectionExpression(EE_Expression* lower, EE_Expression* upper,
                                                            EE_Expression* stride, unsigned int dimension,
                                                            int argument) override;
    EE_VectorSubscriptExpression* createVectorSubscriptExpression(EE_Parameter* parameters, unsigned int first,
                                                                  unsigned int second) override;
    // Condition names are never expanded; null is always returned.
    EE_Expression* expandConditionNameExpression(EE_Expression&, int) override { return nullptr; }

    EE_LiteralValue* findOrCreateLiteralValue(EE_Token& token) override;
    EE_LiteralValue* findOrCreateTrueLiteralValue() override;
    EE_LiteralValue* findOrCreateFalseLiteralValue() override;
    EE_LiteralValue* findOrCreateDefaultSectionLiteralValue() override;
    EE_LiteralValue* createIntegerLiteralValue(long long value) override;
    EE_LiteralValue* createFixedPointLiteralValue(long long value) override;
    long long integerValue(const EE_LiteralValue& value) override;
    EE_FigConstant* findOrCreateFigConstantValue(EE_Token& token) override;

    // Each typed hook appends its own operation name through the two-argument record, so the line
    // carries the descriptor as well.
    void logicalNot(const EE_TypeDescriptor& t) const override { record("logicalNot", t); }
    void logicalEqv(const EE_TypeDescriptor& t) const override { record("logicalEqv", t); }
    void logicalNeqv(const EE_TypeDescriptor& t) const override { record("logicalNeqv", t); }
    void negate(const EE_TypeDescriptor& t) const override { record("negate", t); }
    void unaryPlus(const EE_TypeDescriptor& t) const override { record("unaryPlus", t); }
    void dereference(const EE_TypeDescriptor& t) const override { record("dereference", t); }
    void index(const EE_TypeDescriptor& t) const override { record("index", t); }
    // The extra rank or index number is not recorded; only the operation and its type are.
    void rankIndex(const EE_TypeDescriptor& t, const long long&) const override { record("rankIndex", t); }
    void rankDereference(const EE_TypeDescriptor& t, const long long&) const override { record("rankDereference", t); }
    void realPart(const EE_TypeDescriptor& t) const override { record("realPart", t); }
    void imaginaryPart(const EE_TypeDescriptor& t) const override { record("imaginaryPart", t); }
    void truncateFP(const EE_TypeDescriptor& t) const override { record("truncateFP", t); }
    void convertTo(const EE_TypeDescriptor& t) const override { record("convertTo", t); }
    void convertResult(const EE_TypeDescriptor& t) const override { record("convertResult", t); }
    // Only the second descriptor is recorded; the first is ignored.
    void decayArray(const EE_TypeDescriptor&, const EE_TypeDescriptor& t) const override { record("decayArray", t); }
    void convertToString(const EE_TypeDescriptor& t) const override { record("convertToString", t); }
    void convertToRefMod(bool, const EE_TypeDescriptor& t) const override { record("convertToRefMod", t); }
    void add(const EE_TypeDescriptor& t) const override { record("add", t); }
    void subtract(const EE_TypeDescriptor& t) const override { record("subtract", t); }
    void multiply(const EE_TypeDescriptor& t) const override { record("multiply", t); }
    // The exponent argument is dropped from the record.
    void power(const EE_TypeDescriptor& t, unsigned int) const override { record("power", t); }
    void powerOfDecimals(const EE_TypeDescriptor& t) const override { record("powerOfDecimals", t); }
    void divide(const EE_TypeDescriptor& t) const override { record("divide", t); }
    void remainder(const EE_TypeDescriptor& t) const override { record("remainder", t); }
    void concatenate(const EE_TypeDescriptor& t) const override { record("concatenate", t); }
    void substring(const EE_TypeDescriptor& t) const override { record("substring", t); }
    void refMod(const EE_TypeDescriptor& t) const override { record("refMod", t); }
    void refModLength(const EE_TypeDescriptor& t) const override { record("refModLength", t); }
    void addressAdd(const EE_TypeDescriptor& t) const override { record("addressAdd", t); }
    void addressSubtract(const EE_TypeDescriptor& t) const override { record("addressSubtract", t); }
    void bitwiseNot(const EE_TypeDescriptor& t) const override { record("bitwiseNot", t); }
    void bitwiseOr(const EE_TypeDescriptor& t) const override { record("bitwiseOr", t); }
    void bitwiseXor(const EE_TypeDescriptor& t) const override { record("bitwiseXor", t); }
    void bitwiseAnd(const EE_TypeDescriptor& t) const override { record("bitwiseAnd", t); }
    void shiftLeft(const EE_TypeDescriptor& t) const override { record("shiftLeft", t); }
    void shiftRight(const EE_TypeDescriptor& t) override { record("shiftRight", t); }
    void compareNotEqual(const EE_TypeDescriptor& t) const override { record("compareNotEqual", t); }
    void compareEqual(const EE_TypeDescriptor& t) const override { record("compareEqual", t); }
    void compareGreater(const EE_TypeDescriptor& t) const override { record("compareGreater", t); }
    void compareLess(const EE_TypeDescriptor& t) const override { record("compareLess", t); }
    void compareGreaterOrEqual(const EE_TypeDescriptor& t) const override { record("compareGreaterOrEqual", t); }
    void compareLessOrEqual(const EE_TypeDescriptor& t) const override { record("compareLessOrEqual", t); }
    // Loads of declarations record only the operation name, with no declaration or type.
    void load(EE_Declaration&) const override { record("load"); }
    void loadAddress(EE_Declaration&) const override { record("loadAddress"); }
    void loadBaseAddress(const EE_Name&, const EE_TypeDescriptor& t) const override { record("loadBaseAddress", t); }
    void loadMember(const EE_Name&, const EE_TypeDescriptor& t) const override { record("loadMember", t); }
    void loadPartMember(const EE_Name&) const override { record("loadPartMember"); }
    void loadMemberAddress(const EE_Name&, const EE_TypeDescriptor& t) const override
    {
        record("loadMemberAddress", t);
    }
    void loadThisPointer() const override { record("loadThisPointer"); }
    void loadSizeOf(const EE_TypeDescriptor& t) const override { record("loadSizeOf", t); }
    void loadOneLiteral(const EE_TypeDescriptor& t) const override { record("loadOneLiteral", t); }
    void loadImaginaryILiteral(const EE_TypeDescriptor& t) const override { record("loadImaginaryILiteral", t); }
    void loadZeroLiteral(const EE_TypeDescriptor& t) const override { record("loadZeroLiteral", t); }
    // Constants record only "loadConstant" or "loadFigConstant", not their values.
    void loadConstant(EE_LiteralValue&) const override { record("loadConstant"); }
    void loadFigConstant(EE_FigConstant&) const override { record("loadFigConstant"); }
    void store() const override { record("store"); }
    void storeMember(EE_Declaration&) const override { record("storeMember"); }
    void duplicate() const override { record("duplicate"); }
    void pop() const override { record("pop"); }
    // The argument count and flag are not recorded.
    void functionCall(unsigned long, bool) const override { record("functionCall"); }
    void discardValue() const override { record("discardValue"); }
    void lengthOfValue() const override { record("lengthOfValue"); }
    // Arguments to the program call are ignored.
    void callCOBOLProgram(ArgMode*, unsigned int) const override { record("callCOBOLProgram"); }
    // Labels belong to the byte code, which these services do not keep.
    EE_Label& createLabel() const override;
    void defineLabel(EE_Label&) const override { record("defineLabel"); }
    void skipIfTrueUntil(EE_Label&) const override { record("skipIfTrueUntil"); }
    void skipIfFalseUntil(EE_Label&) const override { record("skipIfFalseUntil"); }
    void skipUntil(EE_Label&) const override { record("skipUntil"); }
    void loadArraySection() const override { record("loadArraySection"); }
    void loadIndex(long long) const override { record("loadIndex"); }
    void loadParam(long long) const override { record("loadParam"); }
    void pushArraySection() const override { record("pushArraySection"); }
    void loadVectorSubscript() const override { record("loadVectorSubscript"); }

    // Formatting hooks record their names only; the signature text or string passed in is dropped.
    void formatEnable() override { record("formatEnable"); }
    void formatDisable() override { record("formatDisable"); }
    void formatSignature(const EE_String&) const override { record("formatSignature"); }
    void formatString(const char*) const override { record("formatString"); }
    void formatIntegral() const override { record("formatIntegral"); }

    EE_Name* createName(EE_Declaration& declaration) override;
    // The int argument is ignored by this interface's signature.
    EE_BaseMemberName* createBaseMemberName(EE_Declaration& declaration, int, EE_DeclarationStore& store) override;
    EE_BaseNameLookupChain* createBaseNameLookupChainComponent(EE_DeclarationStore& store) override;
    // Two overloads: one looks a name up in a store with a qualified flag, the other through a
    // member access list of qualifiers.
    EE_Name* lookup(EE_String& name, EE_DeclarationStore* store, int qualified) override;
    EE_Name* lookup(EE_String& name, EE_MemberAccessList& qualifiers, EE_DeclarationStore* store) override;
    // Never finds a base member; always null.
    EE_BaseMemberName* lookupBase(const EE_TypeDescriptor&, const EE_TypeDescriptor&) override { return nullptr; }
    // A template resolves to a new declaration named by the template and its
    // arguments ("f<int,3>"): a type of the template's kind, or a function
    // when the template symbol has no type kind. No arguments: null.
    EE_Name* resolveTemplate(const EE_Name& name, EE_TemplateArgument* arguments) override;
    // Never prepends a chain and always returns 0.
    int prependBaseLookupChain(EE_BaseMemberName&, EE_DeclarationStore&, int&) override { return 0; }
    // Returns the declared type unchanged and ignores the third descriptor.
    EE_TypeDescriptor* determineFunctionReturnType(EE_Name&, EE_TypeDescriptor* declared, EE_TypeDescriptor*) override
    {
        return declared;
    }

private:
    // Every predefined getter passes through here with isConst 0.
    EE_TypeDescriptor* predefined(EE_TypeDescriptor::Kind kind)
    {
        return findOrCreatePredefinedTypeDescriptor(kind, 0);
    }
    // Appends the bare operation name, for hooks that have no type to record.
    void record(const char* operation) const { generated.emplace_back(operation); }
    void record(const char* operation, const EE_TypeDescriptor& type) const;
    // Turns one Symbol into a Declaration in its scope.
    Declaration* declare(const Symbol& symbol);

    // Declared first so it is destroyed last, after stores and literals, since members are
    // destroyed in reverse order.
    EE_StorageArena arena;
    // The root store; current is the store that setCurrentStore last set.
    Store* globalScope;
    Store* current;
    // Keyed by kind and isConst.
    std::map<std::pair<unsigned, int>, EE_TypeDescriptor*> basic;
    // Keyed by kind, base descriptor address and isConst, so the same derivation of one base with
    // one constness maps to a single entry.
    std::map<std::tuple<unsigned, const EE_TypeDescriptor*, int>, EE_TypeDescriptor*> derived;
    std::vector<std::unique_ptr<LiteralValue>> literals;
    // Every Store the services make is owned here through unique_ptr.
    std::vector<std::unique_ptr<Store>> stores;
    // Keyed by name, the same form a Symbol's scope string takes.
    std::map<std::string, Declaration*> scopes;
};

#endif
