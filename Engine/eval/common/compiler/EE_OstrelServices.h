/*
 * Declares the services object that the expression front end asks about capabilities, names and
 * types, and that makes its descriptors, declarations, stores, syntax nodes, literals and byte
 * code. Construction builds the arena first, then the global store (from a given file scope, or
 * deferred through StoreTable), then the current scope's store, then the descriptor table bound to
 * this object. Capability answers come from the environment flags taken at construction, and the
 * language and the sizes of int and long are asked once and kept in cache fields. setCurrentStore
 * swaps the store that lookups start from and hands back the previous one.
 */
#ifndef NORVEXA_COMPILER_EE_OSTRELSERVICES_H
#define NORVEXA_COMPILER_EE_OSTRELSERVICES_H

#include <cstddef>
#include <string>

#include "compiler/EE_OstrelTypeDescriptorTable.h"
#include "compiler/StoreTable.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_LiteralValue.h"
#include "frontend/EE_StorageArena.h"

// Forward declarations are enough here: every one of these types is used below only through a
// pointer or a reference.
class EE_ImplicitMemberName;
struct EE_Token;
class EE_InstructionStream;
class EE_OstrelDeclaration;
class EE_OstrelDeclarationStore;
class EE_OstrelLiteralValue;
class EE_ParamType;
class ScopeItem;
class SymbolItem;
class TemplateItem;
class TypeItem;

// The front end's services over the symbol model, one per expression build:
// the parser and the analyser ask it about names and types and have it
// make nodes, literal values, declarations, declaration stores and type
// descriptors, all in its own arena, which goes with it at the end of the
// build. Nothing in it is shared between threads.
//
// Every refusal is EE_Exception {2, no node}; lookups that the user's text
// makes fail (an ambiguous COBOL name, an item not allocated, an unusable
// return type) raise EE_ParseException with the name or signature.
class EE_OstrelServices : public EE_DebuggerServices {
public:
    // Takes the environment flags of the moment. A constructor that throws
    // leaves nothing behind.
    EE_OstrelServices(const ScopeItem* currentScope, const ScopeItem* fileScope);
    // The same with the current environment's file scope, made only when
    // the build first needs it.
    explicit EE_OstrelServices(const ScopeItem* currentScope);
    // Defaulted: the arena member is destroyed last of all members and takes every object handed
    // out with it, so nothing is freed one at a time.
    ~EE_OstrelServices() override;

    // Copying is deleted: the descriptor table is built with a reference to this object, and the
    // store pointers point into this object's arena, so a copy would still refer back to the
    // original.
    EE_OstrelServices(const EE_OstrelServices&) = delete;
    EE_OstrelServices& operator=(const EE_OstrelServices&) = delete;

    // --- Capabilities and environment ----------------------------------
    bool supportsAssignment() override;
    // Tests the bit of value 8 in environmentFlags, as supportsAssignment tests the bit of value
    // 1. Both read the flags as taken at construction; the friend EE_setServicesEnvironmentFlags
    // below has access to them.
    bool supportsDecimalFloatingPoint() override;
    // Zero for a null text; otherwise MBlen's answer over the text's bytes, with strlen as the
    // length.
    int mblen(const char* text) override;
    // Passes code and buffer to utf8Encode and returns its answer unchanged.
    int utf8encode(unsigned int code, char* buffer) override;
    // Compares the cached language. The first language question of a build asks the evaluation
    // environment, and later ones reuse that answer.
    bool isFortran() override;
    bool isCobol() override;
    // Descriptors, declarations, stores, parameters and literal copies are all placed here. The
    // base-class walks of the lookup code also run their BaseListIterator in it.
    EE_StorageArena& storageArena() override;
    // The file scope's store. With the one-argument constructor it is the object
    // StoreTable::createDeferredGlobal returned.
    EE_DeclarationStore* globalStore() override;
    EE_DeclarationStore* currentStore() override;
    // Returns the store it replaces so the caller can put it back. The argument is cast to
    // EE_OstrelDeclarationStore without a check, so only such stores may be passed.
    EE_DeclarationStore* setCurrentStore(EE_DeclarationStore& store) override;
    // Walks out from the current store while the store has no name. A store with an owning class
    // gives that class store, the global store gives null, and a missing enclosing store refuses.
    // For example, a block inside a member function with no owning class of its own steps to its
    // enclosing store, which has the owning class. That class store's name declaration is then
    // made a Class descriptor without const.
    EE_TypeDescriptor* typeDescriptorOfClosestEnclosingClass() override;
    // The predefined ArraySection kind's descriptor, from the same source as the other predefined
    // kinds.
    EE_TypeDescriptor* arraySectionTypeDescriptor() override;

