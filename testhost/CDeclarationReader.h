#ifndef NORVEXA_TESTHOST_CDECLARATIONREADER_H
#define NORVEXA_TESTHOST_CDECLARATIONREADER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostRecords.h"
#include "testhost/TokenCursor.h"

class DebuggeeLayout;
class ProgramFile;
struct LCC_Eval_Context_Info;

// Reads the declarations of a C, C++ or Fortran program file and builds
// them into the simulated host: each a static variable of the context with
// its initial value in memory. A declaration ends with ";" and may span
// lines:
//     int a = 3, b = 4;             char c = 'x';     unsigned long n = 0x10;
//     double d = -1.5e2;            bool f = true;    short s[4] = {1, 2};
//     char name[8] = "text";        int v[] = {1, 2, 3};
//     struct S { int x; char c; } s = {4, 'b'};      struct S t;
//     int *p = &a;                  int *q = &v[2];   int **pp = &p;
//     typedef unsigned short u16;   u16 w = 7;        typedef struct S S_t;
//     int m[2][3] = {{1, 2, 3}, {4, 5, 6}};          long double x = 0.1;
//     union U { int i; char b[4]; } u = {5};
//     enum colour { red, green = 5, blue } col = blue;
//     struct bits { unsigned a : 3, b : 5; int c : 4; } bf = {5, 17, -3};
//     struct node { int v; struct node *next; } n1, n2 = {2, &n1};
// and in C++ classes with base classes (a class name is a type by itself;
// laid out as g++ lays them out: a base without data takes no room, and
// the tail padding of a base that is no POD holds the next members):
//     class Base { public: int id; };
//     class Derived : public Base { public: int extra; } obj = {{1}, 2};
// Types: char, signed and unsigned char, short, int, long, long long and
// their unsigned forms, bool, float, double, long double (IEEE binary128;
// a constant with L is read at its full precision),
// struct, union, enum, class, pointers and arrays of any rank. Integers are
// big-endian two's complement; long and pointers have the program's address
// size; characters are in its code page. Bit fields are laid out as a
// big-endian compiler lays them out: from the most significant bit of a
// unit of their declared type, a field that would cross the unit's end
// starting the next one (": 0" too). Enumerators are
// constants expressions can name. A variable without initial value holds
// zeros; an initialiser list shorter than the aggregate leaves the rest
// zero, and the braces of inner aggregates may be left out.
//
// "floating hexadecimal;" makes the float, double and long double declared
// after it hexadecimal floating point of 4, 8 and 16 bytes (as a mainframe
// compiler's option makes them); "floating ieee;" makes them IEEE again. A
// hexadecimal value is stored as the library stores it: a constant is a
// value of its suffix's type rounded from its digits (28 hexadecimal digits
// with L), then widened or rounded to the variable's nearest value; an
// integer is rounded from its exact value; a zero keeps its sign and a value
// below the smallest magnitude is zero. Other images are given as the bytes
// of a union: union { unsigned char b[4]; float f; } u = {{0x41, 1, 1, 1}};
//
// In a Fortran program an array has Fortran bounds, lower bound 1 unless
// given, stored column by column: a C-style array int m[2][3] is m(2,3);
// and declarations may be written as Fortran writes them, one to a line
// (";" optional, "::" optional, a list in [...] or {...} in array element
// order, .true. and .false. for logicals, a real constant a default real
// unless its exponent is a D, "!" starting a comment):
//     integer :: n = 3              integer(kind=2) k   integer*8 big
//     real x = 1.5                  real(8) r           double precision d
//     logical ok = .true.           character(len=8) name = 'norvexa'
//     integer arr(5) = [10, 20, 30, 40, 50]
//     integer m(2, 3) = [11, 21, 12, 22, 13, 23]     integer z(0:4)
// Each dimension is a descriptor array record with constant bounds and byte
// stride; the record of the last dimension is the array's type. COMPLEX
// (complex, complex(8), double complex: a pair of reals) takes its value
// as (real, imaginary). A POINTER to a scalar is associated with a variable
// or with nothing; an ALLOCATABLE array declared with deferred bounds is
// not allocated, one declared with bounds and values is allocated with
// them (its elements lie apart from the variable, which holds their
// address):
//     complex :: c = (1.5, -2.0)    double complex z = (0.1d0, 1d0)
//     integer, pointer :: ip => n   real, pointer :: rp => null()
//     integer, allocatable :: al(:) integer, allocatable :: aa(0:2) = [1, 2, 3]
// A derived type is defined by its components, one to a line, and laid out
// as a C structure of them; a variable of it takes a structure constructor:
//     type point                    type(point) :: p = point(1, 2.5)
//       integer :: x
//       real :: y(2)
//     end type
//
// C, C++ and Fortran programs may define functions and say where the
// program stopped (ProcedureDeclarations.cpp): C functions whose bodies hold
// declarations, labelled blocks and (C only) nested functions; C++ member
// functions (int D::f(int k) { ... }, with this an automatic); Fortran
// programs, subroutines and functions with internal procedures after
// contains and BLOCK constructs. A static (Fortran: initialised or SAVE)
// local has one storage; the others are automatics of each frame of their
// function. Frame lines, innermost first, give the call stack:
//     frame fact at deeper: n = 1, x = 9;
class CDeclarationReader {
public:
    CDeclarationReader(DebuggeeLayout& layout, ProgramFile& program, LCC_Eval_Context_Info& context);
    ~CDeclarationReader();

