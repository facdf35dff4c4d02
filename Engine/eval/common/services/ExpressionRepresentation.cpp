#include "services/ExpressionRepresentation.h"

#include <cstring>
#include <new>

#include "compiler/expression_info.h"
#include "machine/EnvironmentStack.h"
#include "services/InvalidOp.h"
#include "services/KeptBlockList.h"

// A new expression makes and frees a representation. The heap serves
// blocks of up to about a kilobyte from lists of its own per thread; a larger
// request first merges every small block freed since, which costs more than
// the rest of the representation's making.
static_assert(sizeof(ExpressionRepresentation) <= 1024, "a representation fits the heap's small blocks");

namespace {

// Every new expression makes a representation and frees it: the block of
// the one freed last on the thread is kept for the next.
using KeptBlocks = KeptBlockList<ExpressionRepresentation, 1>;

// Frees a record of expression information unless it is the one held in
// place.
void freeInfo(expression_info* info, const expression_info* own)
{
    exprFree(info);
    if (info != own)
        delete info;
}

} // namespace

void* ExpressionRepresentation::operator new(std::size_t size)
{
    return KeptBlocks::allocate(size);
}

void ExpressionRepresentation::operator delete(void* block, std::size_t size) noexcept
{
    KeptBlocks::release(block, size);
}

ExpressionRepresentation::ExpressionRepresentation() : EvaluationEnvironment() {}

ExpressionRepresentation::ExpressionRepresentation(int language, const unsigned char* text)
    : EvaluationEnvironment(language),
      text_(text, text != nullptr ? static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(text))) : 0u)
{}

ExpressionRepresentation::~ExpressionRepresentation()
{
    reset();
}

ByteString ExpressionRepresentation::expression(StackItem*) const
{
    return text_;
}

ExpressionRepresentation* ExpressionRepresentation::asExprRepresentation()
{
    return this;
}

void ExpressionRepresentation::reset()
{
    EvaluationEnvironment::reset();
    validationResult_ = nullptr;
    stack_.popAll();
    stack_.forgetConvertedConstants();
    if (exprInfo_ != nullptr) {
        expression_info* info = exprInfo_;
        exprInfo_ = nullptr;
        freeInfo(info, &ownInfo_);
    }
}

void ExpressionRepresentation::saveExprInfo(expression_info* info)
{
    if (info == exprInfo_)
        return;
    // The information saved before belongs to this representation: an
    // expression validated again would otherwise leak its earlier form.
    expression_info* old = exprInfo_;
    exprInfo_ = info;
    if (old != nullptr)
        freeInfo(old, &ownInfo_);
}

expression_info* ExpressionRepresentation::newExprInfo()
{
    if (exprInfo_ == &ownInfo_)
        return new expression_info{};
    ownInfo_ = expression_info{};
    return &ownInfo_;
}

expression_info* ExpressionRepresentation::exprInfo() const
{
    return exprInfo_;
}

unsigned ExpressionRepresentation::expectedSubscriptCount() const
{
    const expression_info* info = exprInfo();
    return info != nullptr ? info->subscriptCount : 0;
}

void ExpressionRepresentation::saveValidationResult(StackItem* result)
{
    validationResult_ = result;
}

StackItem* ExpressionRepresentation::validationResult() const
{
    return validationResult_;
}

void ExpressionRepresentation::initParameters()
{
    const unsigned n = exprInfo_ != nullptr ? exprInfo_->parameterCount : 0;
    if (n == 0)
        return;
    parameters_.deleteItems();
    for (unsigned i = 0; i < n; ++i)
        parameters_.append(i + 1 < n ? -2 : -1);
    flags_ |= parametersSet;
}

void ExpressionRepresentation::setParameters(const List<int>& list, int set)
{
    parameters_ = list;
    formattedName_ = ByteString();
    flags_ = static_cast<std::uint8_t>((flags_ & ~parametersSet) | (set & 1));
}

int ExpressionRepresentation::readParameter(unsigned i) const
{
    if (parameters_.count() == 0)
        return -1;
    if (i >= parameters_.count())
        throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, __PRETTY_FUNCTION__, __LINE__);
    return parameters_[i];
}

bool ExpressionRepresentation::isArrayAssignment() const
{
    return (flags_ & arrayAssignment) != 0 && exprInfo_ != nullptr && exprInfo_->parameterCount != 0;
}

void ExpressionRepresentation::appendFormattedResultName(const char* text)
{
    if (text != nullptr)
        formattedName_ +=
            ByteString(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::strlen(text)));
}
