#include "frontend/C_Lexer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/C_Parser.h"
#include "frontend/EE_BaseMemberName.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Declaration.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_Parser.h"
#include "frontend/EE_StorageArena.h"
#include "frontend/EE_String.h"
#include "frontend/EE_Token.h"
#include "frontend/EE_TypeDescriptor.h"
#include "frontend/TemporaryTemplateArgumentParser.h"

C_Lexer::C_Lexer(EE_Token* tokens, EE_DebuggerServices* services, EE_Parser* parser, unsigned count)
    : dbgServices(services),
      driver(parser),
      cursor(nullptr),
      lexed(nullptr),
      slotsEnd(nullptr),
      inputEnd(tokens + count),
      current(nullptr),
      lastLexed(nullptr),
      classNameFollows(0)
{
    EE_StorageArena& arena = services->storageArena();
    cursor = new (arena) InputCursor{tokens, tokens};
    lexed = new (arena) EE_Token[count + 1];
    for (unsigned i = 0; i <= count; ++i)
        lexed[i].preset();
    slotsEnd = lexed + count + 1;
    current = lexed;
    lastLexed = lexed;
}

EE_Token* C_Lexer::firstToken()
{
    if (cursor->input >= inputEnd)
        throw EE_Exception(EE_Exception::InternalFailure);
    lexToken();
    return current;
}

EE_Token* C_Lexer::nextInput()
{
    if (cursor->input + 1 >= inputEnd)
        throw EE_Exception(EE_Exception::InternalFailure);
    return ++cursor->input;
}

void C_Lexer::advance()
{
    EE_Token* next = current + 1;
    if (next >= slotsEnd)
        throw EE_Exception(EE_Exception::InternalFailure);
    if (next <= lastLexed) {
        // Lexed before the grammar backed up: the slot keeps what it received.
        current = next;
        return;
    }
    if (current != lastLexed)
        throw EE_Exception(EE_Exception::InternalFailure);
    current = next;
    lastLexed = next;
    nextInput();
    lexToken();
    if (current->kind == EE_Token::Greater && driver->parseState()->templateClosing)
        current->kind = EE_Token::TemplateClose;
}

const char* C_Lexer::spellingCopy(const EE_Token& token)
{
    if (token.spelling == nullptr)
        return nullptr;
    char* copy = static_cast<char*>(dbgServices->storageArena().allocate(token.length + 1));
    std::memcpy(copy, token.spelling, token.length);
    copy[token.length] = '\0';
    return copy;
}

EE_Name* C_Lexer::lookUpTypeName(const char* text)
{
    // Outwards up to the global store, which has none around it.
    for (EE_DeclarationStore* store = dbgServices->currentStore(); store != nullptr;
         store = store->isGlobal ? nullptr : store->enclosingDeclarationStore())
        if (EE_Name* name = store->qualifiedScopeLookup(text, 1))
            return name;
    return nullptr;
}

void C_Lexer::lexToken()
{
    EE_Token* slot = current;
    *slot = *cursor->input;
    bool asType = classNameFollows != 0;
    classNameFollows = 0;

    EE_DeclarationStore* store = nullptr;
    if (slot->kind == EE_Token::ColonColon) {
        EE_Token* id = nextInput();
        *slot = *id;
        if (id->kind != EE_Token::Identifier)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, id->spelling);
        store = dbgServices->globalStore();
        asType = false;
    } else if (slot->kind != EE_Token::Identifier) {
        return;
    }

    // After "class", "struct" or "union" an unqualified identifier names a
    // class: look for a type of that name before anything else of that name.
    if (asType && cursor->input[1].kind != EE_Token::ColonColon) {
        if (EE_Name* type = lookUpTypeName(spellingCopy(*slot))) {
            slot->kind = EE_Token::TypeName;
            slot->value = type;
            lastLexed = slot;
            return;
        }
    }

    EE_Name* name = expectId(store);
    --cursor->input;
    slot->kind = name->declaration != nullptr && name->declaration->isType() ? EE_Token::TypeName : EE_Token::OtherName;
    slot->value = name;
    current = slot;
    lastLexed = slot;
}

EE_Name* C_Lexer::expectId(EE_DeclarationStore* store)
{
    EE_Token* token = cursor->input;
    // The text stays readable in the arena after an exception leaves the lexer.
    const char* text = spellingCopy(*token);
    if (token->kind != EE_Token::Identifier)
        throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);

    EE_Token* after = nextInput();
    bool scoped = after->kind == EE_Token::ColonColon;
    EE_Name* name = dbgServices->lookupText(text != nullptr ? text : "", store, scoped ? 1 : 0);
    if (name == nullptr)
        throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);

    if (name->declaration != nullptr && name->declaration->isTemplate()) {
        if (after->kind != EE_Token::Less)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);
        name = handleTemplateId(name, store);
        // The trial parse must have stopped on the ">" that closes the list.
        if (name == nullptr || cursor->input->kind != EE_Token::Greater)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);
        after = nextInput();
        scoped = after->kind == EE_Token::ColonColon;
    }

    if (!scoped)
        return name;

    refuseEnumeratorOf(name, text);
    EE_DeclarationStore* innerStore = name->declaration != nullptr ? name->declaration->declarationStore() : nullptr;
    if (innerStore == nullptr)
        throw EE_ParseException(EE_ParseException::NoSuchSymbol, text);
    nextInput();
    const char* innerText = spellingCopy(*cursor->input);
    EE_Name* inner = expectId(innerStore);
    // A member named through a class (B::x) is reached through the one part
    // of that class the object holds. A static member needs no part of its
    // own, but after "." or "->" the class must still be one part of the
    // object's (dd.A::n with A twice in dd is refused, as A::n alone is not).
    EE_BaseMemberName* member = inner->asBaseMemberName();
    const bool object = objectNamed();
    if (member != nullptr && (object || member->declaration == nullptr || !member->declaration->isStaticMember())) {
        int ambiguous = 0;
        const bool reached = dbgServices->prependBaseLookupChain(*member, *innerStore, ambiguous) != 0;
        if (ambiguous != 0)
            throw EE_ParseException(EE_ParseException::AmbiguousBase, text, currentClassText());
        if (!reached && object)
            throw EE_ParseException(EE_ParseException::NotABase, text, currentClassText());
        // A non-static member outside the member functions of a class that
        // holds it (A::x where no object of A is at hand) needs an object.
        if (!reached && member->declaration != nullptr && !member->declaration->isStaticMember())
            throw EE_ParseException(EE_ParseException::MemberNeedsObject, qualifiedText(text, innerText));
        if (!reached)
            throw EE_ParseException(EE_ParseException::NoSuchSymbol, innerText);
    }
    inner->prependChainOnChain(*name);
    return inner;
}

