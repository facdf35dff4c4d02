#ifndef NORVEXA_COMPILER_EVALUATORSUPPORT_H
#define NORVEXA_COMPILER_EVALUATORSUPPORT_H

// Small helpers the analyser and the code generation share.

#include <string>

#include "compiler/EE_ExpressionEvaluator.h"
#include "frontend/EE_DebuggerServices.h"
#include "frontend/EE_Exception.h"
#include "frontend/EE_TypeDescriptor.h"

namespace evaluator {

// What a pointer the tree must hold points to; code 2 when it is null.
template <class T>
T& present(T* p)
{
    if (p == nullptr)
        refuse();
    return *p;
}

// The array type a name declares when the name stands for the whole array
// (not a member of the enclosing class reached without its object); null
// for any other operand.
EE_TypeDescriptor* wholeArrayNamed(EE_Expression& operand);
// The array type a member declares when the operand is that member; null
// for any other operand.
EE_TypeDescriptor* memberArray(EE_Expression& operand);

// A receiver of a store or of a step (++, --) that has no storage of its
// own is refused, naming it: a constant in every language, UPC's MYTHREAD
// and THREADS; in C, C++ and UPC also anything but a variable, a data member, an element or what a
// pointer points to (a value computed from others, a function's name, a
// character of a string literal, which the evaluator holds).
void refuseReceiverWithoutStorage(EE_DebuggerServices& services, EE_Expression& receiver);
// A string literal, narrow or wide, or string literals written side by
// side.
bool isStringLiteral(EE_Expression& operand);

// A Fortran LOGICAL (or a comparison's truth value) takes no part in
// arithmetic, shifts or bitwise operations: refused naming the operand.
void refuseLogicalInArithmetic(EE_DebuggerServices& services, EE_Expression& operand);

inline bool isPointerKind(unsigned kind)
{
    return kind == EE_TypeDescriptor::Pointer || kind == EE_TypeDescriptor::FortranPointer;
}

// Kinds that take a value: the root context means a plain value for them.
inline EE_ExpressionEvaluator::LoadContext valueContext(EE_ExpressionEvaluator::LoadContext context)
{
    return context == EE_ExpressionEvaluator::LoadRootValue ? EE_ExpressionEvaluator::LoadValue : context;
}

// A node down-cast by its kind; a node whose class does not answer to its
// kind is an unsupported node (code 3 carrying it).
template <class Node>
Node& as(Node* node, EE_Expression& expression)
{
    if (node == nullptr)
        throw EE_Exception(EE_Exception::UnsupportedOperator, &expression);
    return *node;
}

// The operand inside any parentheses around it.
EE_Expression& withoutParentheses(EE_Expression& e);
// Whether the operand, inside any parentheses, is a reference modification
// (item(start:) or item(start:length)): a part typed as its whole item
// whose length is known only when it runs.
bool isReferenceModification(EE_Expression& e);
// A string literal taken as a pointer (in parentheses, cast to a pointer
// type): the literal; any other expression as it is.
EE_Expression& heldLiteral(EE_Expression& operand);
// COBOL operands that take no part in arithmetic (text, groups, edited
// items, figurative constants other than ZERO).
bool refusedInCobolArithmetic(EE_Expression& e);

// A literal the analysis writes itself, spelled as the scanner would have
// read it, of the type the scanner would have given it (not analysed).
EE_Expression& literalOfSpelling(EE_DebuggerServices& services, const std::string& spelling, EE_TypeDescriptor* type);

} // namespace evaluator

#endif
