/* A minimal host in C, written against the public headers alone: a program
 * of two global ints, a = 3 and b = 4, in a big-endian memory image of its
 * own; the service table holds only what such a program needs. It loads the
 * library, evaluates "a + b" and prints the value, then an unknown name and
 * its error text, and releases everything it was handed.
 *
 *     norvexa-minimal-host path/to/libnorvexa.so
 *
 * Exit status 0 when every answer is the one expected, 1 otherwise (each
 * wrong answer is printed), 2 when the library cannot be loaded. */

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "HostRecords.h"
#include "HostStatusCodes.h"
#include "NorvexaEntryPoints.h"

/* ---- the debuggee ------------------------------------------------------- */

/* The host's own context record: the evaluator never looks inside it. */
struct LCC_Eval_Context_Info {
    const char* name;
};
static const LCC_Eval_Context_Info program = {"program"};

/* Section 1 of the program starts at dataAddress: a at offset 0, b at 4, as
 * the big-endian debuggee stores them. */
enum {
    dataAddress = 0x1000
};
static UBYTE1 memory[8] = {0, 0, 0, 3, 0, 0, 0, 4};

/* An int is the built-in type index 130 (module 0): no type entry needed. */
static _SYMBOL_ENTRY symbolA, symbolB;

static void describeInt(_SYMBOL_ENTRY* symbol, const char* name, UBYTE4 offset)
{
    memset(symbol, 0, sizeof *symbol);
    symbol->statics.kind = SE_STATIC;
    symbol->statics.name = name;
    symbol->statics.section = 1;
    symbol->statics.offsetLow = offset;
    symbol->statics.type.module = 0;
    symbol->statics.type.index = 130;
    symbol->statics.displayName = name;
    symbol->statics.mangledName = name;
}

/* ---- the services ------------------------------------------------------- */

static UBYTE8 addressOf(EE_ADDR address)
{
    return ((UBYTE8)address.addrHigh << 32) | address.addrLow;
}

static int mapSection(EXPR_CTX context, UBYTE4 section, EE_ADDR* address)
{
    (void)context;
    if (section != 1)
        return 1;
    address->width = 64;
    address->addrLow = dataAddress;
    address->addrHigh = 0;
    return 0;
}

static int readMemory(EXPR_CTX context, EE_ADDR address, UBYTE4 count, void* buffer, UBYTE4* bytesRead)
{
    UBYTE8 at = addressOf(address);
    (void)context;
    *bytesRead = 0;
    if (at < dataAddress || at - dataAddress >= sizeof memory)
        return 1;
    at -= dataAddress;
    *bytesRead = count < sizeof memory - at ? count : (UBYTE4)(sizeof memory - at);
    memcpy(buffer, memory + at, *bytesRead);
    return *bytesRead == count ? 0 : 1;
}

static int writeMemory(EXPR_CTX context, EE_ADDR address, UBYTE4 count, const void* buffer, UBYTE4* bytesWritten)
{
    UBYTE8 at = addressOf(address);
    (void)context;
    *bytesWritten = 0;
    if (at < dataAddress || at - dataAddress + count > sizeof memory)
        return 1;
    memcpy(memory + (at - dataAddress), buffer, count);
    *bytesWritten = count;
    return 0;
}

/* 4: the program has 8-byte addresses. */
static int contextLocationType(EXPR_CTX context, UBYTE2* type)
{
    (void)context;
    *type = 4;
    return 0;
}

/* The program is one file scope: nothing contains it. */
static int containingContext(EXPR_CTX context, EXPR_CTX* containing, UBYTE4* result)
{
    (void)context;
    *containing = NULL;
    *result = 0;
    return 0;
}

static int contextType(EXPR_CTX context)
{
    (void)context;
    return CS2_FILE;
}

static int blockSymbol(EXPR_CTX context, SYMBOL_ENTRY** entry)
{
    (void)context;
    *entry = NULL;
    return 0;
}

