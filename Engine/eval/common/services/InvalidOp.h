#ifndef NORVEXA_SERVICES_INVALIDOP_H
#define NORVEXA_SERVICES_INVALIDOP_H

#include <plomkit/EncodedString.h>

// The evaluation error: thrown by value and caught by reference for every
// failure that is not a syntax or semantic error of the user's expression.
// Building one writes a trace line naming the reason, the raising operation
// and its source line.
class InvalidOp {
public:
    enum InvalidOperation {
        RTRC_NotSupported = 1,
        RTRC_IncompatTypes = 2,
        RTRC_DivideByZero = 3,
        RTRC_InvalidSymbol = 4,
        RTRC_ReadMemoryFailed = 5,
        RTRC_WriteMemoryFailed = 6,
        RTRC_IntfRoutineFailed = 7,
        RTRC_NotAllocated = 8,
        RTRC_InvalidValue = 9,
        RTRC_SubscriptOutOfBounds = 10,
        RTRC_NotAssociated = 11,
        RTRC_Register_Empty = 12,
        RTRC_Empty_Stack = 13,
        RTRC_ParserError = 14,
        RTRC_StackPush = 15,
        RTRC_Other = 16,
        RTRC_AssertFail = 17,
        RTRC_InvalidFormat = 18,
        RTRC_InvalidString = 19,
        RTRC_IncompleteSymbol = 20,
        RTRC_InvalidReference = 21,
        RTRC_ForceRebuildExpr = 22,
        RTRC_BadContext = 23,
        RTRC_UpdateSideEffect = 24,
        RTRC_NotInBrowseMode = 25,
        RTRC_WriteInPlayback = 26,
        RTRC_AccessOptVar = 27,
        RTRC_CallFunctionInvalid = 28,
        RTRC_CallFunctionTrap = 29,
        RTRC_CallFunctionTimeout = 30,
        RTRC_CallFunctionUserAbort = 31,
        RTRC_CallCatastrophe = 32,
        RTRC_CallBadParm = 33,
        RTRC_NonLocalUPCAddress = 34,
        RTRC_NoUPCAddress = 35,
        RTRC_BadUPCPointer = 36,
        RTRC_NoReadUPCShared = 37,
        RTRC_NoWriteUPCShared = 38,
        RTRC_FortranPointerNotAssociated = 39,
        RTRC_FortranPointerNotAllocated = 40,
        RTRC_BadRefMod = 41,
        RTRC_BadODOObjectValue = 42,
        RTRC_NonNumericCharsInString = 43,
        RTRC_BadSignInNumeric = 44,
        RTRC_BadDataInNumeric = 45,
        RTRC_FIXME = 46,
        // A COBOL arithmetic result has more integer digits than its
        // intermediate result holds (a size error).
        RTRC_SizeError = 47,
        // A value beyond the largest magnitude of hexadecimal floating point
        // (about 7.2E+75), which has no infinity to hold it.
        RTRC_HexFloatOverflow = 48,
        // A COBOL power that has no value: zero to the power zero, a
        // negative base to a power with a fraction (a size error).
        RTRC_NoPower = 49,
        // A COBOL table of OCCURS DEPENDING ON whose count lies outside its
        // bounds, where its length is needed: the text names the table, the
        // count's item, its value and the bounds.
        RTRC_BadDependingOnCount = 50,
        // Text read as a number (an alphanumeric or national item, a
        // literal) that holds no number: it is no numeric data item.
        RTRC_TextNotNumber = 51,
        // A floating value whose value cut toward zero lies outside the
        // range of the integer type it is converted to (or a NaN): the text
        // names the value, the type and its range.
        RTRC_FloatOutOfRange = 52,
        // A value whose exponent an external floating-point picture's two
        // exponent digits cannot hold: the text is the value.
        RTRC_ExponentTooLarge = 53,
        // A C, C++ or UPC value cast to void: it is discarded, and nothing
        // of the expression is read or stored.
        RTRC_ValueDiscarded = 54,
        // A move into a COBOL group that holds a table of OCCURS DEPENDING
        // ON where the host's records do not tell whether the group holds
        // the table's count too, or not the group's largest length: the
        // length the move writes is not known. The text names the group.
        RTRC_UntoldGroupLength = 55,
        // Text of a code page the host does not convert at all (its
        // conversion fails even for a blank): the text is the page's name.
        RTRC_CodePageNotConverted = 56,
    };

    // One row of the name table: a code and its name. The table lists the
    // codes in order and ends with a row whose name is null.
    struct NameEntry {
        int code;
        const char* name;
    };
    static const NameEntry nameTable[];

    // The name of a code in the table, "Unknown" for a code not in it.
    static const char* codeName(int code);

    // function is the raising operation's signature text (a static string,
    // not copied; may be null); text is UTF-8 and may be null.
    InvalidOp(InvalidOperation code, const char* function, unsigned line);
    InvalidOp(InvalidOperation code, const char* function, unsigned line, const char* text);

    InvalidOp(const InvalidOp&) = default;
    InvalidOp& operator=(const InvalidOp&) = default;
    ~InvalidOp() = default;

    // The error of a type the host's records do not resolve: a record the
    // host does not answer, records that refer to themselves (a pointer to
    // itself, a class that is its own base, a structure holding itself) or
    // nest deeper than the evaluator follows them. Its code is RTRC_Other,
    // so every handler of InvalidOp takes it as before; the entry points
    // tell it apart: an incomplete symbol to the host (statusCode), and
    // said so in the error text. name, when given, is what the type belongs
    // to (a variable's name).
    static InvalidOp unresolvableType(const char* function, unsigned line, const char* name = nullptr);
    bool isUnresolvableType() const { return unresolvableType_; }
    // The code the entry points answer the host by: RTRC_IncompleteSymbol
    // for a type that cannot be resolved, else the code.
    int statusCode() const { return unresolvableType_ ? RTRC_IncompleteSymbol : code_; }

    // A call through a service slot the host left null. Its code is
    // RTRC_IntfRoutineFailed, as any failure of a host service; its text is
    // the service's name and slot number, and the entry points say in their
    // error text which service the host must fill.
    static InvalidOp missingService(const char* function, unsigned line, unsigned slot);
    bool isMissingService() const { return missingService_; }

    // Stored floating-point bytes whose value the host's long double holds
    // only rounded (a 16-byte IEEE subnormal below the host's least
    // subnormal): refused rather than taken as another number. Its code is
    // RTRC_NotSupported, so every handler takes it as before; the entry
    // points say why the value is not shown.
    static InvalidOp inexactValue(const char* function, unsigned line);
    bool isInexactValue() const { return inexactValue_; }

    // Writes the error's trace line when tracing is on.
    void trace() const;

    InvalidOperation code() const { return code_; }
    const EncodedString& text() const { return text_; }
    const char* function() const { return function_; }
    unsigned line() const { return line_; }

private:
    EncodedString text_;
    const char* function_;
    unsigned line_;
    InvalidOperation code_;
    bool unresolvableType_ = false;
    bool inexactValue_ = false;
    bool missingService_ = false;
};

#endif
