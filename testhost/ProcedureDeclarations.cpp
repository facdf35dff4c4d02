// Functions, blocks and the stopped call stack of program files: C and C++
// function definitions (C++ member functions with this bound to an object,
// C nested functions), Fortran programs, subroutines and functions with
// their internal procedures and BLOCK constructs, and the frame lines that
// say where the program stopped, innermost frame first.

#include <algorithm>
#include <cctype>

#include "testhost/CDeclarationParts.h"
#include "testhost/CDeclarationReader.h"
#include "testhost/DebuggeeLayout.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

using namespace cdeclaration;

namespace {

// Where the outermost frame's base lies; inner frames lie below it.
constexpr std::uint64_t stackTop = 0x7FF00000;
// The bytes between two frames (a return address, a back chain).
constexpr std::uint64_t frameGap = 16;

std::uint64_t roundUp(std::uint64_t n, std::uint64_t unit)
{
    // Rounds n up to a multiple of unit, so roundUp(20, 16) is 32 and roundUp(32, 16) stays 32; a
    // unit of 0 leaves n unchanged.
    return unit == 0 ? n : (n + unit - 1) / unit * unit;
}

std::string lowered(std::string s)
{
    // Each char goes through unsigned char before tolower, because tolower accepts only unsigned
    // char values and EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Copies an initialiser tree deeply, its items recursively, so that defineLocal can keep an
// automatic's value for buildFrames, which images it again for every frame.
std::unique_ptr<CDeclarationReader::Init> copied(const CDeclarationReader::Init& init)
{
    auto copy = std::make_unique<CDeclarationReader::Init>();
    copy->kind = init.kind;
    copy->text = init.text;
    copy->rawByte = init.rawByte;
    copy->indexed = init.indexed;
    copy->index = init.index;
    copy->line = init.line;
    for (const auto& item : init.items)
        copy->items.push_back(copied(*item));
    return copy;
}

} // namespace

const LCC_Eval_Context_Info* CDeclarationReader::stoppedContext() const
{
    // The front frame is the innermost, so this is the context the program stopped in; with no
    // frames there is none.
    return frames_.empty() ? nullptr : frames_.front()->stop->context;
}

std::string CDeclarationReader::nameKey(const std::string& name) const
{
    // Fortran names compare without case, so every lookup and duplicate check that goes through
    // this key treats Count and COUNT as one name. C and C++ names compare exactly.
    return isFortran() ? lowered(name) : name;
}

std::string CDeclarationReader::scopeName(const Scope& scope) const
{
    // A block inside f labelled inner reads as "f at inner", and an unlabelled one as "f (a
    // block)". These strings appear in errors and in each variable's scope.
    std::string name = scope.procedure != nullptr ? scope.procedure->name : "";
    if (scope.isBlock)
        name += scope.label.empty() ? " (a block)" : " at " + scope.label;
    return name;
}

// Returns true when the statement was read here. Returning false leaves the cursor at a
// declaration for the caller, at file level or inside a function, with staticLocal_ telling
// whether it is static.
bool CDeclarationReader::procedureStatement()
{
    // Cleared first so that a static from the previous declaration does not carry over to this
    // one.
    staticLocal_ = false;
    const Token& t = cursor_.peek();
    // frame followed by a word starts a frame line, unless frame names a typedef or, in C++, a
    // class; in that case the line declares a variable of that type.
    if (t.kind == Token::Word && nameKey(t.text) == "frame" && cursor_.peek(1).kind == Token::Word &&
        typedefs_.count("frame") == 0 && !(isCpp() && tags_.count("frame") != 0)) {
        frameLine();
        return true;
    }
    if (isFortran())
        return fortranProcedureStatement();
    if (t.kind == Token::Punct && t.text == "}") {
        closeScope(cursor_.next().line);
        return true;
    }
    // Outside every function nothing more is taken here, and the caller reads the file-level line.
    if (scope_ == nullptr)
        return false;
    if (t.kind == Token::Punct && t.text == "{") {
        openBlock("", cursor_.next().line);
        return true;
    }
    // A word, a colon and a brace open a labelled block such as inner: {, with the label taken
    // before the three tokens are consumed.
    if (t.kind == Token::Word && cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == ":" &&
        cursor_.peek(2).kind == Token::Punct && cursor_.peek(2).text == "{") {
        const int line = t.line;
        const std::string label = cursor_.next().text;
        cursor_.next();
        cursor_.next();
        openBlock(label, line);
        return true;
    }
    if (t.kind == Token::Word && (t.text == "typedef" || t.text == "floating"))
        fail(t.line, "a " + t.text + " line inside a function is not read: write it outside");
    // A body holds declarations, blocks and (in C) functions: no statements.
    static const char* const typeStarts[] = {"signed", "unsigned", "char",  "short",    "int",   "long",
                                             "bool",   "_Bool",    "float", "double",   "void",  "struct",
                                             "union",  "enum",     "const", "volatile", "static"};
    // A declaration in a body starts with a typedef name, a C++ class tag, class, or one of the
    // words above. Anything else is taken for a statement and refused.
    bool typeStart = t.kind == Token::Word && (typedefs_.count(t.text) != 0 || (isCpp() && tags_.count(t.text) != 0) ||
                                               (isCpp() && t.text == "class"));
    for (const char* word : typeStarts)
        typeStart = typeStart || (t.kind == Token::Word && t.text == word);
    if (!typeStart)
        fail(t.line, "only declarations, blocks and nested functions are read in " + scopeName(*scope_) +
                         ", not a statement: \"" + t.text + "\"");
    // Scans only the leading qualifiers: const static int x is marked static, but the scan stops
    // at the first other word, so int static x is not marked here.
    for (std::size_t ahead = 0; cursor_.peek(ahead).kind == Token::Word; ++ahead) {
        const std::string& word = cursor_.peek(ahead).text;
        if (word == "static")
            staticLocal_ = true;
        else if (word != "const" && word != "volatile")
            break;
    }
    return false;
}

bool CDeclarationReader::startsFunctionDefinition() const
{
    // Looks ahead without consuming: pointer stars, a name, in C++ optionally ::name, then an
    // opening parenthesis. *f( and, in C++, A::g( qualify; x; and x[ do not.
    std::size_t ahead = 0;
    while (cursor_.peek(ahead).kind == Token::Punct && cursor_.peek(ahead).text == "*")
        ++ahead;
    if (cursor_.peek(ahead).kind != Token::Word)
        return false;
    ++ahead;
    if (isCpp() && cursor_.peek(ahead).kind == Token::Punct && cursor_.peek(ahead).text == ":" &&
        cursor_.peek(ahead + 1).kind == Token::Punct && cursor_.peek(ahead + 1).text == ":" &&
        cursor_.peek(ahead + 2).kind == Token::Word)
        ahead += 3;
    return cursor_.peek(ahead).kind == Token::Punct && cursor_.peek(ahead).text == "(";
}

// type name(parameters) { declarations and blocks }; in C++ also
// type Class::name(parameters) { ... }, a member function whose first
// parameter is this, a pointer to its class.
void CDeclarationReader::functionDefinition(const TypeP& result, int line)
{
    if (isUpc())
        fail(line, "functions are read in C, C++ and Fortran programs");
    TypeP type = result;
    // Stars before the name make the result a pointer, one level per star.
    while (accept("*"))
        type = pointerTo(type);
    std::string name = identifier("a function name");
    TypeP klass;
    // Class::name needs a complete struct-kind tag read earlier. The procedure is then named A::g,
    // which is the name frame lines use to reach it.
    if (accept(":")) {
        expect(":");
        auto tag = tags_.find(name);
        if (tag == tags_.end() || tag->second->kind != Type::Struct || !tag->second->complete)
            fail(line, name + " is no class defined before: " + name + "::" + cursor_.peek().text +
                           " defines no member function");
        klass = tag->second;
        name += "::" + identifier("a member function's name");
    }
    // Nested functions are taken only in C, and a member function is never nested; a file-level
    // member function is fine.
    if (scope_ != nullptr && (isCpp() || klass))
        fail(line, "a function inside a function is read in C programs only (" + name + ")");
    if (type->kind == Type::Struct && !type->complete)
        fail(line, name + " returns an incomplete type");
    // The parameters, read before the function is opened: their types are
    // the file's.
    struct Parameter {
        std::string name;
        TypeP type;
        int line;
    };
    std::vector<Parameter> parameters;
    expect("(");
    // (void) is read as an empty list by dropping void before the closing parenthesis.
    if (cursor_.peek().kind == Token::Word && cursor_.peek().text == "void" && cursor_.peek(1).kind == Token::Punct &&
        cursor_.peek(1).text == ")")
        cursor_.next();
    if (!accept(")")) {
        do {
            const int parameterLine = cursor_.peek().line;
            TypeP p = typeSpecifier();
            while (accept("*"))
                p = pointerTo(p);
            const std::string parameter = identifier("a parameter's name");
            // An array parameter is a pointer to its element.
            if (accept("[")) {
                // Every token up to the ] must be a number; the sizes are consumed and dropped, so
                // int a[10] becomes a pointer to int.
                while (!accept("]")) {
                    if (cursor_.peek().kind != Token::Number)
                        fail(parameterLine, "a parameter's array size expected");
                    cursor_.next();
                }
                p = pointerTo(p);
            }
            parameters.push_back({parameter, p, parameterLine});
        } while (accept(","));
        expect(")");
    }
    // A prototype is refused: each function read here must have its body.
    if (cursor_.peek().kind == Token::Punct && cursor_.peek().text == ";")
        fail(line, "the function " + name + " is declared without its body: write its definition");
    expect("{");
    // The procedure opens only after the brace, with the parameters already read. Their types were
    // therefore resolved at file level, and the parameters themselves are declared inside the new
    // scope.
    Procedure& procedure = openProcedure(name, klass ? CS2_MEMBER_FUNCTION : CS2_FUNCTION, line, type->index);
    // openProcedure gives a member function no function record, so its record naming the class is
    // set here instead.
    if (klass) {
        // The member function's record names its class.
        procedure.scope->context->blockSymbol =
            &layout_.host().records().memberFunction(name, klass->index, type->index);
        // this is declared before the parameters, so it takes the first frame slot, nearest the
        // frame base.
        defineLocal("this", pointerTo(klass), nullptr, line, false);
    }
    for (const Parameter& p : parameters)
        defineLocal(p.name, p.type, nullptr, p.line, false);
}

CDeclarationReader::Procedure& CDeclarationReader::openProcedure(const std::string& name, CONTEXT_SCOPE2 kind, int line,
                                                                 TYPE_INDEX resultType)
{
    // Every procedure read so far is compared, nested and internal ones included, so no two
    // procedures of a file share a name key; frame lines rely on that to find one procedure by
    // name.
    for (const auto& p : procedures_)
        if (nameKey(p->name) == nameKey(name))
            fail(line, name + " defined twice (line " + std::to_string(p->scope->line) + ")");
    TestHost& host = layout_.host();
    // A nested or internal procedure's context hangs under the enclosing scope's context, and a
    // file-level one under the file's context.
    LCC_Eval_Context_Info* container = scope_ != nullptr ? scope_->context : &context_;
    LCC_Eval_Context_Info* context = nullptr;
    // A file-level main reuses the prepared main context instead of adding one; buildFrames
    // compares against that context to find main.
    if (scope_ == nullptr && mainContext_ != nullptr && nameKey(name) == "main")
        context = mainContext_;
    else
        context = &host.addContext(name, kind, container);
    // Each new context takes the file context's location type, code page and case rule.
    context->locationType = context_.locationType;
    context->codePage = context_.codePage;
    context->caseInsensitive = context_.caseInsensitive;
    // The function record gets a function type built from the result type, with an empty parameter
    // list.
    if (kind != CS2_MEMBER_FUNCTION)
        context->blockSymbol =
            &host.records().function(name, host.records().functionType(resultType, {}), layout_.sectionNumber(), 0);

    auto procedure = std::make_unique<Procedure>();
    procedure->name = name;
    procedure->kind = "function";
    // host links a nested or internal procedure to the one enclosing it, and buildFrames demands a
    // frame of that host further out.
    procedure->host = scope_ != nullptr ? scope_->procedure : nullptr;
    auto scope = std::make_unique<Scope>();
    scope->parent = scope_;
    scope->context = context;
    scope->procedure = procedure.get();
    scope->line = line;
    procedure->scope = scope.get();
    // The new scope becomes current. scopes_ and procedures_ own both objects through unique
    // pointers, so the raw pointers held in scope_, parents and frames stay valid as the vectors
    // grow.
    scope_ = scope.get();
    scopes_.push_back(std::move(scope));
    procedures_.push_back(std::move(procedure));
    return *procedures_.back();
}

void CDeclarationReader::openBlock(const std::string& label, int line)
{
    if (scope_ == nullptr)
        fail(line, "a block outside a function");
    // Labels must differ among all blocks of the procedure, closed ones too, because a frame
    // line's at LABEL searches every scope of the procedure.
    if (!label.empty())
        for (const auto& s : scopes_)
            if (s->procedure == scope_->procedure && s->isBlock && nameKey(s->label) == nameKey(label))
                fail(line, "the block " + label + " of " + scope_->procedure->name + " labelled twice (line " +
                               std::to_string(s->line) + ")");
    TestHost& host = layout_.host();
    // An unlabelled block's context is named block, and its parent is the current scope's context,
    // so nested blocks form a chain.
    LCC_Eval_Context_Info& context = host.addContext(label.empty() ? "block" : label, CS2_BLOCK, scope_->context);
    context.locationType = context_.locationType;
    context.codePage = context_.codePage;
    context.caseInsensitive = context_.caseInsensitive;
    context.blockSymbol = &host.records().newSymbol(SE_BLOCK, "");
    auto scope = std::make_unique<Scope>();
    scope->parent = scope_;
    scope->context = &context;
    scope->procedure = scope_->procedure;
    scope->label = label;
    scope->isBlock = true;
    scope->line = line;
    scope_ = scope.get();
    scopes_.push_back(std::move(scope));
}

void CDeclarationReader::closeScope(int line)
{
    // A procedure closes only after every dummy argument, and an untyped function's result, has
    // been declared. The first missing name is reported, and it is called the result when it
    // equals the procedure's name.
    if (scope_ == nullptr)
        fail(line, isFortran() ? "end without a procedure or block" : "\"}\" without a function or block");
    if (!scope_->isBlock) {
        const Procedure& p = *scope_->procedure;
        if (!p.undeclared.empty())
            fail(p.scope->line,
                 (nameKey(p.undeclared.front()) == nameKey(p.name) ? "the result " : "the dummy argument ") +
                     p.undeclared.front() + " of " + p.name + " is not declared (names are not typed implicitly)");
    }
    // Only the current pointer moves to the parent; the closed scope stays in scopes_ for frame
    // lines and buildFrames.
    scope_ = scope_->parent;
}

void CDeclarationReader::endOfStatement(int line)
{
    // C and C++ need the semicolon. In Fortran it is optional, but nothing more may follow on the
    // line, so integer x y fails at y.
    if (!isFortran()) {
        expect(";");
        return;
    }
    accept(";");
    if (cursor_.peek().kind != Token::End && cursor_.peek().line == line)
        fail(line, "the end of the line expected before \"" + cursor_.peek().text + "\"");
}

// Returns true after reading a structural statement (implicit none, contains, end, block or a
// procedure header), and false for a declaration, which is left for the caller.
bool CDeclarationReader::fortranProcedureStatement()
{
    const Token& t = cursor_.peek();
    if (t.kind != Token::Word)
        return false;
    const int line = t.line;
    const std::string word = lowered(t.text);
    // A token belongs to the statement only if it is on the same line and is not the end of input.
    // wordAt gives it lowered, or an empty string when it is not a word there.
    auto onLine = [&](std::size_t ahead) {
        const Token& n = cursor_.peek(ahead);
        return n.kind != Token::End && n.line == line;
    };
    auto wordAt = [&](std::size_t ahead) {
        return onLine(ahead) && cursor_.peek(ahead).kind == Token::Word ? lowered(cursor_.peek(ahead).text) : "";
    };
    // implicit none is consumed and nothing is recorded, since closeScope already requires every
    // dummy and untyped result to be declared.
    if (word == "implicit" && wordAt(1) == "none") {
        cursor_.next();
        cursor_.next();
        endOfStatement(line);
        return true;
    }
    // contains must stand alone, appear once per procedure, sit in the procedure's own scope
    // rather than a block, and never appear in an internal procedure.
    if (word == "contains" && !onLine(1)) {
        cursor_.next();
        if (scope_ == nullptr || scope_->isBlock)
            fail(line, scope_ == nullptr ? "contains outside a procedure" : "contains inside a block");
        if (scope_->procedure->host != nullptr)
            fail(line, "an internal procedure contains no procedures (" + scope_->procedure->name + ")");
        if (scope_->procedure->containsRead)
            fail(line, "contains read twice in " + scope_->procedure->name);
        scope_->procedure->containsRead = true;
        return true;
    }
    // end alone, or end with one of the four kinds, closes a scope; end followed by any other word
    // falls through to the checks below.
    if (word == "end" && (!onLine(1) || wordAt(1) == "block" || wordAt(1) == "subroutine" || wordAt(1) == "function" ||
                          wordAt(1) == "program")) {
        fortranEnd();
        return true;
    }
    // A labelled block is name : block with nothing after it on the line.
    const bool labelledBlock = cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == ":" && onLine(1) &&
                               wordAt(2) == "block" && !onLine(3);
    if ((word == "block" && !onLine(1)) || labelledBlock) {
        std::string label;
        if (labelledBlock) {
            label = cursor_.next().text;
            cursor_.next();
        }
        cursor_.next();
        if (scope_ == nullptr)
            fail(line, "a block outside a procedure");
        // Blocks may open in a procedure's body only before its contains.
        if (!scope_->isBlock && scope_->procedure->containsRead)
            fail(line, "a block after contains");
        openBlock(label, line);
        return true;
    }
    // A procedure statement: [recursive] [type] function, subroutine,
    // program.
    bool header = word == "program" || word == "subroutine" || word == "function" || word == "recursive";
    // Finds typed function headers such as integer function f(n), marked by the word function
    // followed by a name before any colon, since a colon starts a declaration's :: part.
    if (!header && startsFortranDeclaration())
        for (std::size_t ahead = 1; onLine(ahead); ++ahead) {
            const Token& n = cursor_.peek(ahead);
            if (n.kind == Token::Punct && n.text == ":")
                break;
            if (n.kind == Token::Word && lowered(n.text) == "function" && wordAt(ahead + 1) != "") {
                header = true;
                break;
            }
        }
    if (header) {
        fortranProcedureHeader();
        return true;
    }
    // After contains only internal procedures follow, so a declaration in the procedure's own
    // scope is refused.
    if (scope_ != nullptr && !scope_->isBlock && scope_->procedure->containsRead)
        fail(line, "a declaration after contains: " + scope_->procedure->name + "'s declarations come before it");
    return false;
}

void CDeclarationReader::fortranProcedureHeader()
{
    const int line = cursor_.peek().line;
    bool recursive = false;
    // recursive is checked only against program, and is then dropped.
    if (lowered(cursor_.peek().text) == "recursive") {
        cursor_.next();
        recursive = true;
    }
    TypeP resultType;
    if (startsFortranDeclaration())
        resultType = fortranType();
    const std::string kind = lowered(identifier("program, subroutine or function"));
    if (kind != "program" && kind != "subroutine" && kind != "function")
        fail(line, "program, subroutine or function expected before \"" + kind + "\"");
    if (kind == "program" && (recursive || resultType))
        fail(line, "a program is neither recursive nor typed");
    const std::string name = identifier("a procedure's name");
    std::vector<std::string> dummies;
    // A function must have its parentheses, even if they are empty; a subroutine may omit them,
    // and a program must.
    if (accept("(")) {
        if (kind == "program")
            fail(line, "a program takes no arguments");
        if (!accept(")")) {
            do
                dummies.push_back(identifier("a dummy argument"));
            while (accept(","));
            expect(")");
        }
    } else if (kind == "function") {
        fail(line, "a function's arguments expected: " + name + "()");
    }
    if (cursor_.peek().kind == Token::Word && cursor_.peek().line == line && lowered(cursor_.peek().text) == "result")
        fail(line, "result(...) is not read: a function's result is its name");
    endOfStatement(line);
    // Internal procedures come after their host's contains, never in a block, and never inside
    // another internal procedure; a program is always outermost.
    if (scope_ != nullptr) {
        if (kind == "program")
            fail(line, "a program inside a procedure");
        if (scope_->isBlock)
            fail(line, "a procedure inside a block");
        if (!scope_->procedure->containsRead)
            fail(line, "contains expected before the internal procedure " + name);
        if (scope_->procedure->host != nullptr)
            fail(line,
                 "an internal procedure contains no procedures (" + name + " in " + scope_->procedure->name + ")");
    }
    for (std::size_t i = 0; i < dummies.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (lowered(dummies[i]) == lowered(dummies[j]))
                fail(line, "the dummy argument " + dummies[i] + " named twice");
    // An untyped procedure is recorded with a fixed result type index.
    Procedure& procedure = openProcedure(name, CS2_FUNCTION, line, resultType ? resultType->index : TYPE_INDEX{0, 151});
    procedure.kind = kind;
    // Each dummy argument, and an untyped function's result name, must be declared later:
    // defineLocal strikes names off the list, and closeScope reports what remains. A typed
    // function's result is declared at once as a local.
    procedure.undeclared = dummies;
    if (kind == "function" && !resultType)
        procedure.undeclared.push_back(name);
    if (resultType)
        defineLocal(name, resultType, nullptr, line, false);
}

// end [program|subroutine|function [name]], end block [label]
void CDeclarationReader::fortranEnd()
{
    // Consumes end, then up to two words on its line: the kind and a name.
    const int line = cursor_.next().line;
    std::string what;
    if (cursor_.peek().kind == Token::Word && cursor_.peek().line == line)
        what = lowered(cursor_.next().text);
    std::string name;
    if (cursor_.peek().kind == Token::Word && cursor_.peek().line == line)
        name = cursor_.next().text;
    endOfStatement(line);
    if (scope_ == nullptr)
        fail(line, "end without a procedure or block");
    // end block must close a block, and every other end must close a procedure, so end subroutine
    // fails while a block is open.
    if (scope_->isBlock != (what == "block"))
        fail(line, scope_->isBlock
                       ? "end block expected: the block of line " + std::to_string(scope_->line) + " is open"
                       : "end block without a block");
    const std::string open = scope_->isBlock ? scope_->label : scope_->procedure->name;
    // A kind, if given, must match: end subroutine fails while a function is open.
    if (!scope_->isBlock && !what.empty() && what != scope_->procedure->kind)
        fail(line, "end " + what + ", but the " + scope_->procedure->kind + " " + open + " is open");
    // A name, if given, must match the label or procedure name by name key, so end block inner
    // fails on an unlabelled block.
    if (!name.empty() && nameKey(name) != nameKey(open))
        fail(line, "end " + what + " " + name + ", but " + (open.empty() ? "an unlabelled block" : open) + " is open");
    closeScope(line);
}

void CDeclarationReader::defineLocal(const std::string& name, const TypeP& type, const Init* init, int line,
                                     bool isStatic)
{
    Scope& scope = *scope_;
    const std::string where = scopeName(scope);
    // Qualified names belong to member functions and are refused as locals.
    if (name.find("::") != std::string::npos)
        fail(line, name + " cannot be defined inside " + where);
    if (type->kind == Type::Void)
        fail(line, name + " is void: only a pointer points to void");
    if (type->kind == Type::Struct && !type->complete)
        fail(line, name + " is of an incomplete type");
    const std::string key = nameKey(name);
    // Only the same scope is checked, so a block may shadow a name of its procedure or of an
    // enclosing block.
    if (scope.names.count(key) != 0)
        fail(line, name + " declared twice in " + where);
    TestHost& host = layout_.host();
    Procedure& procedure = *scope.procedure;
    ProgramFile::Variable v;
    v.name = name;
    v.size = type->size;
    v.type = type->index;
    v.scope = where;
    std::shared_ptr<Declared> declared;
    // A static local is placed in the program's section like a file-level variable, with its
    // initial image built now, and it is listed once in the program's variables.
    if (isStatic) {
        // The size is compared against the room left, so the sum cannot overflow.
        if (type->size > programSizeLimit - layout_.used())
            fail(line, tooLarge(name));
        const std::uint64_t offset = layout_.place(image(*type, init, line), type->align);
        _SYMBOL_ENTRY& entry = host.records().staticVariable(name, type->index, layout_.sectionNumber(), offset);
        host.declare(*scope.context, entry);
        declared = std::make_shared<Declared>(type, layout_.address(offset));
        v.address = declared->address;
        v.symbol = &entry;
        program_.addVariable(v);
    } else {
        if (type->size > programSizeLimit - procedure.frameSize)
            fail(line, tooLarge("the frame of " + procedure.name));
        // Its initial value is checked now, made in each frame.
        if (init != nullptr)
            checkValue(*type, *init, scope, line);
        // Automatics grow the frame downward from its base, each offset aligned. A 4-byte int with
        // align 4 in an empty frame gives frame size 4 and offset -4; an 8-byte double with align
        // 8 then gives roundUp(12, 8) = 16 and offset -16.
        procedure.frameSize = roundUp(procedure.frameSize + type->size, type->align);
        const std::int64_t offset = -static_cast<std::int64_t>(procedure.frameSize);
        host.declare(*scope.context, host.records().automaticVariable(name, type->index, offset));
        // An automatic has no address yet; its procedure and offset let addressOf find it in a
        // frame later.
        declared = std::make_shared<Declared>(type, 0);
        declared->procedure = &procedure;
        declared->frameOffset = offset;
        // The copied value, scope and line are kept so that buildFrames can image the value in
        // each frame, as seen from the declaring scope.
        procedure.automatics.push_back(
            {name, type, init != nullptr ? std::shared_ptr<Init>(copied(*init)) : nullptr, offset, &scope, line});
    }
    scope.names[key] = declared;
    // Declaring a dummy argument or a function's result removes it, by name key, from the names
    // still owed.
    auto& undeclared = procedure.undeclared;
    undeclared.erase(
        std::remove_if(undeclared.begin(), undeclared.end(), [&](const std::string& n) { return nameKey(n) == key; }),
        undeclared.end());
}

void CDeclarationReader::checkValue(const Type& type, const Init& init, Scope& scope, int line)
{
    // Names in the value are seen from the scope; an automatic's address
    // is no frame's yet.
    struct Trial {
        CDeclarationReader& reader;
        Scope* reading;
        // The reader's current scope and trial flag are swapped in here and restored by the
        // destructor, so they come back even when image leaves through an exception.
        Trial(CDeclarationReader& r, Scope& s) : reader(r), reading(r.scope_)
        {
            reader.scope_ = &s;
            reader.trialImage_ = true;
        }
        ~Trial()
        {
            reader.scope_ = reading;
            reader.trialImage_ = false;
        }
    } trial(*this, scope);
    // The image is built only to check the value and is then dropped. With trialImage_ set,
    // addressOf answers for an automatic with the address held in its declaration instead of
    // looking for a frame.
    image(type, &init, line);
}

const CDeclarationReader::Declared* CDeclarationReader::lookUp(const std::string& name) const
{
    const std::string key = nameKey(name);
    // Scopes are searched from the current one outward, so an inner declaration hides an outer
    // one; the file-level names in declared_ come last.
    for (const Scope* s = scope_; s != nullptr; s = s->parent) {
        auto found = s->names.find(key);
        if (found != s->names.end())
            return found->second.get();
    }
    auto found = declared_.find(name);
    return found != declared_.end() ? found->second.get() : nullptr;
}

std::uint64_t CDeclarationReader::addressOf(const Declared& declared, const std::string& name, int line) const
{
    // A static's address is fixed. During a trial image, an automatic answers with its declared
    // address, which is 0.
    if (declared.procedure == nullptr || trialImage_)
        return declared.address;
    // Outside buildFrames there is no frame, so a static's initial value cannot take an
    // automatic's address.
    if (building_ == nullptr)
        fail(line, "the address of the automatic " + name + " is no constant: a static's initial value cannot take it");
    bool below = false;
    // frames_ runs innermost first, so the search starts at the frame being built, goes outward,
    // and takes the first frame of the variable's procedure. With frames g, f, main, a value in f
    // may point into main but not into g.
    for (const auto& frame : frames_) {
        below = below || frame.get() == building_;
        if (below && frame->procedure == declared.procedure)
            return frame->base + static_cast<std::uint64_t>(declared.frameOffset);
    }
    fail(line, "no frame of " + declared.procedure->name + " lies below: " + name + " has no address");
}

// frame NAME [at LABEL] [: variable = value, ...];   (";" optional in
// Fortran) one frame of the stopped call stack, innermost first: the
// procedure, the block it stopped in, and the values of its automatics
// that differ from their declarations' (names as seen where it stopped).
void CDeclarationReader::frameLine()
{
    const int line = cursor_.next().line;
    // Frame lines come only after every procedure and block is closed.
    if (scope_ != nullptr)
        fail(line, "a frame line inside " + scopeName(*scope_) + ": frame lines follow the procedures");
    // The host counts its frames in 16 bits.
    if (frames_.size() >= 0xFFFF)
        fail(line, "more than 65535 frames");
    std::string name = identifier("a procedure's name");
    if (isCpp() && cursor_.peek().kind == Token::Punct && cursor_.peek().text == ":" &&
        cursor_.peek(1).kind == Token::Punct && cursor_.peek(1).text == ":") {
        cursor_.next();
        cursor_.next();
        name += "::" + identifier("a member function's name");
    }
    Procedure* procedure = nullptr;
    // At most one procedure matches, because openProcedure refuses a second definition of a name
    // key.
    for (const auto& p : procedures_)
        if (nameKey(p->name) == nameKey(name))
            procedure = p.get();
    if (procedure == nullptr)
        fail(line, "no procedure " + name + " is defined before this frame line");
    auto frame = std::make_unique<Frame>();
    frame->procedure = procedure;
    frame->stop = procedure->scope;
    frame->line = line;
    // at LABEL moves the stop from the procedure's body to one of its labelled blocks.
    if (cursor_.peek().kind == Token::Word && cursor_.peek().line == line && nameKey(cursor_.peek().text) == "at") {
        cursor_.next();
        const std::string label = identifier("a block's label");
        frame->stop = nullptr;
        for (const auto& s : scopes_)
            if (s->procedure == procedure && s->isBlock && nameKey(s->label) == nameKey(label))
                frame->stop = s.get();
        if (frame->stop == nullptr)
            fail(line, procedure->name + " has no block labelled " + label);
    }
    if (accept(":")) {
        do {
            const std::string variable = identifier("a variable's name");
            expect("=");
            // The automatic of that name seen where the frame stopped.
            const Declared* target = nullptr;
            bool elsewhere = false;
            // The first scope out from the stop that declares the name decides. If the name there
            // is this procedure's automatic, it is the target; otherwise the name belongs
            // elsewhere and cannot be set here. Names declared only at file level are not in this
            // chain and are refused too.
            for (const Scope* s = frame->stop; s != nullptr && target == nullptr && !elsewhere; s = s->parent) {
                auto found = s->names.find(nameKey(variable));
                if (found == s->names.end())
                    continue;
                if (found->second->procedure == procedure)
                    target = found->second.get();
                else
                    elsewhere = true;
            }
            if (target == nullptr)
                fail(line, variable + " is no automatic variable of " + scopeName(*frame->stop) +
                               (elsewhere ? ": its value is its declaration's, or its own frame's" : ""));
            // Each automatic may be given at most once per frame.
            for (const auto& [given, value] : frame->values)
                if (given == target)
                    fail(line, variable + " given twice");
            std::unique_ptr<Init> value = isFortran() ? fortranInitialiser(target->type, line) : initialiser();
            // The value is checked as seen from the stop scope, where its names are resolved;
            // buildFrames images it again at that scope.
            checkValue(*target->type, *value, *frame->stop, line);
            frame->values.emplace_back(target, std::shared_ptr<Init>(std::move(value)));
        } while (accept(","));
    }
    endOfStatement(line);
    frames_.push_back(std::move(frame));
}

void CDeclarationReader::buildFrames()
{
    // Without frame lines a program that defines main stopped in main, its
    // automatics holding their initial values.
    if (frames_.empty())
        for (const auto& p : procedures_)
            if (p->scope->context == mainContext_) {
                // Only a procedure whose context is the prepared main context, that is a
                // file-level main, gets the default frame.
                auto frame = std::make_unique<Frame>();
                frame->procedure = p.get();
                frame->stop = p->scope;
                frame->line = p->scope->line;
                frames_.push_back(std::move(frame));
            }
    if (frames_.empty())
        return;
    // A contained procedure runs while its host does: the host's frame lies
    // below it.
    for (std::size_t k = 0; k < frames_.size(); ++k) {
        // A nested or internal procedure's frame needs a frame of its host somewhere further out,
        // at a later index.
        const Procedure* host = frames_[k]->procedure->host;
        if (host == nullptr)
            continue;
        bool below = false;
        for (std::size_t j = k + 1; j < frames_.size(); ++j)
            below = below || frames_[j]->procedure == host;
        if (!below)
            fail(frames_[k]->line, frames_[k]->procedure->name + " is contained in " + host->name + ": a frame of " +
                                       host->name + " must lie below it");
    }
    // From the outermost frame inward, each below the one that called it.
    std::uint64_t base = stackTop;
    std::uint64_t total = 0;
    // Bases are set from the outermost frame inward. If main's frame size is 8 and g's is 20 with
    // g inside main, main's base is stackTop, and g's base is stackTop - (16 + 16), with g's 32
    // rounded bytes lying below that.
    for (std::size_t k = frames_.size(); k-- > 0;) {
        Frame& frame = *frames_[k];
        const std::uint64_t size = roundUp(frame.procedure->frameSize, 16);
        // total is the whole stack's size, checked against the limit without overflowing the sum.
        if (size + frameGap > programSizeLimit - total)
            fail(frame.line, tooLarge("the frames"));
        total += size + frameGap;
        if (k + 1 < frames_.size())
            base -= roundUp(frames_[k + 1]->procedure->frameSize, 16) + frameGap;
        frame.base = base;
    }
    TestHost& host = layout_.host();
    for (std::size_t k = 0; k < frames_.size(); ++k) {
        Frame& frame = *frames_[k];
        // building_ lets addressOf resolve automatics relative to this frame while its values are
        // imaged.
        building_ = &frame;
        const std::uint64_t size = roundUp(frame.procedure->frameSize, 16);
        // The whole rounded frame is first mapped as zeros, so padding and the gaps between
        // automatics read as 0.
        host.memory().fill(frame.base - size, size, 0);
        for (const Procedure::Automatic& a : frame.procedure->automatics) {
            const Init* init = a.init.get();
            // By default a value is read from the declaring scope. A value given on the frame line
            // replaces it and is read from the frame's stop scope instead.
            scope_ = a.scope;
            const Declared* declared = a.scope->names.at(nameKey(a.name)).get();
            for (const auto& [target, value] : frame.values)
                if (target == declared) {
                    init = value.get();
                    scope_ = frame.stop;
                }
            // The negative offset converted to unsigned wraps, so the sum is the base minus the
            // offset's size.
            const std::uint64_t address = frame.base + static_cast<std::uint64_t>(a.offset);
            host.memory().store(address, image(*a.type, init, init != nullptr ? init->line : a.line));
            ProgramFile::Variable v;
            v.name = a.name;
            v.address = address;
            v.size = a.type->size;
            v.type = a.type->index;
            // Frame indices count from 0 at the innermost frame.
            v.frame = static_cast<int>(k);
            v.scope = scopeName(*a.scope);
            program_.addVariable(v);
        }
        // Each activation has a handle of its own, as a debugger's host
        // tells the frames of a recursion apart: the innermost frame
        // stopped in a scope has the scope's, an outer one a copy that
        // answers as the scope does (made outside every context, so that
        // no search meets it twice).
        const LCC_Eval_Context_Info* context = frame.stop->context;
        // When an inner frame already stopped in this scope, as in a recursion, this outer frame
        // gets a copy of the scope's context, made without a container.
        for (std::size_t j = 0; j < k; ++j)
            if (frames_[j]->stop == frame.stop) {
                LCC_Eval_Context_Info& activation = host.addContext(frame.stop->context->name, CS2_UNKNOWN);
                activation = *frame.stop->context;
                context = &activation;
                break;
            }
        // Frames reach the host innermost first, the order frames_ keeps.
        host.addFrame(context, frame.base, layout_.bits());
    }
    // Both are reset so that later lookups and addressOf see no current scope and no frame being
    // built.
    building_ = nullptr;
    scope_ = nullptr;
}
