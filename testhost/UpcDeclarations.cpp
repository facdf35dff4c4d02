// The UPC declarations of a program file: how many threads run the program,
// which of them the debugger stopped, shared scalars and arrays laid out
// block-cyclically over the threads, and private pointers to shared data.
//
//     threads 2;                    mythread 1;
//     shared int total = 5;         shared [4] int a[16] = {0, 1, 2};
//     shared int b[8];              shared [] int c[4] = {7, 8, 9, 10};
//     shared [4] int *pa = &a[5];   shared int *pb = b;
//     int *local = &a[4];
//
// "threads" and "mythread" come before the first shared declaration (1 and
// 0 when left out) and declare THREADS and MYTHREAD, int variables the
// expressions can name. Element i of shared [B] T x[N] lives on thread
// (i / B) % THREADS at phase i % B; [] puts every element on thread 0, a
// shared scalar lives on thread 0. The program's memory is the stopped
// thread's: a shared variable's symbol addresses that thread's part of it
// (its blocks in order, ceil(blocks / THREADS) of them on every thread),
// which holds the initial values of the elements that thread owns. A
// private pointer (int *local = &a[4]) takes the address of an element of
// the stopped thread only, as a cast of a pointer to shared data to a
// private pointer does. A pointer to shared data is a 16-byte image: the
// element's address in its thread's part (the same address on every
// thread), then the thread and the phase, 4 bytes each, big-endian.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "testhost/CDeclarationParts.h"
#include "testhost/CDeclarationReader.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/DecimalImages.h"
#include "testhost/TestHost.h"

using namespace cdeclaration;

namespace {

constexpr unsigned threadLimit = 1024;
constexpr unsigned sharedPointerBytes = 16;

} // namespace

// What the reader knows of the program's threads and shared variables.
struct CDeclarationReader::UpcState {
    unsigned threads = 1;
    unsigned mythread = 0;
    bool threadsGiven = false;
    bool mythreadGiven = false;
    bool fixed = false; // a shared declaration was read: the counts hold
    struct Shared {
        TypeP element;         // the innermost element type
        std::uint64_t count;   // elements (1 for a scalar)
        std::uint64_t factor;  // elements per block; 0: all on thread 0
        bool array;            // declared with dimensions
        std::uint64_t address; // the stopped thread's part
    };
    std::map<std::string, Shared> shared;

    // The block factor as the layout uses it: [] is one block of all.
    static std::uint64_t blockOf(const Shared& s) { return s.factor == 0 ? s.count : s.factor; }
    // Data of indefinite block size ([]) lies on thread 0 whole, one past its
    // end included.
    unsigned owner(const Shared& s, std::uint64_t i) const
    {
        return s.factor == 0 ? 0 : static_cast<unsigned>((i / blockOf(s)) % threads);
    }
    // The element's place, in elements, within its owner's part.
    std::uint64_t localIndex(const Shared& s, std::uint64_t i) const
    {
        if (s.factor == 0)
            return i;
        const std::uint64_t b = blockOf(s);
        return (i / b / threads) * b + i % b;
    }
    // The elements each thread's part holds.
    std::uint64_t partElements(const Shared& s) const
    {
        const std::uint64_t b = blockOf(s);
        const std::uint64_t blocks = (s.count + b - 1) / b;
        return (blocks + threads - 1) / threads * b;
    }
};

bool CDeclarationReader::isUpc() const
{
    return program_.language() == "upc";
}

void CDeclarationReader::upcThreadVariable(const std::string& name, unsigned value, int line)
{
    auto t = std::make_shared<Type>();
    t->index = TYPE_INDEX{0, 130};
    t->size = t->align = 4;
    Init init;
    init.kind = Init::Number;
    init.text = std::to_string(value);
    init.line = line;
    define(name, t, &init, line);
}

// The thread counts are settled by the first shared declaration.
void CDeclarationReader::upcFixThreads(int line)
{
    UpcState& u = *upc_;
    if (u.fixed)
        return;
    if (u.mythread >= u.threads)
        fail(line, "mythread " + std::to_string(u.mythread) + " is not below threads " + std::to_string(u.threads));
    if (!u.threadsGiven)
        upcThreadVariable("THREADS", u.threads, line);
    if (!u.mythreadGiven)
        upcThreadVariable("MYTHREAD", u.mythread, line);
    u.fixed = true;
}