// A name as its qualifier and it read: "A::x", in the arena.
const char* C_Lexer::qualifiedText(const char* qualifier, const char* name)
{
    const std::string text = std::string(qualifier != nullptr ? qualifier : "") + "::" + (name != nullptr ? name : "");
    char* copy = static_cast<char*>(dbgServices->storageArena().allocate(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Whether the name is looked up in an object's class, after "." or "->":
// only then is the current store a class's own (a member function's store
// is the function's, with the class around it).
bool C_Lexer::objectNamed()
{
    const EE_DeclarationStore* store = dbgServices->currentStore();
    return store != nullptr && store->isGlobal == 0 && store->name != nullptr;
}

// The name of the class whose scope names are looked up in (an object's
// class after "." or "->", a member function's class).
const char* C_Lexer::currentClassText()
{
    EE_DeclarationStore* from = dbgServices->currentStore();
    for (EE_DeclarationStore* s = from; s != nullptr && !s->isGlobal && s->name == nullptr;
         s = s->enclosingDeclarationStore()) {
        if (EE_DeclarationStore* owner = s->owningClass()) {
            from = owner;
            break;
        }
    }
    EE_TypeDescriptor* type = from != nullptr && from->name != nullptr && from->name->declaration != nullptr
                                  ? from->name->declaration->setTypeDescriptor()
                                  : nullptr;
    if (type == nullptr)
        return "the object's class";
    const EE_String signature = type->signature();
    // The class's name, as the user writes it: "D" of "::struct D".
    const char* text = signature.data();
    for (const char* prefix : {"::", "struct ", "class ", "union "})
        if (std::strncmp(text, prefix, std::strlen(prefix)) == 0)
            text += std::strlen(prefix);
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(dbgServices->storageArena().allocate(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// An enumerator qualified by its enumeration (colour::red): the program's
// records do not tie an enumerator to its enumeration, so the form is
// refused naming it whole, never taken for another name of that spelling.
// Nothing when the qualifier is no enumeration.
void C_Lexer::refuseEnumeratorOf(EE_Name* qualifier, const char* qualifierText)
{
    EE_Declaration* declaration = qualifier->declaration;
    if (declaration == nullptr || !declaration->isType())
        return;
    EE_TypeDescriptor* type = declaration->setTypeDescriptor();
    if (type == nullptr || type->kind != EE_TypeDescriptor::Enumeration)
        return;
    const char* after = cursor->input + 1 < inputEnd ? spellingCopy(cursor->input[1]) : nullptr;
    const std::size_t length = std::strlen(qualifierText) + 2 + (after != nullptr ? std::strlen(after) : 0);
    char* form = static_cast<char*>(dbgServices->storageArena().allocate(length + 1));
    std::snprintf(form, length + 1, "%s::%s", qualifierText, after != nullptr ? after : "");
    throw EE_ParseException(EE_ParseException::NoSuchSymbol, form);
}

EE_Name* C_Lexer::handleTemplateId(EE_Name* name, EE_DeclarationStore*)
{
    EE_TemplateArgument* arguments = listOfTemplateArguments();
    return dbgServices->resolveTemplate(*name, arguments);
}

namespace {
// Gives back the slots that a trial parse of template arguments filled: the
// template-id becomes one token in the slot where its name began, and the
// next token is lexed into the slot after it.
struct TrialSlots {
    EE_Token* home;
    EE_Token*& current;
    EE_Token*& lastLexed;
    ~TrialSlots()
    {
        for (EE_Token* slot = home + 1; slot <= lastLexed; ++slot)
            slot->preset();
        current = home;
        lastLexed = home;
    }
};
} // namespace

EE_TemplateArgument* C_Lexer::listOfTemplateArguments()
{
    TrialSlots slots{current, current, lastLexed};
    TemporaryTemplateArgumentParser trial(*driver, *this);
    trial.setTemplateArguments(nullptr);
    advance();
    // Every ">" lexed from now on at this level closes the list.
    trial.installed()->templateClosing = 1;
    bool accepted = C_Parser_LL_parse_TemplateArguments(trial);
    // A list that the trial parse did not accept is no list.
    return accepted ? trial.templateArgumentAnswer() : nullptr;
}
