#ifndef NORVEXA_COMPILER_EE_EXPRESSIONEVALUATOR_H
#define NORVEXA_COMPILER_EE_EXPRESSIONEVALUATOR_H

#include <string>

#include "frontend/EE_TypeDescriptor.h"
#include "frontend/EE_bool.h"

class EE_DebuggerServices;
class EE_Expression;
class EE_NameExpression;
class EE_MemberExpression;
class EE_ThisExpression;
class EE_LiteralExpression;
class EE_FigConstantExpression;
class EE_ImaginaryExpression;
class EE_ParenthesesExpression;
class EE_CastExpression;
class EE_SizeofTypeExpression;
class EE_ConditionalExpression;
class EE_UnaryExpression;
class EE_BinaryExpression;
class EE_FunctionCallExpression;
class EE_ArraySectionExpression;
class EE_VectorSubscriptExpression;
class EE_TypeidOfTypeExpression;
class EE_OffsetofExpression;
class EE_Name;
class EE_LiteralValue;

// The analyser of a syntax tree: it types each node against the program's
// symbols and types, inserts the implicit conversions and, in COBOL, fixes
// the intermediate precision of arithmetic. The C and C++ grammar's
// member-access actions make one over the services, have it analyse the
// object on the left of "." or "->" (so that the member name can be looked
// up in the object's class), and drop it.
class EE_ExpressionEvaluator {
public:
    // How a parent wants a node's value.
    enum LoadContext : unsigned {
        LoadValue = 0,        // the value, references looked through, arrays decayed
        LoadRootValue = 1,    // the value of the whole expression: no decay
        LoadAddress = 2,      // the node as a location
        LoadStoreAddress = 3, // code generation: a receiving item's address kept for a store
        LoadStore = 4         // code generation: the store into that item
    };

    explicit EE_ExpressionEvaluator(EE_DebuggerServices& services) : services(services) {}

    // The entry: in COBOL the first pass over the tree, then the analysis of
    // the root as the whole expression's value. Answers the analysed node
    // (possibly a replacement) with its type descriptor and analysed mark set.
    // Nodes already marked are answered as they are. Failures raise
    // EE_Exception or EE_ParseException.
    EE_Expression* analyze(EE_Expression& expression);

    // The value of a value update: value analysed as the right side of an
    // assignment (COBOL: a MOVE) to receiver, a name already analysed with
    // the type of the item updated. Answers the value converted to that
    // type; refuses (as analyze does) whatever the assignment refuses.
    EE_Expression& analyzeStoredValue(EE_Expression& receiver, EE_Expression& value);

    // One node in a context: the dispatch by node kind.
    EE_Expression& analyze(EE_Expression& expression, LoadContext context);

    // COBOL: fills the operation count, the largest fraction-digit count and
    // the floating-point marks of an arithmetic statement.
    void firstPass(EE_Expression& expression, EE_bool counts, EE_bool inExponent);
    void countEditedReceiver(EE_Expression& receiver);

    // True when the subtree holds an increment, a decrement or an assignment.
    bool hasSideEffects(EE_Expression& expression);
    // A C string literal tested as a truth value: the int 1 (its address is
    // never null); any other operand as it is.
    EE_Expression& literalAddressTested(EE_Expression& operand);
    // A C comparison with a string literal: answered where only the
    // literal's being no null pointer decides it, else refused; null when
    // no string literal takes part.
    EE_Expression* literalAddressCompared(EE_BinaryExpression& node);

    // Promotions and conversions.
    EE_TypeDescriptor* typeToPromoteTo(const EE_TypeDescriptor& type);
    EE_Expression& integralPromotion(EE_Expression& operand);
    EE_Expression& pointerConversion(EE_Expression& operand, const EE_TypeDescriptor& type);
    EE_Expression& arithmeticConversion(EE_Expression& operand, const EE_TypeDescriptor& target, int mode,
                                        const EE_TypeDescriptor* source = nullptr);
    int relationalConversion(EE_Expression** first, EE_Expression** second);
    EE_TypeDescriptor* integerOfWidth(const EE_TypeDescriptor& target, const EE_TypeDescriptor& source);