bool CDeclarationReader::upcDeclaration()
{
    if (upc_ == nullptr)
        upc_ = std::make_shared<UpcState>();
    UpcState& u = *upc_;
    const Token& first = cursor_.peek();
    const int line = first.line;
    if (first.kind == Token::Word && (first.text == "threads" || first.text == "mythread")) {
        const bool isThreads = first.text == "threads";
        cursor_.next();
        if (u.fixed)
            fail(line, std::string(isThreads ? "threads" : "mythread") + " comes before the first shared declaration");
        if ((isThreads && u.threadsGiven) || (!isThreads && u.mythreadGiven))
            fail(line, std::string(isThreads ? "threads" : "mythread") + " given twice");
        if (cursor_.peek().kind != Token::Number)
            fail(line, std::string(isThreads ? "threads" : "mythread") + " needs a number");
        const long long n = std::strtoll(cursor_.next().text.c_str(), nullptr, 10);
        if (isThreads ? (n < 1 || n > threadLimit) : (n < 0 || n >= threadLimit))
            fail(line, isThreads ? "threads is 1 to " + std::to_string(threadLimit)
                                 : "mythread is 0 to " + std::to_string(threadLimit - 1));
        expect(";");
        (isThreads ? u.threads : u.mythread) = static_cast<unsigned>(n);
        (isThreads ? u.threadsGiven : u.mythreadGiven) = true;
        if (u.threadsGiven && u.mythreadGiven && u.mythread >= u.threads)
            fail(line, "mythread " + std::to_string(u.mythread) + " is not below threads " + std::to_string(u.threads));
        upcThreadVariable(isThreads ? "THREADS" : "MYTHREAD", static_cast<unsigned>(n), line);
        return true;
    }
    if (!accept("shared"))
        return false;

    // The layout qualifier: [B], [] (all on thread 0), none (B = 1).
    std::uint64_t factor = 1;
    if (accept("[")) {
        if (cursor_.peek().kind == Token::Number) {
            const long long n = std::strtoll(cursor_.next().text.c_str(), nullptr, 0);
            if (n <= 0 || static_cast<std::uint64_t>(n) > programSizeLimit)
                fail(line, "bad block factor");
            factor = static_cast<std::uint64_t>(n);
        } else if (cursor_.peek().kind == Token::Punct && cursor_.peek().text == "]") {
            factor = 0;
        } else {
            fail(line, "a block factor is a number or empty");
        }
        expect("]");
    }
    const TypeP element = typeSpecifier();
    if (element->kind == Type::Pointer || element->kind == Type::Array)
        fail(line, "shared data of pointers or typedef'd arrays is not supported by program files");
    upcFixThreads(line);
    HostRecordStore& records = layout_.host().records();
    for (;;) {
        const int at = cursor_.peek().line;
        if (accept("*")) {
            upcSharedPointer(element, factor, at);
        } else {
            const std::string name = identifier("a variable name");
            const std::vector<std::uint64_t> counts = dimensions(false, at);
            std::unique_ptr<Init> init;
            if (accept("="))
                init = initialiser();
            const TypeP whole = counts.empty() ? element : arrayOfDimensions(element, counts, at);
            UpcState::Shared s{element, whole->size / element->size, factor, !counts.empty(), 0};
            if (!s.array)
                s.factor = factor == 0 ? 0 : 1;
            // The whole variable's image in element order, then the part
            // the stopped thread owns.
            const std::vector<std::uint8_t> global = image(*whole, init.get(), at);
            const std::uint64_t part = u.partElements(s);
            if (element->size != 0 && part > (programSizeLimit - layout_.used()) / element->size)
                fail(at, tooLarge(name));
            std::vector<std::uint8_t> local(part * element->size, 0);
            for (std::uint64_t i = 0; i < s.count; ++i)
                if (u.owner(s, i) == u.mythread)
                    std::copy_n(global.begin() + static_cast<std::ptrdiff_t>(i * element->size), element->size,
                                local.begin() + static_cast<std::ptrdiff_t>(u.localIndex(s, i) * element->size));
            if (declared_.count(name) || typedefs_.count(name) || enumerators_.count(name))
                fail(at, name + " declared twice");
            // The host describes the variable as its type under a shared
            // qualifier with the block factor.
            TYPE_INDEX sharedIndex;
            TNupcshared& q = records.newType(TE_UPC_SHARED, &sharedIndex).upcshared;
            q.qualifiedType = whole->index;
            q.factor.blockFactor = s.factor;
            const std::uint64_t offset = layout_.place(local, element->align);
            _SYMBOL_ENTRY& entry = records.staticVariable(name, sharedIndex, layout_.sectionNumber(), offset);
            layout_.host().declare(context_, entry);
            s.address = layout_.address(offset);
            declared_[name] = std::make_shared<Declared>(Declared{whole, s.address});
            u.shared[name] = s;
            ProgramFile::Variable v;
            v.name = name;
            v.address = s.address;
            v.size = local.size();
            v.type = sharedIndex;
            v.symbol = &entry;
            program_.addVariable(v);
        }
        if (accept(";"))
            return true;
        expect(",");
    }
}

