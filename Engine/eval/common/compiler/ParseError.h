#ifndef NORVEXA_COMPILER_PARSEERROR_H
#define NORVEXA_COMPILER_PARSEERROR_H

// The failure of an expression build, made with new and thrown as
// ParseError*; whoever catches it deletes it. It keeps its own copy of the
// text, so that the text outlives the build's storage (a null text is kept
// as the empty text), and of a second text when the failure has one (the
// receiver a value cannot be stored in).
class ParseError {
public:
    enum ErrorType : unsigned {
        t_errorAt = 0,
        t_noSymbol = 1,
        t_noType = 2,
        t_notPointer = 3,
        t_notClassScope = 4,
        t_badLiteral = 5,
        t_invalidOperand = 6,
        t_unexpectedType = 7,
        t_unexpectedOperator = 8,
        t_unexpectedOperation = 9,
        t_unsupportedOperator = 10,
        t_badRefMod = 11,
        t_badNumberOfSubscripts = 12,
        t_noSubscriptAllowed = 13,
        t_ambigSymbol = 14,
        t_notReady = 15,
        t_notAllocated = 16,
        t_unspecified = 17,
        t_tooDeep = 18,
        t_unresolvableType = 19,
        t_noStorage = 20,     // the text: a receiver that has no storage
        t_notStorable = 21,   // the text: the value; the second text: its receiver
        t_formNotStored = 22, // the text: a receiver C++ takes that the evaluator does not store through
        // The text: a COBOL table element named with fewer subscripts than
        // its OCCURS levels; the second text: how many it needs.
        t_tooFewSubscripts = 23,
        t_conditionAsNumber = 24,    // the text: the condition
        t_hexDigits = 25,            // the text: the hexadecimal literal
        t_unsupportedStatement = 26, // the text: the statement's verb
        // The text: a data name; the second text: the qualifier it is not in.
        t_notInQualifier = 27,
        // The text: a reference-modified item; the second text: its category.
        t_notRefModifiable = 28,
        // The text: a COBOL literal longer than its load carries (its start);
        // the second text: the limit, in the literal's characters.
        t_literalTooLong = 29,
        t_emptyTerminatedLiteral = 30, // the text: the null-terminated literal
        // The text: a character of a literal (and its code point); the
        // second text: the program's code page, which does not have it.
        t_notInCodePage = 31,
        // The text: a floating literal beyond its kind's range; the second
        // text: the kind.
        t_literalOutOfRange = 32,
        // C++: the text: a value and its type; the second text: the
        // enumeration that takes it without a cast in C, not in C++.
        t_notEnumerator = 33,
        // the text: a string literal whose address an operation would need
        t_literalAddress = 34,
        // C++: the text: a class that qualifies a member; the second text:
        // the object's class, which holds more than one part of that class.
        t_ambiguousBase = 35,
        // UPC: the text and the second text: the types of two pointers to
        // shared data that point to different types or block factors.
        t_differentSharedPointees = 36,
        // C++: the text: a class that qualifies a member after "." or "->";
        // the second text: the object's class, which has no part of it.
        t_notABase = 37,
        // COBOL: the text: an index name met by arithmetic (relative indexing).
        t_relativeIndexing = 38,
        // COBOL: the text: a name not defined, written as a floating literal
        // without a point in its mantissa (1E75).
        t_floatWithoutPoint = 39,
        // COBOL: the text: the grammar library that was not found or was
        // built for another interface version.
        t_grammarNotReady = 40,
        // C++: the text and the second text: two pointer branches of a
        // conditional expression to classes neither of which is a base of
        // the other, met once in it.
        t_unrelatedClassPointers = 41,
        // The text and the second text: two branches of a conditional
        // expression that are objects of different class, structure or
        // union types.
        t_differentClasses = 42,
        // C++: the text: a non-static member named by its class alone where
        // no object of that class is at hand (sizeof(A::x) outside A's
        // member functions).
        t_memberNeedsObject = 43
    };

    ParseError(ErrorType kind, const char* text, const char* second = nullptr);
    ~ParseError();

    ParseError(const ParseError&) = delete;
    ParseError& operator=(const ParseError&) = delete;

    ErrorType kind() const { return kind_; }
    const char* text() const { return text_; }
    // The second text; null when the failure has none.
    const char* second() const { return second_; }

    // The kind of a front-end parse exception's code and of an analysis
    // exception's code.
    static ErrorType ofParseExceptionCode(unsigned code);
    static ErrorType ofExceptionCode(unsigned code);

    // A new ParseError for the exception being handled (to be called from a
    // handler): a text is kept with kind 17; a parse exception keeps its
    // position in the input; an analysis exception the signature of its node
    // (parentheses stepped into; empty without a node and for a bad
    // reference modification); a type the host's records do not resolve
    // (InvalidOp::unresolvableType) keeps the name it belongs to; any other
    // front-end exception is "Traceback", anything else "Undefined".
    static ParseError* ofCurrentException();

private:
    ErrorType kind_;
    char* text_;
    char* second_;
};

#endif