    // --- Predefined type descriptors, each made once and reused ---------
    EE_TypeDescriptor* boolTypeDescriptor() override;
    EE_TypeDescriptor* bool16TypeDescriptor() override;
    EE_TypeDescriptor* bool32TypeDescriptor() override;
    EE_TypeDescriptor* bool64TypeDescriptor() override;
    EE_TypeDescriptor* charTypeDescriptor() override;
    EE_TypeDescriptor* wchar_tTypeDescriptor() override;
    EE_TypeDescriptor* signedCharTypeDescriptor() override;
    EE_TypeDescriptor* unsignedCharTypeDescriptor() override;
    EE_TypeDescriptor* signedShortIntTypeDescriptor() override;
    EE_TypeDescriptor* unsignedShortIntTypeDescriptor() override;
    EE_TypeDescriptor* signedIntTypeDescriptor() override;
    EE_TypeDescriptor* unsignedIntTypeDescriptor() override;
    EE_TypeDescriptor* signedLongIntTypeDescriptor() override;
    EE_TypeDescriptor* unsignedLongIntTypeDescriptor() override;
    EE_TypeDescriptor* signedLongLongIntTypeDescriptor() override;
    EE_TypeDescriptor* unsignedLongLongIntTypeDescriptor() override;
    EE_TypeDescriptor* sizetTypeDescriptor() override;
    EE_TypeDescriptor* ptrdifftTypeDescriptor() override;
    EE_TypeDescriptor* floatTypeDescriptor() override;
    EE_TypeDescriptor* doubleTypeDescriptor() override;
    EE_TypeDescriptor* longDoubleTypeDescriptor() override;
    EE_TypeDescriptor* floatQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* doubleQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* longDoubleQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* complexFloatTypeDescriptor() override;
    EE_TypeDescriptor* complexDoubleTypeDescriptor() override;
    EE_TypeDescriptor* complexLongDoubleTypeDescriptor() override;
    EE_TypeDescriptor* complexFloatQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* complexDoubleQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* complexLongDoubleQuvHexTypeDescriptor() override;
    EE_TypeDescriptor* decimal32TypeDescriptor() override;
    EE_TypeDescriptor* decimal64TypeDescriptor() override;
    EE_TypeDescriptor* decimal128TypeDescriptor() override;
    EE_TypeDescriptor* packedDecimalTypeDescriptor() override;
    EE_TypeDescriptor* pointerToCharTypeDescriptor() override;
    EE_TypeDescriptor* pointerToWchartTypeDescriptor() override;
    EE_TypeDescriptor* pointerToFortranCharacterTypeDescriptor() override;
    EE_TypeDescriptor* pointerToVoidTypeDescriptor() override;
    EE_TypeDescriptor* zonedDecimalTypeDescriptor() override;