    // Binary operators.
    EE_Expression& analyzeArithmeticOperators(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeComparisonOperators(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeLogicalOperators(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeAssignOperators(EE_BinaryExpression& node, LoadContext context);
    // Pointers to shared data of different pointed-to types (element type or
    // block factor) are not subtracted, compared or assigned: refused,
    // naming both types.
    void refuseOtherSharedPointee(const EE_Expression& left, const EE_Expression& right) const;
    EE_Expression& compoundAssignment(EE_BinaryExpression& node, EE_TypeDescriptor& receiving);
    EE_Expression& analyzePointerAssignOperator(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeConcatOperator(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeRefModOperator(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeRefModLengthOperator(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeSubscriptOperator(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyzeCommaOperator(EE_BinaryExpression& node, LoadContext context);

    // One analysis per node class.
    EE_Expression& analyze(EE_NameExpression& node, LoadContext context);
    EE_Expression& analyze(EE_MemberExpression& node, LoadContext context);
    EE_Expression& analyze(EE_ThisExpression& node, LoadContext context);
    EE_Expression& analyze(EE_LiteralExpression& node, LoadContext context);
    EE_Expression& analyze(EE_FigConstantExpression& node, LoadContext context);
    EE_Expression& analyze(EE_ImaginaryExpression& node, LoadContext context);
    EE_Expression& analyze(EE_ParenthesesExpression& node, LoadContext context);
    EE_Expression& analyze(EE_CastExpression& node, LoadContext context);
    EE_Expression& analyze(EE_SizeofTypeExpression& node, LoadContext context);
    EE_Expression& analyze(EE_ConditionalExpression& node, LoadContext context);
    EE_Expression& analyze(EE_UnaryExpression& node, LoadContext context);
    EE_Expression& analyze(EE_BinaryExpression& node, LoadContext context);
    EE_Expression& analyze(EE_FunctionCallExpression& node, LoadContext context);
    EE_Expression& analyze(EE_ArraySectionExpression& node, LoadContext context);
    EE_Expression& analyze(EE_VectorSubscriptExpression& node, LoadContext context);
    EE_Expression& analyze(EE_TypeidOfTypeExpression& node, LoadContext context);
    EE_Expression& analyze(EE_OffsetofExpression& node, LoadContext context);

    // Code generation: the byte code of an analysed tree, appended through the
    // services. The entry generates the root as the whole expression's value
    // and ends an expression with array sections by handing its section over.
    // The reuse flag is 1 when the item's address is already on the value
    // stack, so that only the load through it is emitted.
    void evaluate(EE_Expression& expression);
    void evaluate(EE_Expression& expression, LoadContext context, int reuse);
    void evaluate(EE_NameExpression& node, LoadContext context, int reuse);
    void evaluate(EE_MemberExpression& node, LoadContext context, int reuse);
    // feedsMember: the member's address is only the object of a plain `.`
    // member of it.
    void evaluateMember(EE_MemberExpression& node, LoadContext context, int reuse, bool feedsMember,
                        const EE_TypeDescriptor* decayedTo = nullptr);
    void evaluate(EE_CastExpression& node, LoadContext context, int reuse);
    void evaluate(EE_ConditionalExpression& node, LoadContext context, int reuse);
    void evaluate(EE_UnaryExpression& node, LoadContext context, int reuse);
    void evaluate(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluate(EE_FunctionCallExpression& node, LoadContext context, int reuse);
    void evaluate(EE_ArraySectionExpression& node, LoadContext context, int reuse);
    void evaluate(EE_VectorSubscriptExpression& node, LoadContext context, int reuse);
    void evaluate(EE_LiteralExpression& node, LoadContext context, int reuse);
    void evaluate(EE_FigConstantExpression& node, LoadContext context, int reuse);
    void evaluate(EE_ImaginaryExpression& node, LoadContext context, int reuse);
    void evaluate(EE_SizeofTypeExpression& node, LoadContext context, int reuse);
    void evaluate(EE_ThisExpression& node, LoadContext context, int reuse);
    void evaluate(EE_ParenthesesExpression& node, LoadContext context, int reuse);
    void evaluate(EE_OffsetofExpression& node, LoadContext context, int reuse);
    void evaluate(EE_TypeidOfTypeExpression& node, LoadContext context, int reuse);
    void evaluateArithmeticOperators(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluateComparisonOperators(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluateLogicalOperators(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluateAssignOperators(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluatePointerAssignOperator(EE_BinaryExpression& node, LoadContext context, int reuse);

    // The state of the COBOL first pass and of array sections.
    bool hasArraySection() const { return hasArraySection_; }
    unsigned sectionDimensions() const { return sectionDimensions_; }
    bool hasFloatingPoint() const { return hasFloatingPoint_; }
    bool doFProunding() const { return doFProunding_; }
    unsigned dmax() const { return dmax_; }
    unsigned numArithOps() const { return numArithOps_; }

private:
    // A new implicit conversion of the operand to the type (not analysed).
    EE_Expression& implicitCast(EE_TypeDescriptor* type, EE_Expression& operand);
    // The same, analysed with context 0.
    EE_Expression& convertedTo(EE_TypeDescriptor* type, EE_Expression& operand);
    // A C or C++ operand of array type (a row of an array of arrays) as the
    // pointer to its first element; any other operand as it is.
    EE_Expression& decayedArray(EE_Expression& operand);
    // The type a name or member declares, with the decays of the context;
    // for a member, as a member of an object of type `object`.
    EE_TypeDescriptor* typeOfName(EE_Name& name, LoadContext context, const EE_TypeDescriptor* object = nullptr);
    // A function type stands for its return type.
    static const EE_TypeDescriptor& valueType(const EE_TypeDescriptor& type);
    // Decimal digits of a digit-storing type (binaries counted 5/10/19/20).
    unsigned decimalDigits(const EE_TypeDescriptor& type);
    // The byte size of a descriptor's type.
    unsigned long long byteSize(const EE_TypeDescriptor& type);
    // The arithmetic result type of mode 0 (the table of target by source).
    EE_TypeDescriptor* usualArithmeticTarget(const EE_TypeDescriptor& target, const EE_TypeDescriptor& source,
                                             EE_Expression& operand, bool complex);
    // The intermediate result of COBOL arithmetic over two digit-storing operands.
    void intermediatePrecision(EE_BinaryExpression& node);
    // Assignment compatibility of COBOL receiving and sending items.
    bool cobolAssignable(EE_Expression& receiver, EE_Expression& sender);
    void refuseCobolMove(EE_Expression& receiver, EE_Expression& sender);
    // A COBOL integer literal written with more digits than its type keeps
    // (one of more than 31 digits is typed by those after its leading
    // zeros) met by text: an alphanumeric literal of every digit as written,
    // leading zeros included, analysed; null for any other operand. Such a
    // literal written with a decimal point is refused as any literal with
    // places is where text receives it (the place of receiver in messages).
    EE_Expression* writtenDigitsAsText(EE_Expression& operand, EE_Expression& receiver);
    // An operand of a COBOL AND, OR or NOT must be a condition (a relation,
    // a condition name, or a combination of them); anything else is the rest
    // of an abbreviated combined relation (A = 5 OR 6), refused as a syntax
    // error that says the form is not supported.
    static void requireCobolCondition(EE_Expression& operand);
    // A COBOL relation, or relations combined by AND, OR or NOT, is only true
    // or false: where a value is taken (an operand of arithmetic or of a
    // relation, a sending item, a subscript, a position) it is refused.
    void refuseCobolConditionValue(EE_Expression& operand);
    // A COBOL table element named with fewer subscripts than its OCCURS
    // levels (the outermost member of a reference) is refused in operations,
    // conditions and stores; the reference that is the whole expression, the
    // operand of LENGTH OF, keeps its implicit subscripts of 1.
    void refuseMissingSubscripts(EE_MemberExpression& node, LoadContext context);
    // Fortran CHARACTER: a string literal, a CHARACTER variable or an element
    // of a CHARACTER array. fortranText answers its length in characters
    // (-1 for any other operand) and gives a variable back its CHARACTER type
    // in place of the address its name decays to; asFortranText makes it a
    // text value of the given length (cut, or padded with blanks).
    long long fortranText(EE_Expression& operand);
    EE_Expression& asFortranText(EE_Expression& operand, long long length);
    // A comparison or an assignment in Fortran where either side is
    // CHARACTER: both sides must be, or it is refused; null when neither is.
    EE_Expression* fortranTextComparison(EE_BinaryExpression& node);
    EE_Expression* fortranTextAssignment(EE_BinaryExpression& node);
    // A CHARACTER operand where an operator takes no text (unary minus and
    // plus, increments, subscripts, casts to a number, conditions) is
    // refused; where the operator passes its operand on (parentheses, the
    // branches of a conditional) it is made the text value of its length
    // (at least one character: "" is a blank).
    void refuseFortranText(EE_Expression& operand);
    // What a C pointer to void leads to (node: *vp, vp[1]) is no object:
    // refused, carrying the pointer, except where C takes it as gcc does
    // (the operand of &: &*vp and &vp[1] in C; of sizeof: sizeof *vp).
    void refuseVoidObject(const EE_TypeDescriptor& followed, const EE_Expression& node, EE_Expression& pointer);
    EE_Expression& fortranTextValue(EE_Expression& operand, long long length = 0);
    // Fortran computes an operation on INTEGERs in the larger operand kind:
    // that kind when it is narrower than the int the operation is computed
    // in (INTEGER(1) or INTEGER(2), whose result wraps in its kind), else
    // null. Null too when either type is no INTEGER.
    EE_TypeDescriptor* fortranNarrowInteger(EE_TypeDescriptor* left, EE_TypeDescriptor* right);
    // A whole Fortran array (a name or component declared an array that is
    // not CHARACTER, a POINTER to an array, an ALLOCATABLE): its name
    // stands for the address of its first element, so an operation,
    // conversion or store that takes it as a value is refused, naming it.
    bool fortranWholeArray(EE_Expression& operand);
    void refuseFortranWholeArray(EE_Expression& operand, const EE_Expression& node);
    // The operand of ~ and ! analysed as the value the operator takes.
    EE_Expression& unaryOperand(EE_Expression& operand);
    // Fortran has no comma operator; (1.5, -2.0) is a complex constant there,
    // which is not read either: refused, naming the form.
    void refuseFortranComma(const EE_BinaryExpression& node);
    // A Fortran constant: an integer or real literal, signed, in parentheses,
    // or integer literals combined by + - * /, with its value; false for any
    // other operand (read before the operand is analysed).
    struct FortranConstant {
        bool isReal = false;
        bool overflow = false; // an integer beyond its kind
        bool negative = false; // a real literal's sign, for its text
        long long integer = 0;
        int size = 4; // the bytes of the INTEGER kind an integer constant is computed in
        // Where an integer constant first overflows its kind: a literal no
        // kind holds (read before a minus written in front of it: then the
        // minus's node, named in a message) or an operation.
        const EE_Expression* overflowAt = nullptr;
        int overflowSize = 8;
        bool literalTooBig = false;
        bool beforeMinus = false;
        long double real = 0;
        const EE_LiteralValue* literal = nullptr; // a real literal, as written
        // The store and its receiver as written (the analysis adds the
        // conversions it makes to the operands).
        std::string statement, receiver;
    };
    static bool fortranConstant(EE_Expression& operand, FortranConstant& constant);
    // A Fortran store of a constant that the receiving INTEGER or REAL kind
    // cannot hold is refused, naming the receiver's kind and range.
    void refuseFortranConstantOutOfRange(const EE_TypeDescriptor& receiving, const FortranConstant& constant);
    // A Fortran integer constant operation (or literal) that overflows its
    // kind is refused, naming the kind and its range: it never wraps.
    void refuseFortranConstantOverflow(EE_Expression& e);

    // Code generation helpers.
    void evaluateSubscript(EE_BinaryExpression& node, LoadContext context, int reuse);
    void evaluateRefMod(EE_BinaryExpression& node, LoadContext context);
    void evaluateIncrement(EE_UnaryExpression& node, LoadContext context);
    // The change of an increment or decrement applied to the value on top.
    void emitStep(EE_UnaryExpression& node, const EE_TypeDescriptor& operandType);
    // The conversion of a value about to be stored into a receiving item.
    void emitStoreConversion(EE_BinaryExpression& node, EE_Expression& receiver, const EE_TypeDescriptor& receiving);

    EE_DebuggerServices& services;
    // The services' language, asked once: it does not change while an
    // expression is built.
    bool fortran() { return language() == languageFortran; }
    bool cobol() { return language() == languageCobol; }
    enum Language : signed char {
        languageUnknown = -1,
        languageOther,
        languageFortran,
        languageCobol
    };
    Language language() { return language_ != languageUnknown ? language_ : askLanguage(); }
    Language askLanguage();
    Language language_ = languageUnknown;
    bool hasArraySection_ = false;
    unsigned sectionDimensions_ = 0;
    bool hasFloatingPoint_ = false;
    bool doFProunding_ = false;
    unsigned dmax_ = 0;
    unsigned numArithOps_ = 0;
    // A Fortran array subscripted by fewer subscripts than its rank, until a
    // further subscript takes it; met anywhere else it is refused.
    EE_Expression* partialSubscript_ = nullptr;
    // The store whose value an update from text writes (analyzeStoredValue):
    // no assignment of the program, so an enumeration takes a number there.
    const EE_Expression* storedValue_ = nullptr;
    // The operand of the & or sizeof being analysed, parentheses looked
    // through.
    const EE_Expression* addressed_ = nullptr;
    const EE_Expression* measured_ = nullptr;
    // Set while the qualifiers of a COBOL reference are analysed (the object
    // chain of its outermost member), cleared in its subscripts.
    bool inReference_ = false;
};

#endif