// A private pointer to shared data of the element type and block factor:
// its record is a pointer to shared data over the shared qualifier.
void CDeclarationReader::upcSharedPointer(const TypeP& element, std::uint64_t factor, int line)
{
    if (accept("*"))
        fail(line, "a pointer to a pointer to shared data is not supported by program files");
    const std::string name = identifier("a variable name");
    if (cursor_.peek().kind == Token::Punct && cursor_.peek().text == "[")
        fail(line, "an array of pointers to shared data is not supported by program files");
    std::unique_ptr<Init> init;
    if (accept("="))
        init = initialiser();
    if (declared_.count(name) || typedefs_.count(name) || enumerators_.count(name))
        fail(line, name + " declared twice");
    HostRecordStore& records = layout_.host().records();
    TYPE_INDEX sharedIndex;
    TNupcshared& q = records.newType(TE_UPC_SHARED, &sharedIndex).upcshared;
    q.qualifiedType = element->index;
    q.factor.blockFactor = factor;
    TYPE_INDEX pointerIndex;
    TNpointer& p = records.newType(TE_POINTER, &pointerIndex).pointer;
    p.flags = TNpointer_ToShared;
    p.target = sharedIndex;
    p.name = records.text("");

    std::vector<std::uint8_t> bytes(sharedPointerBytes, 0);
    if (init != nullptr && !(init->kind == Init::Null || (init->kind == Init::Number && init->text == "0"))) {
        if (init->kind != Init::AddressOf)
            fail(line, "a pointer to shared data is initialised by &variable, &array[index], an array or 0");
        const UpcState& u = *upc_;
        auto found = u.shared.find(init->text);
        if (found == u.shared.end())
            fail(line, init->text + " is no shared variable");
        const UpcState::Shared& s = found->second;
        const std::uint64_t i = init->indexed ? static_cast<std::uint64_t>(init->index) : 0;
        if ((init->indexed && !s.array) || init->index < 0 || (init->indexed && i > s.count))
            fail(line, init->indexed && !s.array
                           ? init->text + " is not an array"
                           : "index " + std::to_string(init->index) + " is outside " + init->text);
        if (element->index.module != s.element->index.module || element->index.index != s.element->index.index)
            fail(line, "the pointer's type does not match that of " + init->text);
        // One past the last element points at the phase after it.
        const std::uint64_t b = UpcState::blockOf(s);
        const std::uint64_t address = s.address + u.localIndex(s, i) * s.element->size;
        const std::vector<std::uint8_t> a = decimalimage::binary(static_cast<std::int64_t>(address), 8);
        const std::vector<std::uint8_t> t = decimalimage::binary(u.owner(s, i), 4);
        // Data of indefinite block size ([]) is one block without phases:
        // a pointer into it has phase 0.
        const std::uint64_t phase = s.factor == 0 ? 0 : i % b;
        const std::vector<std::uint8_t> ph = decimalimage::binary(static_cast<std::int64_t>(phase), 4);
        std::copy(a.begin(), a.end(), bytes.begin());
        std::copy(t.begin(), t.end(), bytes.begin() + 8);
        std::copy(ph.begin(), ph.end(), bytes.begin() + 12);
    }
    const std::uint64_t offset = layout_.place(bytes, 8);
    _SYMBOL_ENTRY& entry = records.staticVariable(name, pointerIndex, layout_.sectionNumber(), offset);
    layout_.host().declare(context_, entry);
    auto type = std::make_shared<Type>();
    type->kind = Type::Pointer;
    type->index = pointerIndex;
    type->size = sharedPointerBytes;
    type->align = 8;
    type->isSigned = false;
    type->target = element;
    declared_[name] = std::make_shared<Declared>(Declared{type, layout_.address(offset)});
    ProgramFile::Variable v;
    v.name = name;
    v.address = layout_.address(offset);
    v.size = sharedPointerBytes;
    v.type = pointerIndex;
    v.symbol = &entry;
    program_.addVariable(v);
}

const CDeclarationReader::Type* CDeclarationReader::upcLocalAddress(const Init& init, std::uint64_t& address) const
{
    if (upc_ == nullptr)
        return nullptr;
    const UpcState& u = *upc_;
    auto found = u.shared.find(init.text);
    if (found == u.shared.end())
        return nullptr;
    const UpcState::Shared& s = found->second;
    const int line = init.line;
    if (init.indexed && init.index < 0)
        fail(line, "index " + std::to_string(init.index) + " is outside " + init.text);
    const std::uint64_t i = init.indexed ? static_cast<std::uint64_t>(init.index) : 0;
    if (init.indexed && s.array && i >= s.count)
        fail(line, "index " + std::to_string(init.index) + " is outside " + init.text);
    const unsigned owner = u.owner(s, i);
    if (owner != u.mythread)
        fail(line, init.text + (init.indexed ? "[" + std::to_string(i) + "]" : "") + " lives on thread " +
                       std::to_string(owner) + ": a private pointer reaches the data of thread " +
                       std::to_string(u.mythread) + " only");
    address = s.address + u.localIndex(s, i) * s.element->size;
    return s.element.get();
}