    // --- Type queries ---------------------------------------------------
    EE_TypeDescriptor* underlyingTypeDescriptor(const EE_TypeDescriptor& type) override;
    // Null unless the model type is an integer that is a real bit field: one at offset 0 with a
    // width of 8, 16, 32 or 64 is plain. With a 4-byte int, a 3-bit field becomes signed int even
    // when it is unsigned. An unsigned 32-bit field at offset 5 becomes unsigned int. A 40-bit
    // unsigned field becomes a 40-bit width descriptor in C and unsigned long long in C++.
    EE_TypeDescriptor* bitFieldPromotion(const EE_TypeDescriptor& type) override;
    // Read straight from the descriptor, which must be an EE_OstrelTypeDescriptor because it is
    // cast without a check.
    unsigned valueBits(const EE_TypeDescriptor& type) const override;
    // True only when bitFieldPromotion would promote the type and TypeItem::bitFieldIsBool accepts
    // its flags, so a plain 8-bit integer at offset 0 is never one.
    bool boolBitField(const EE_TypeDescriptor& type) override;
    // C++ only, and null for an empty enumerator list or an underlying type wider than 64 bits.
    // Each value is cut to the underlying width and sign-extended when that type is signed. The
    // ranges tested are fixed 32-bit ones, not sizeOfInt. With signed char underneath, 0xFF reads
    // as -1 and gives int. With unsigned int underneath, values 1 and 0x80000000 give unsigned
    // int. A negative value together with one above INT64_MAX gives null.
    EE_TypeDescriptor* enumerationPromotion(const EE_TypeDescriptor& type) override;
    // Answers from the pointerToShared flag of the model type; false when the descriptor has no
    // model type.
    bool isPointerToShared(const EE_TypeDescriptor& type) const override;
    // -1 when the type is not a pointer to shared data or FatPtr finds no shared type; otherwise
    // that shared type's block element count.
    long long pointeeBlockFactor(const EE_TypeDescriptor& type) const override;
    // Returns the declared descriptor itself unless sharedMemberType gives a shared type, which is
    // then made into a descriptor of its own.
    EE_TypeDescriptor* memberTypeIn(const EE_TypeDescriptor& object, EE_TypeDescriptor& declared) override;
    // The size comes from the descriptor table's own answer when it has one, so no descriptor is
    // made. Otherwise it comes from sizeOf of the made descriptor, and a failed or non-positive
    // size refuses.
    unsigned sizeOfInt() override;
    unsigned sizeOfLongInt() override;
    // False, with size -1, for packed decimal outside COBOL and for a pointer to shared data. Void
    // outside COBOL and Fortran is 1, so a C void* difference of 8 bytes counts 8. Every other
    // type takes sizeOfType of its model type.
    bool sizeOf(const EE_TypeDescriptor& type, long long& size) const override;
    unsigned rankOf(const EE_TypeDescriptor& type) const override;
    // Both bounds come from boundOfType: false asks for the lower bound, true for the upper one,
    // and the dimension is passed as given.
    long long lowerBound(const EE_TypeDescriptor& type, unsigned int dimension) const override;
    long long upperBound(const EE_TypeDescriptor& type, unsigned int dimension) const override;
    // Compares the model types with isSameType, so two distinct descriptors of one type compare
    // equal.
    bool isSameAs(const EE_TypeDescriptor& a, const EE_TypeDescriptor& b) const override;

    // --- Template arguments ---------------------------------------------
    EE_TemplateArgument* createTemplateArgument(EE_Expression& expression) override;
    EE_TemplateArgument* createTemplateArgument(const EE_TypeDescriptor& type) override;

