#ifndef NORVEXA_SERVICES_EXPRESSIONREPRESENTATION_H
#define NORVEXA_SERVICES_EXPRESSIONREPRESENTATION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <plomkit/ByteString.h>
#include <plomkit/List.h>

#include "compiler/expression_info.h"
#include "machine/EnvironmentStack.h"
#include "services/EvaluationEnvironment.h"

// The handle the host holds for one expression between requests: its text,
// its built form, the last validation result and the value stack its byte
// code runs on, with the expression's parameters.
class ExpressionRepresentation : public EvaluationEnvironment {
public:
    ExpressionRepresentation();
    // A null text gives an empty expression.
    ExpressionRepresentation(int language, const unsigned char* text);
    ~ExpressionRepresentation() override;

    // The block of the representation freed last on the thread is kept for
    // the next one made there (ExpressionRepresentation.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // The expression's text; the item is not used.
    ByteString expression(StackItem* item) const override;
    // The text itself, for handing out by pointer: valid while the
    // representation lives.
    const ByteString& text() const { return text_; }
    ExpressionRepresentation* asExprRepresentation() override;
    // The environment's reset; then the validation result is forgotten, the
    // value stack emptied and the built expression released.
    void reset() override;

    // Saving expression information takes it over and frees the information
    // held before; the validation result is not owned.
    virtual void saveExprInfo(expression_info* info);
    // A blank record of expression information for saveExprInfo: the one
    // the representation holds in place while that is not saved, else a
    // new one.
    expression_info* newExprInfo();
    virtual expression_info* exprInfo() const;
    virtual void saveValidationResult(StackItem* result);
    virtual StackItem* validationResult() const;

    // n parameters of the built expression become -2, ..., -2, -1 and are
    // marked set; nothing changes when the expression has none.
    void initParameters();
    // The parameters become a copy of list; bit 0 of set marks them set.
    void setParameters(const List<int>& list, int set);
    // Parameter i, or -1 when the expression has none.
    int readParameter(unsigned i) const;
    bool isArrayAssignment() const;
    const List<int>& parameters() const { return parameters_; }

    StackItem* evaluationResult() const { return evaluationResult_; }
    void setEvaluationResult(StackItem* result) { evaluationResult_ = result; }
    RuntimeStack& runtimeStack() const { return stack_; }
    List<std::uint64_t>& evaluationValues() { return evaluationValues_; }
    // How many COBOL subscripts an evaluation records into evaluationValues
    // (0 without expression information).
    unsigned expectedSubscriptCount() const;
    std::uint8_t flags() const { return flags_; }
    // Validation found that the expression stores a value: flag bit 0x02,
    // which makes an expression with parameters an array assignment.
    void markStores() { flags_ |= arrayAssignment; }
    // The last evaluation succeeded and stored a value: a failure to show
    // its result says that the store was made.
    bool storeMade() const { return storeMade_; }
    void setStoreMade(bool made) { storeMade_ = made; }
    // The name the byte code builds for the result while it runs (array
    // sections and formatted values are appended); setParameters empties it.
    const ByteString& formattedResultName() const { return formattedName_; }
    void appendFormattedResultName(const char* text);
    // Empties the result name (a validation builds it anew).
    void clearFormattedResultName() { formattedName_ = ByteString(); }

    // Keeps an object the representation's results depend on until the
    // representation is destroyed (the type entries validation makes for
    // them, which its type results carry).
    void keepUntilFreed(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

    // A value update's expression: the item of that type and name its value
    // is stored in (validation analyses the text as the value of an
    // assignment to it); null type for any other expression. The type must
    // outlive the representation's validations.
    void setStoredIn(const TypeItem* type, std::string name)
    {
        storedIn_ = type;
        storedInName_ = std::move(name);
    }
    const TypeItem* storedIn() const { return storedIn_; }
    const char* storedInName() const { return storedInName_.c_str(); }

    enum : std::uint8_t {
        parametersSet = 1,
        arrayAssignment = 2
    };

private:
    // The value stack, held in place rather than made apart.
    class OwnStack final : public RuntimeStack {
    public:
        OwnStack() = default;
    };

    // First: destroyed after every other member.
    std::vector<std::shared_ptr<void>> kept_;
    ByteString text_;
    expression_info* exprInfo_ = nullptr;
    // The record newExprInfo gives while it is not saved: validation needs
    // no allocation for it.
    expression_info ownInfo_{};
    StackItem* validationResult_ = nullptr;
    StackItem* evaluationResult_ = nullptr;
    List<int> parameters_;
    List<std::uint64_t> evaluationValues_;
    ByteString formattedName_;
    std::uint8_t flags_ = 0;
    bool storeMade_ = false;
    const TypeItem* storedIn_ = nullptr;
    std::string storedInName_;
    // Last: emptied by the destructor's reset before the other members go.
    mutable OwnStack stack_;
};

#endif