    // The program's lines after the language line, with their numbers.
    // Throws ProgramFileError.
    void read(const std::vector<std::pair<int, std::string>>& lines);

    // The context main's definition fills (the one the program file made),
    // when the program defines main.
    void setMainContext(LCC_Eval_Context_Info* main) { mainContext_ = main; }
    // Describes each integer with the index the host format gives its size
    // alone (plain records): a 32-bit program's long as int (130, 134), a
    // 64-bit program's long long as long (155, 156). Otherwise they are
    // named as declared: long of 4 bytes 131 and 135, long long of a 64-bit
    // program 152 and 153.
    void setPlainRecords(bool plain) { plainRecords_ = plain; }

    // The context the stopped program is in (frame 0's), or null when the
    // program declares no frames.
    const LCC_Eval_Context_Info* stoppedContext() const;

    // Whether the floating form in force at the end of the file is
    // hexadecimal: the program's word to the library (the version record).
    bool hexadecimalFloating() const { return hexFloating_; }

    struct Type;
    struct Token;
    struct Init;
    struct Scope;
    struct Procedure;
    struct Frame;
    struct Declared;

private:
    using TypeP = std::shared_ptr<Type>;

    void tokenise(const std::vector<std::pair<int, std::string>>& lines);
    void declaration();
    TypeP typeSpecifier();
    TypeP aggregateSpecifier(const std::string& keyword);
    TypeP enumSpecifier();
    void members(Type& type);
    void bitField(Type& type, const TypeP& declared, const std::string& name, int line);
    std::uint64_t placeApart(Type& type, const Type& part, std::uint64_t start, std::uint64_t step, int line);
    // A C++ static data member (after its declarator's name).
    void staticMember(Type& type, TypeP t, const std::string& name, int line);
    // The type of the static member Class::member that a definition (int
    // S::cnt = 12;) gives storage to, checked against its declaration and
    // marked defined.
    TypeP staticMemberDefinition(const std::string& className, const std::string& member, const TypeP& type, int line);
    void finishAggregate(Type& type);
    TypeP primitive(const std::string& words, int line);
    TypeP pointerTo(const TypeP& target);
    TypeP arrayOf(const TypeP& element, std::uint64_t count, int line);
    // The dimensions after a declarator's name, "[n]" each; the first may
    // be "[]" when firstMayBeOpen (its count then 0).
    std::vector<std::uint64_t> dimensions(bool firstMayBeOpen, int line);
    TypeP arrayOfDimensions(const TypeP& element, const std::vector<std::uint64_t>& counts, int line);
    void variable(const TypeP& base);
    void define(const std::string& name, const TypeP& type, const Init* init, int line);
    std::unique_ptr<Init> initialiser();

    // Fortran declarations (FortranDeclarations.cpp).
    bool startsFortranDeclaration() const;
    void fortranDeclaration();
    // A value for a variable of the type: a structure constructor, a
    // complex (real, imaginary) or a list of them (an array's values), or
    // what initialiser() reads.
    std::unique_ptr<Init> fortranInitialiser(const TypeP& type, int line);
    TypeP fortranType();
    TypeP fortranArray(const TypeP& element, const std::vector<std::pair<std::int64_t, std::uint64_t>>& bounds,
                       int line);
    // A POINTER to a scalar, associated with the named variable ("": not
    // associated); an ALLOCATABLE array, allocated with the bounds and
    // values given (no bounds: not allocated).
    void fortranPointer(const std::string& name, const TypeP& target, const std::string& associated, int line);
    void fortranAllocatable(const std::string& name, const TypeP& element,
                            const std::vector<std::pair<std::int64_t, std::uint64_t>>& bounds, const Init* init,
                            int line);
    // A derived type's definition, type name ... end type.
    void fortranDerivedType();
    // Defines a variable of the given storage image.
    void defineImage(const std::string& name, const TypeP& type, const std::vector<std::uint8_t>& bytes, int line);