    // --- Descriptor find-or-create (the int is the const qualification) --
    EE_TypeDescriptor* findOrCreatePredefinedTypeDescriptor(EE_TypeDescriptor::Kind kind, int isConst) override;
    EE_TypeDescriptor* findOrCreateTypeDescriptor(EE_TypeDescriptor::Kind kind, const EE_TypeDescriptor& type,
                                                  int isConst) override;
    EE_TypeDescriptor* findOrCreatePointerTypeDescriptor(const EE_TypeDescriptor& type, int isConst) override;
    EE_TypeDescriptor* findOrCreateReferenceTypeDescriptor(const EE_TypeDescriptor& type, int isConst) override;
    EE_TypeDescriptor* findOrCreateAddressOfReferenceTypeDescriptor(const EE_TypeDescriptor& type,
                                                                    int isConst) override;
    EE_TypeDescriptor* findOrCreateArrayTypeDescriptor(const EE_TypeDescriptor& element, EE_Expression& bound) override;
    EE_TypeDescriptor* findOrCreateNamedTypeDescriptor(EE_TypeDescriptor::Kind kind, EE_Declaration& declaration,
                                                       int isConst) override;
    EE_TypeDescriptor* findOrCreateFixedPointTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int digits,
                                                            int scale, bool isSigned, EE_DecimalSign sign) override;
    EE_TypeDescriptor* findOrCreateCharstringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                            bool, bool, const char* picture) override;
    EE_TypeDescriptor* findOrCreateCharstringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateJustifiedCharstringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateRefModTypeDescriptor(const EE_TypeDescriptor& type, int) override;
    EE_TypeDescriptor* findOrCreateNationalStringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                                bool, bool, const char* picture) override;
    EE_TypeDescriptor* findOrCreateNationalStringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateDbcsStringTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length, bool,
                                                            bool, bool, const char* picture) override;
    EE_TypeDescriptor* findOrCreateDbcsStringTypeDescriptor(const EE_TypeDescriptor& type) override;
    EE_TypeDescriptor* findOrCreateIndexDataItemTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                               unsigned int length) override;

    // --- Syntax-tree factory: new nodes in the arena ---------------------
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
    EE_Expression* expandConditionNameExpression(EE_Expression& name, int) override;

    // --- Literal values ---------------------------------------------------
    EE_LiteralValue* findOrCreateLiteralValue(EE_Token& token) override;
    EE_LiteralValue* findOrCreateTrueLiteralValue() override;
    EE_LiteralValue* findOrCreateFalseLiteralValue() override;
    EE_LiteralValue* findOrCreateDefaultSectionLiteralValue() override;
    EE_LiteralValue* createIntegerLiteralValue(long long value) override;
    EE_LiteralValue* createFixedPointLiteralValue(long long value) override;
    long long integerValue(const EE_LiteralValue& value) override;
    EE_FigConstant* findOrCreateFigConstantValue(EE_Token& token) override;

    // --- Code generation: each records one operation in the byte code ----
    void logicalNot(const EE_TypeDescriptor& type) const override;
    void logicalEqv(const EE_TypeDescriptor& type) const override;
    void logicalNeqv(const EE_TypeDescriptor& type) const override;
    void negate(const EE_TypeDescriptor& type) const override;
    void unaryPlus(const EE_TypeDescriptor& type) const override;
    void dereference(const EE_TypeDescriptor& type) const override;
    void index(const EE_TypeDescriptor& type) const override;
    void rankIndex(const EE_TypeDescriptor& type, const long long& rank) const override;
    void checkSubscript(const EE_TypeDescriptor& table, const char* name) const override;
    void rankDereference(const EE_TypeDescriptor& type, const long long& rank) const override;
    void realPart(const EE_TypeDescriptor& type) const override;
    void imaginaryPart(const EE_TypeDescriptor& type) const override;
    void truncateFP(const EE_TypeDescriptor& type) const override;
    void convertTo(const EE_TypeDescriptor& type) const override;
    void convertResult(const EE_TypeDescriptor& type) const override;
    void retypeAddress(const EE_TypeDescriptor& type) const override;
    void decayArray(const EE_TypeDescriptor& array, const EE_TypeDescriptor& pointer) const override;
    void convertToString(const EE_TypeDescriptor& type) const override;
    void convertToRefMod(bool, const EE_TypeDescriptor& type) const override;
    void add(const EE_TypeDescriptor& type) const override;
    void subtract(const EE_TypeDescriptor& type) const override;
    void multiply(const EE_TypeDescriptor& type) const override;
    void power(const EE_TypeDescriptor& type, unsigned int places) const override;
    void powerOfDecimals(const EE_TypeDescriptor& floating) const override;
    void divide(const EE_TypeDescriptor& type) const override;
    void remainder(const EE_TypeDescriptor& type) const override;
    void concatenate(const EE_TypeDescriptor& type) const override;
    void substring(const EE_TypeDescriptor& type) const override;
    void refMod(const EE_TypeDescriptor& type) const override;
    void refModLength(const EE_TypeDescriptor& type) const override;
    void addressAdd(const EE_TypeDescriptor& type) const override;
    void addressSubtract(const EE_TypeDescriptor& type) const override;
    void bitwiseNot(const EE_TypeDescriptor& type) const override;
    void bitwiseOr(const EE_TypeDescriptor& type) const override;
    void bitwiseXor(const EE_TypeDescriptor& type) const override;
    void bitwiseAnd(const EE_TypeDescriptor& type) const override;
    void shiftLeft(const EE_TypeDescriptor& type) const override;
    // Unlike the other operations here it is not const, so it may change state of the services.
    void shiftRight(const EE_TypeDescriptor& type) override;
    void compareNotEqual(const EE_TypeDescriptor& type) const override;
    void compareEqual(const EE_TypeDescriptor& type) const override;
    void compareGreater(const EE_TypeDescriptor& type) const override;
    void compareLess(const EE_TypeDescriptor& type) const override;
    void compareGreaterOrEqual(const EE_TypeDescriptor& type) const override;
    void compareLessOrEqual(const EE_TypeDescriptor& type) const override;
    void load(EE_Declaration& declaration) const override;
    void loadAddress(EE_Declaration& declaration) const override;
    void loadBaseAddress(const EE_Name& name, const EE_TypeDescriptor& type) const override;
    void loadMember(const EE_Name& name, const EE_TypeDescriptor& type) const override;
    void loadPartMember(const EE_Name& name) const override;
    void loadMemberAddress(const EE_Name& name, const EE_TypeDescriptor& type) const override;
    void loadMemberElementAddress(const EE_Name& name, const EE_TypeDescriptor& type, const EE_TypeDescriptor& array,
                                  const EE_TypeDescriptor& pointer) const override;
    void loadInnerMemberAddress(const EE_Name& name, const EE_TypeDescriptor& type) const override;
    void loadThisPointer() const override;
    void loadSizeOf(const EE_TypeDescriptor& type) const override;
    void loadLengthOf(const EE_TypeDescriptor& type, const char* name) const override;
    void lengthOfValue() const override;
    void loadOneLiteral(const EE_TypeDescriptor& type) const override;
    void loadImaginaryILiteral(const EE_TypeDescriptor& type) const override;
    void loadZeroLiteral(const EE_TypeDescriptor& type) const override;
    void loadConstant(EE_LiteralValue& value) const override;
    void loadFigConstant(EE_FigConstant& value) const override;
    void store() const override;
    void storeMember(EE_Declaration& declaration) const override;
    void duplicate() const override;
    void pop() const override;
    void functionCall(unsigned long count, bool builtin) const override;
    void discardValue() const override;
    void callCOBOLProgram(ArgMode* modes, unsigned int count) const override;
    EE_Label& createLabel() const override;
    void defineLabel(EE_Label& label) const override;
    void skipIfTrueUntil(EE_Label& label) const override;
    void skipIfFalseUntil(EE_Label& label) const override;
    void skipUntil(EE_Label& label) const override;
    void loadArraySection() const override;
    void loadIndex(long long index) const override;
    void loadParam(long long number) const override;
    void pushArraySection() const override;
    void loadVectorSubscript() const override;

    // --- The display name of the result ------------------------------------
    void formatEnable() override;
    // formatting() answers from formatFlag, which is zero at construction.
    void formatDisable() override;
    void formatSignature(const EE_String& text) const override;
    void formatString(const char* text) const override;
    void formatIntegral() const override;

    // --- Names and lookup ---------------------------------------------------
    EE_Name* createName(EE_Declaration& declaration) override;
    // qualifiedScopeLookup passes its typeOnly flag as the int and the class store where the
    // member was found. basePath passes 0 and the store of the class itself.
    EE_BaseMemberName* createBaseMemberName(EE_Declaration& declaration, int, EE_DeclarationStore& store) override;
    // The lookup code prepends one of these per class crossed on the way down. For D derived from
    // B derived from A, a member found in A gets B's component and then D's, so the chain reads D,
    // B. A type (typeOnly nonzero) found through bases gets no chain from qualifiedScopeLookup.
    EE_BaseNameLookupChain* createBaseNameLookupChainComponent(EE_DeclarationStore& store) override;
    EE_Name* lookup(EE_String& name, EE_DeclarationStore* store, int qualified) override;
    EE_Name* lookupText(const char* text, EE_DeclarationStore* store, int qualified) override;
    EE_Name* lookup(EE_String& name, EE_MemberAccessList& qualifiers, EE_DeclarationStore* store) override;
    // The store method of the same name returns null when basePath finds two ways to the base.
    // Reaching the derived class itself yields a name for that class's own declaration.
    EE_BaseMemberName* lookupBase(const EE_TypeDescriptor& derived, const EE_TypeDescriptor& base) override;
    EE_Name* resolveTemplate(const EE_Name& name, EE_TemplateArgument* arguments) override;
    // The store method of the same name returns false for a store that is not a class store and
    // true at once when the store is the target. It sets the flag to 1 when a second base, or an
    // earlier flagged walk, also reaches the target.
    int prependBaseLookupChain(EE_BaseMemberName& name, EE_DeclarationStore& store, int& ambiguous) override;
    EE_TypeDescriptor* determineFunctionReturnType(EE_Name& callee, EE_TypeDescriptor* declared,
                                                   EE_TypeDescriptor* argument) override;
    // Asked of the host's version record once per parse.
    bool cFloatingIsHexadecimal() override;

    // --- Operations of these services alone ---------------------------------
    virtual EE_TypeDescriptor* findOrCreateExternalFloatTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                       unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateAlphaNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                            unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                       unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateNationalExternalFloatTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                               unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateNationalEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                        unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateNationalNumericEditedTypeDescriptor(EE_TypeDescriptor::Kind kind,
                                                                               unsigned int length);
    virtual EE_TypeDescriptor* findOrCreateDbcsEditedTypeDescriptor(EE_TypeDescriptor::Kind kind, unsigned int length);
    // A parameter of a function type, after `previous` in the chain.
    virtual EE_ParamType* createTypeParameter(EE_TypeDescriptor* type, EE_ParamType* previous);
    // The scope of the global store.
    virtual const ScopeItem* globalScopeHandle();
    virtual EE_ImplicitMemberName* createImplicitMemberName(EE_Expression* object, EE_Declaration& declaration);

    // --- Type descriptors of the model's types --------------------------------
    // The one descriptor of a type of the symbol model.
    EE_OstrelTypeDescriptor* findOrCreateTypeDescriptor(const TypeItem* type);
    // The table lives as long as the services, so the reference holds for the whole build.
    EE_OstrelTypeDescriptorTable& descriptorTable() { return descriptors; }

    // --- Declarations and stores ----------------------------------------------
    // Each call makes a new declaration.
    EE_OstrelDeclaration* findOrCreateDeclaration(const SymbolItem* symbol, const char* name,
                                                  EE_DeclarationStore* store);
    EE_OstrelDeclaration* findOrCreateDeclaration(TemplateItem* item, const char* name, EE_DeclarationStore* store);
    // The lookup code sets the returned declaration's typeDescriptor itself right after this call,
    // both for a named type and for a class's own name.
    EE_OstrelDeclaration* findOrCreateDeclaration(const TypeItem* type, const char* name, EE_DeclarationStore* store);
    EE_OstrelDeclaration* findOrCreateOstrelDeclaration(const TypeItem* type, const char* name,
                                                        EE_DeclarationStore* store);
    // The declaration of a predefined descriptor (kinds 11-63) in the global
    // store, named by the kind, with that descriptor.
    EE_OstrelDeclaration* findOrCreatePredefinedDeclaration(const TypeItem* type, EE_TypeDescriptor& descriptor);
    // The name of a predefined kind's declaration; null for a kind without one.
    static const char* predefinedName(unsigned kind);
    // The one store of a scope; a file scope's is the global store. A
    // services object made without a current scope has a store of its own
    // for it, with no enclosing store.
    EE_OstrelDeclarationStore* findOrCreateDeclarationStore(const ScopeItem* scope);
    // The same for a class scope the model answered for a type (typeScope,
    // typeClassScope): neither the file scope nor asked whether it is one.
    EE_OstrelDeclarationStore* findOrCreateClassStore(const ScopeItem& classScope);

    // The DBCS characters of a G literal's text as the code page converted
    // it, without the shift codes; shifted: the user typed them.
    std::string dbcsCharacters(const std::string& converted, bool shifted, const EE_Token& token);
    // The text copied into the arena, for exceptions that outlive the text.
    const char* arenaText(const EE_String& text);
    // A compilation setting of the current context as one byte; 0 when the
    // host does not answer.
    unsigned char compilationSetting(unsigned setting);
    // The store of the services' current scope, as the concrete class.
    EE_OstrelDeclarationStore* currentOstrelStore() { return current; }

    // --- Code generation --------------------------------------------------------
    // The stream code generation writes to.
    void setMachine(EE_InstructionStream* stream) { machine = stream; }
    // Null until setMachine is called.
    EE_InstructionStream* currentMachine() const { return machine; }
    bool formatting() const override { return formatFlag != 0; }
    // The scope given to the constructor, unchanged by setCurrentStore.
    const ScopeItem* currentScope() const { return scope; }