static _SYMBOL_ENTRY* findSymbol(const UBYTE1* name)
{
    if (strcmp((const char*)name, "a") == 0)
        return &symbolA;
    if (strcmp((const char*)name, "b") == 0)
        return &symbolB;
    return NULL;
}

/* A name the program does not declare is answered with 8: any other
 * non-zero answer is a failure of the search itself. */
static int searchSymbol(EXPR_CTX context, UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch, SYMBOL_ENTRY** entry)
{
    (void)context;
    (void)kind;
    (void)symbolsToSearch;
    *entry = findSymbol(name);
    return *entry != NULL ? 0 : 8;
}

static SYMBOL_ENTRY* foundList[2];

static int searchSymbols(EXPR_CTX context, UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch, SYMBOL_LIST** list)
{
    (void)context;
    (void)kind;
    (void)symbolsToSearch;
    foundList[0] = findSymbol(name);
    foundList[1] = NULL;
    if (foundList[0] == NULL)
        return 8;
    *list = foundList;
    return 0;
}

static int symbolWithinContext(SYMBOL_ENTRY* entry, EXPR_CTX context)
{
    (void)context;
    return entry == &symbolA || entry == &symbolB ? 0 : 8;
}

static void fillServices(DBG2_SERVICE_FUNCTIONS* services)
{
    memset(services, 0, sizeof *services);
    services->size = sizeof *services;
    services->Expr2MapSection = mapSection;
    services->Expr2ReadMemory = readMemory;
    services->Expr2WriteMemory = writeMemory;
    services->ExprGetContextLocationType = contextLocationType;
    services->ExprGetContainingContextInfo = containingContext;
    services->ExprSearchForSymbolEntry = searchSymbol;
    services->ExprGetBlockSymbol = blockSymbol;
    services->ExprSymbolEntryWithinContext = symbolWithinContext;
    services->Expr2SearchForSymbolEntries = searchSymbols;
    services->ExprGetContextType2 = contextType;
}

/* ---- the road of one expression ----------------------------------------- */

/* An exported name as a function pointer (POSIX lets dlsym's answer be one). */
static void lookUp(void* library, const char* name, void* function)
{
    void* found = dlsym(library, name);
    memcpy(function, &found, sizeof found);
}

static int failures = 0;

static void expectStatus(const char* what, unsigned got, unsigned expected)
{
    if (got != expected) {
        printf("%s: %u, expected %u\n", what, got, expected);
        ++failures;
    }
}