    // UPC declarations (UpcDeclarations.cpp): a threads, mythread or shared
    // declaration read (true), or none there.
    bool isUpc() const;
    bool upcDeclaration();
    void upcThreadVariable(const std::string& name, unsigned value, int line);
    void upcFixThreads(int line);
    void upcSharedPointer(const std::shared_ptr<Type>& element, std::uint64_t factor, int line);
    // A private pointer's initial &shared[index]: the element's address in
    // the stopped thread's part and its type; null when the name is not
    // shared.
    const Type* upcLocalAddress(const Init& init, std::uint64_t& address) const;

    // Functions, blocks and the stopped call stack
    // (ProcedureDeclarations.cpp). A function definition, a block, the end
    // of one, a Fortran procedure statement or a frame line read (true), or
    // none there.
    bool procedureStatement();
    bool startsFunctionDefinition() const;
    void functionDefinition(const TypeP& result, int line);
    Procedure& openProcedure(const std::string& name, CONTEXT_SCOPE2 kind, int line, TYPE_INDEX resultType);
    void openBlock(const std::string& label, int line);
    void closeScope(int line);
    bool fortranProcedureStatement();
    void fortranProcedureHeader();
    void fortranEnd();
    void frameLine();
    // A variable declared inside a procedure: static storage, or an
    // automatic of its procedure's frame.
    void defineLocal(const std::string& name, const TypeP& type, const Init* init, int line, bool isStatic);
    // Checks a value for a variable of the type, its names seen from the
    // scope (the image is made in each frame later).
    void checkValue(const Type& type, const Init& init, Scope& scope, int line);
    // The variable a name denotes where the reader stands: the innermost
    // declaration, null when none.
    const Declared* lookUp(const std::string& name) const;
    // The address of a variable: an automatic's in the frame being built.
    std::uint64_t addressOf(const Declared& declared, const std::string& name, int line) const;
    // Lays out the frames the frame lines named and puts them on the host's
    // call stack, innermost first.
    void buildFrames();
    // A name as the program's scopes compare it (Fortran's regardless of
    // case).
    std::string nameKey(const std::string& name) const;
    // A scope as errors name it: "main", "main at inner", "f (a block)".
    std::string scopeName(const Scope& scope) const;
    // The end of a statement of a procedure's body: ";" in C, the line's end
    // (";" optional) in Fortran.
    void endOfStatement(int line);

    // Images (CDeclarationImages.cpp).
    std::vector<std::uint8_t> image(const Type& type, const Init* init, int line);
    void listImage(const Type& type, const std::vector<std::unique_ptr<Init>>& items, size_t& next, std::uint8_t* bytes,
                   int line);
    std::vector<std::uint8_t> scalarImage(const Type& type, const Init& init, int line);
    std::vector<std::uint8_t> pointerImage(const Type& type, const Init& init, int line);
    void bitFieldImage(const Type& field, unsigned width, std::uint64_t position, const Init& init,
                       std::uint8_t* bytes);

    // Text in the program's code page; a character the page lacks is an
    // error of the line.
    std::vector<std::uint8_t> ebcdic(const std::string& text, int line) const;
    bool accept(const std::string& text);
    void expect(const std::string& text);
    std::string identifier(const char* what);
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void fail(int line, const std::string& what) const;
    bool isCpp() const;
    bool isFortran() const;

    DebuggeeLayout& layout_;
    ProgramFile& program_;
    LCC_Eval_Context_Info& context_;
    TokenCursor<Token> cursor_;
    std::map<std::string, TypeP> tags_;
    std::map<std::string, TypeP> typedefs_;
    std::map<std::string, std::int64_t> enumerators_;
    std::map<std::string, std::shared_ptr<Declared>> declared_;
    unsigned initialiserDepth_ = 0;
    // Static members initialised in their class, defined once it is complete.
    struct PendingStatic {
        std::string storage;
        TypeP type;
        std::shared_ptr<Init> init;
        int line = 0;
    };
    std::vector<PendingStatic> pendingStatics_;
    // float, double and long double are hexadecimal floating point.
    bool hexFloating_ = false;
    bool plainRecords_ = false;
    struct UpcState;
    std::shared_ptr<UpcState> upc_;
    // Functions and their blocks, innermost last while they are read; the
    // frame lines in their order (innermost first).
    LCC_Eval_Context_Info* mainContext_ = nullptr;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<std::unique_ptr<Procedure>> procedures_;
    std::vector<std::unique_ptr<Frame>> frames_;
    Scope* scope_ = nullptr;          // the scope being read (null: the file)
    const Frame* building_ = nullptr; // the frame whose automatics' images are made
    bool staticLocal_ = false;        // the declaration being read is static (SAVE)
    bool trialImage_ = false;         // images made to check values: automatics' addresses are 0
};

#endif