private:
    // A friend, so it reaches private members such as environmentFlags, which the capability
    // questions read.
    friend unsigned EE_setServicesEnvironmentFlags(EE_OstrelServices& services, unsigned flags);

    // The two-argument constructor builds global with this. The one-argument constructor uses
    // StoreTable::createDeferredGlobal instead.
    EE_OstrelDeclarationStore* createGlobalDeclarationStore(const ScopeItem* fileScope);
    // Static, as it reads no state of the services. memberTypeIn turns its answer into a
    // descriptor, and a null answer keeps the declared descriptor.
    static const TypeItem* sharedMemberType(const EE_TypeDescriptor& object, const EE_TypeDescriptor& declared);
    EE_OstrelLiteralValue* newLiteral(EE_LiteralValue::Kind kind, EE_TypeDescriptor* type, const char* bytes,
                                      std::size_t length);
    EE_TypeDescriptor* sizedToValue(EE_TypeDescriptor& type, std::size_t length);
    EE_LiteralValue* cobolStringLiteral(const EE_Token& token, EE_TypeDescriptor& type);
    EE_LiteralValue* characterLiteral(const EE_Token& token, EE_TypeDescriptor& type);
    EE_LiteralValue* stringLiteral(const EE_Token& token, EE_TypeDescriptor& type);
    EE_LiteralValue* literalOfToken(const EE_Token& token, EE_TypeDescriptor& type);
    std::string narrowText(const EE_Token& token, unsigned prefix);
    std::string fortranCharacterText(const EE_Token& token);
    // Never returns, so a caller needs no value after calling it.
    [[noreturn]] void badLiteral(const EE_Token& token);
    EE_InstructionStream& stream() const;
    long long sizeOrRefuse(const EE_TypeDescriptor& type) const;
    void baseSteps(const EE_Name& name) const;
    void addMemberOffset(const EE_Name& name, const SymbolItem* symbol) const;
    void memberAddressAs(const EE_Name& name, const SymbolItem* symbol, const TypeItem& pointer, bool converted) const;
    void integralConstant(unsigned long long value, const EE_TypeDescriptor& type) const;
    void keepValueBits(const EE_TypeDescriptor& type) const;

    EE_OstrelTypeDescriptor* descriptorOfPredefinedKind(EE_TypeDescriptor::Kind kind);
    // Fills the cache only while it is zero; a size that passes is narrowed to unsigned and
    // returned from the cache afterward.
    unsigned cachedSize(unsigned& cache, EE_TypeDescriptor* type);
    // The size of a predefined kind's descriptor, kept in the cache.
    unsigned predefinedSize(unsigned& cache, EE_TypeDescriptor::Kind kind);
    // The current environment's language, kept from the first question.
    int language();

    // Declared first so it is built before stores and descriptors, which are given it, and
    // destroyed after every member that points into it.
    EE_StorageArena arena;
    // The constructor's current scope, also returned by currentScope.
    const ScopeItem* scope;
    // Built from the arena before global, because both constructors make global and current
    // through the stores.
    StoreTable stores{arena};
    // Initialized before current: finding the current scope's store can return the global store
    // when the current scope is the file scope.
    EE_OstrelDeclarationStore* global;
    // Replaced by setCurrentStore; lookups and typeDescriptorOfClosestEnclosingClass start here.
    EE_OstrelDeclarationStore* current;
    // Built after global and current, with the arena and a reference to this object.
    EE_OstrelTypeDescriptorTable descriptors;
    // Zero means not yet known: sizeOfInt reads it directly and calls predefinedSize only while it
    // is zero.
    unsigned sizeOfIntCache = 0;
    unsigned sizeOfLongIntCache = 0;
    // -1 until language() first asks the evaluation environment.
    int languageCache = -1;
    // -1 until cFloatingIsHexadecimal first runs. For COBOL, Fortran and SQL it becomes false
    // without asking SVC; otherwise it takes SVC::hexadecimalCFloating.
    int hexadecimalFloatingCache = -1;
    int constantOperand = 8; // the size operand of the literals one and zero
    // Null at construction, as are falseLiteral and defaultSectionLiteral.
    EE_OstrelLiteralValue* trueLiteral = nullptr;
    EE_OstrelLiteralValue* falseLiteral = nullptr;
    EE_OstrelLiteralValue* defaultSectionLiteral = nullptr;
    unsigned labelCounter = 0;
    // Taken from debuggerEnvironment at construction. Bit 1 answers supportsAssignment and bit 8
    // supportsDecimalFloatingPoint.
    unsigned environmentFlags;
    EE_InstructionStream* machine = nullptr;
    // Zero at construction; formatting() is true only while it is nonzero.
    unsigned char formatFlag = 0;
};

#endif
