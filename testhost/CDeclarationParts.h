#ifndef NORVEXA_TESTHOST_CDECLARATIONPARTS_H
#define NORVEXA_TESTHOST_CDECLARATIONPARTS_H

// The pieces CDeclarationReader works with, shared by its source files.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testhost/CDeclarationReader.h"
#include "testhost/ProgramFile.h"

// The reader's view of a type: its host index and how its values are
// stored.
struct CDeclarationReader::Type {
    enum Kind {
        Integer,
        Character,
        Boolean,
        Floating,
        Struct,
        Pointer,
        Array,
        Void // only as what a pointer points to
    } kind = Integer;
    TYPE_INDEX index{};
    std::uint64_t size = 0;
    unsigned align = 1;
    bool isSigned = true;
    std::shared_ptr<Type> target{}; // pointer target, array element
    std::uint64_t count = 0;        // array elements (all of them for a Fortran array)
    // A member, a base class (nameless), or a bit field (width not 0; its
    // position in bits from the start of the aggregate, most significant
    // bit first).
    struct Member {
        std::string name;
        std::shared_ptr<Type> type;
        std::uint64_t offset;
        unsigned width = 0;
        std::uint64_t position = 0;
        bool isBase = false;
    };
    std::vector<Member> members{}; // struct, union, class: bases first
    // A C++ static data member: no part of the object; its storage is the
    // variable Tag::name, which a definition (int S::cnt = 12;) or an
    // initialiser in the class gives.
    struct StaticMember {
        std::string name;
        std::shared_ptr<Type> type;
        int line = 0;
        bool defined = false;
        // The number of members and bases declared before it.
        std::size_t position = 0;
    };
    std::vector<StaticMember> staticMembers{};
    std::string tag{};
    std::string keyword{}; // "struct", "union" or "class"
    bool complete = true;  // an aggregate whose members are known
    // Pointers made to an aggregate while its members are read (struct
    // node { struct node *next; }): their host records take its index
    // once it has one.
    std::vector<TYPE_INDEX> pointersWhileIncomplete{};
    bool empty = false; // a C++ class without data: 1 byte, none as a base
    // The subobjects of an empty class in an object of this type (the type
    // itself when it is an empty class; its bases and members, an array's
    // elements): count objects of the class, the first at offset, each
    // stride bytes after the one before. Two subobjects of one type never
    // share an address, so a base or member is moved past any place where
    // one of these would meet another of its type.
    struct EmptyPart {
        std::uint64_t offset;
        std::uint64_t stride;
        std::uint64_t count;
        const Type* type;
    };
    std::vector<EmptyPart> emptyParts{};
    // The least size the layout so far asks for (a base's whole size), and
    // where the empty bases placed past the data end: as a base, a class
    // of data keeps its next members after those too (its data size).
    std::uint64_t sizeFloor = 0;
    std::uint64_t emptyBasesEnd = 0;
    // A C++ class that is no POD (a base, or data not public): as a base
    // its tail padding holds the derived class's next members, which start
    // at its data size.
    bool pod = true;
    std::uint64_t dataSize = 0;
    std::uint64_t bits = 0; // an aggregate's bits laid out so far
    // A Fortran array: lower bound and extent of each dimension, the first
    // varying fastest in storage.
    std::vector<std::pair<std::int64_t, std::uint64_t>> fortranBounds{};
    bool blankPadded = false; // Fortran text: the rest of a short value is blanks
};

struct CDeclarationReader::Token {
    enum Kind {
        End,
        Word,
        Number,
        Char,
        String,
        Punct
    } kind = End;
    std::string text{}; // characters and strings: the contents, escapes undone
    int line = 0;
    bool rawByte = false; // a character given by a numeric escape
};

// An initial value as written.
struct CDeclarationReader::Init {
    enum Kind {
        Number,
        Char,
        Bool,
        Null,
        String,
        AddressOf,
        List
    } kind = Number;
    std::string text{}; // number text (with sign), character, string, name
    bool rawByte = false;
    bool indexed = false; // &name[index]
    long long index = 0;
    std::vector<std::unique_ptr<Init>> items{};
    int line = 0;
};

// A variable declared: where it lies, or, for an automatic, its offset in
// its procedure's frame.
struct CDeclarationReader::Declared {
    Declared(TypeP t, std::uint64_t a) : type(std::move(t)), address(a) {}
    TypeP type;
    std::uint64_t address;
    const Procedure* procedure = nullptr; // an automatic's procedure (null: static storage)
    std::int64_t frameOffset = 0;
};

// A function, a member function, a Fortran procedure or a block: its
// context, the variables declared directly in it, and the procedure whose
// frame holds its automatics.
struct CDeclarationReader::Scope {
    Scope* parent = nullptr;
    LCC_Eval_Context_Info* context = nullptr;
    Procedure* procedure = nullptr;
    std::string label{}; // a block's label ("": none, or a procedure's own scope)
    bool isBlock = false;
    int line = 0;
    std::map<std::string, std::shared_ptr<Declared>> names{};
};

struct CDeclarationReader::Procedure {
    std::string name{};        // as frame lines name it (D::f for a member function)
    std::string kind{};        // "function", or Fortran's "program", "subroutine"
    Scope* scope = nullptr;    // its own scope
    Procedure* host = nullptr; // the procedure it is contained in
    std::uint64_t frameSize = 0;
    // An automatic: its offset below the frame's base, its initial value.
    struct Automatic {
        std::string name;
        TypeP type;
        std::shared_ptr<Init> init;
        std::int64_t offset;
        Scope* scope;
        int line;
    };
    std::vector<Automatic> automatics{};
    // Fortran: the dummy arguments (and the function's result) not yet
    // declared; whether "contains" was read.
    std::vector<std::string> undeclared{};
    bool containsRead = false;
};

// A frame line: the procedure, the scope it stopped in, the values it
// gives its automatics, and where the frame lies.
struct CDeclarationReader::Frame {
    Procedure* procedure = nullptr;
    Scope* stop = nullptr;
    int line = 0;
    std::vector<std::pair<const Declared*, std::shared_ptr<Init>>> values{};
    std::uint64_t base = 0;
};

namespace cdeclaration {

constexpr std::uint64_t programSizeLimit = ProgramFile::sizeLimit;

inline std::string tooLarge(const std::string& what)
{
    return what + " would make the program larger than " + std::to_string(programSizeLimit >> 20) + " MiB";
}

} // namespace cdeclaration

#endif