int main(int argc, char** argv)
{
    void* library;
    NorvexaMainFn pluginMain;
    uintptr_t table[NORVEXA_TABLE_WORDS];
    DBG2_SERVICE_FUNCTIONS services, empty;
    DbgInitializeFn initialize;
    DbgBuildExprIntRepFn build;
    DbgValidateExprFn validate;
    DbgEvaluateExprFn evaluate;
    DbgBuildRootNodeInfoFn rootNode;
    DbgFormatTreeValue2aFn format;
    DbgFreeExprIntRepFn freeRep;
    DbgTerminateRunTimeFn terminate;
    DbgExtendedErrorInfoFn errorText;
    DbgFreeEvalResultInfoFn freeResult;
    DbgFreeTypeResultInfoFn freeTypeResult;
    DbgFreeTreeNodeInfoFn freeNode;
    ExpressionRepresentation* rep = NULL;
    StackItem* typeResult = NULL;
    StackItem* result = NULL;
    UpdateTreeNode* node = NULL;
    UBYTE1* name = NULL;
    UBYTE1* value = NULL;
    unsigned char sum[] = "a + b";
    unsigned char unknown[] = "c";
    const UBYTE1* text;

    if (argc != 2) {
        fprintf(stderr, "usage: %s path/to/libnorvexa.so\n", argv[0]);
        return 2;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    lookUp(library, "main", &pluginMain);
    if (pluginMain == NULL) {
        fprintf(stderr, "the library exports no main\n");
        return 2;
    }
    memset(table, 0, sizeof table);
    table[0] = sizeof table;
    expectStatus("main", (unsigned)pluginMain(table), 0);

    initialize = (DbgInitializeFn)table[NORVEXA_WORD_DbgInitialize];
    build = (DbgBuildExprIntRepFn)table[NORVEXA_WORD_DbgBuildExprIntRep];
    validate = (DbgValidateExprFn)table[NORVEXA_WORD_DbgValidateExpr];
    evaluate = (DbgEvaluateExprFn)table[NORVEXA_WORD_DbgEvaluateExpr];
    rootNode = (DbgBuildRootNodeInfoFn)table[NORVEXA_WORD_DbgBuildRootNodeInfo];
    format = (DbgFormatTreeValue2aFn)table[NORVEXA_WORD_DbgFormatTreeValue2a];
    freeRep = (DbgFreeExprIntRepFn)table[NORVEXA_WORD_DbgFreeExprIntRep];
    terminate = (DbgTerminateRunTimeFn)table[NORVEXA_WORD_DbgTerminateRunTime];
    lookUp(library, "DbgExtendedErrorInfo", &errorText);
    lookUp(library, "DbgFreeEvalResultInfo", &freeResult);
    lookUp(library, "DbgFreeTypeResultInfo", &freeTypeResult);
    lookUp(library, "DbgFreeTreeNodeInfo", &freeNode);
    if (errorText == NULL || freeResult == NULL || freeTypeResult == NULL || freeNode == NULL) {
        fprintf(stderr, "the library lacks an entry point reached by name\n");
        return 2;
    }

    describeInt(&symbolA, "a", 0);
    describeInt(&symbolB, "b", 4);

    /* A table without the services the library needs is refused, and the
     * next call takes the good one. */
    memset(&empty, 0, sizeof empty);
    empty.size = sizeof empty;
    expectStatus("DbgInitialize with an empty table", (unsigned)initialize(&empty), 0);
    fillServices(&services);
    expectStatus("DbgInitialize", (unsigned)initialize(&services), 1);

    expectStatus("DbgBuildExprIntRep", build(sum, &program, 1, 0, &rep), statusSuccess);
    expectStatus("DbgValidateExpr", validate(rep, &program, &typeResult), statusSuccess);
    expectStatus("DbgEvaluateExpr", evaluate(rep, &program, &result, &name), statusSuccess);
    expectStatus("DbgBuildRootNodeInfo", rootNode(result, &node), statusSuccess);
    expectStatus("DbgFormatTreeValue2a", format(node, 0, result, &value, 4096), statusSuccess);
    if (value == NULL || strcmp((const char*)value, "7") != 0) {
        printf("a + b: \"%s\", expected \"7\"\n", value != NULL ? (const char*)value : "(null)");
        ++failures;
    } else {
        printf("%s = %s\n", name != NULL ? (const char*)name : "?", (const char*)value);
    }
    freeNode(node);
    freeResult(result);
    freeTypeResult(typeResult);
    freeRep(rep);

    rep = NULL;
    typeResult = NULL;
    expectStatus("DbgBuildExprIntRep of c", build(unknown, &program, 1, 0, &rep), statusSuccess);
    expectStatus("DbgValidateExpr of c", validate(rep, &program, &typeResult), statusUnknownName);
    text = errorText(rep, (const UBYTE1*)"en_US");
    if (text == NULL || strstr((const char*)text, "The name c is not defined") == NULL) {
        printf("error text of c: \"%s\"\n", text != NULL ? (const char*)text : "(null)");
        ++failures;
    } else {
        printf("%s\n", (const char*)text);
    }
    freeTypeResult(typeResult);
    freeRep(rep);

    terminate();
    return failures == 0 ? 0 : 1;
}
