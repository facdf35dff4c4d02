/*
 * Builds the store's records for COBOL condition names and conditional variables. conditionElement
 * turns one condition's single values and value ranges into a TNconditionElement whose arrays are
 * vectors appended to the store's own lists. conditionName wraps such an element in a
 * condition-name symbol. conditionQualifier gathers a variable's conditions into a condition type
 * and a qualifier type over the data type. conditionalVariable and conditionTable define a static
 * variable or group of that qualified type and hang one qualified-name symbol per condition
 * beneath it.
 */
#include "testhost/HostRecordStore.h"

// COBOL condition names: the condition-value table a code-16385 symbol
// entry points to, with the values' bytes in the store; and conditional
// variables whose qualifier type carries their condition names.

TNconditionElement
HostRecordStore::conditionElement(const std::string& name, const std::vector<ConditionValue>& values,
                                  const std::vector<std::pair<ConditionValue, ConditionValue>>& ranges)
{
    auto record = [this](const ConditionValue& v) {
        TNconditionValue r{};
        r.type = v.type;
        r.value = bytes(v.bytes);
        return r;
    };
    // Each call appends fresh vectors and points the element at their data. With no values or no
    // ranges, the matching pointer is null and its count 0.
    std::vector<TNconditionValue>& single = conditionValues_.emplace_back();
    for (const ConditionValue& v : values)
        single.push_back(record(v));
    std::vector<TNconditionRange>& pairs = conditionRanges_.emplace_back();
    for (const auto& [low, high] : ranges)
        pairs.push_back(TNconditionRange{record(low), record(high)});

    TNconditionElement element{};
    element.name = text(name);
    // The counts are stored in 16 bits.
    element.valueCount = static_cast<UBYTE2>(single.size());
    element.rangeCount = static_cast<UBYTE2>(pairs.size());
    element.values = single.empty() ? nullptr : single.data();
    element.ranges = pairs.empty() ? nullptr : pairs.data();
    return element;
}

_SYMBOL_ENTRY& HostRecordStore::conditionName(const std::string& name, TYPE_INDEX dataType,
                                              const std::vector<ConditionValue>& values,
                                              const std::vector<std::pair<ConditionValue, ConditionValue>>& ranges)
{
    // The element lives in storage obtained from the store's keep, and the symbol's condition
    // pointer refers to it.
    TNconditionElement& element = keep<TNconditionElement>();
    element = conditionElement(name, values, ranges);

    _SYMBOL_ENTRY& s = newSymbol(SE_CONDITION_NAME, name);
    s.typed.type = dataType;
    s.typed.u.condition = &element;
    return s;
}

HostRecordStore::ConditionTable HostRecordStore::conditionalVariable(const std::string& name, TYPE_INDEX dataType,
                                                                     UBYTE4 section, UBYTE8 offset,
                                                                     const std::vector<Condition>& conditions)
{
    const TYPE_INDEX qualified = conditionQualifier(dataType, conditions);

    ConditionTable made;
    made.group = &staticVariable(name, qualified, section, offset);
    made.group->statics.attributeD = 1;
    for (const Condition& c : conditions) {
        _SYMBOL_ENTRY& s = newSymbol(SE_QUALIFIED_NAME, c.name);
        s.qualified.parent = made.group;
        made.conditions.push_back(&s);
    }
    return made;
}

HostRecordStore::ConditionTable HostRecordStore::conditionTable(const std::string& group, const std::string& table,
                                                                TYPE_INDEX dataType, UBYTE4 elementBytes, UBYTE4 occurs,
                                                                UBYTE4 section, UBYTE8 offset,
                                                                const std::vector<Condition>& conditions)
{
    const TYPE_INDEX qualified = conditionQualifier(dataType, conditions);

    ClassSpec spec;
    spec.name = group;
    spec.leaf = TE_GROUP;
    // The group spans occurs times elementBytes. Its only member is the table at offset 0, an
    // array of the qualified type covering that whole size.
    spec.byteSize = occurs * elementBytes;
    spec.members = {{table, arrayType(qualified, occurs * elementBytes), 0}};
    ConditionTable made;
    made.group = &staticVariable(group, classType(spec), section, offset);
    made.group->statics.attributeD = 1;
    // Here conditions hang off the table, which hangs off the group. In conditionalVariable the
    // conditions hang directly off the variable.
    made.table = &newSymbol(SE_QUALIFIED_NAME, table);
    made.table->qualified.parent = made.group;
    for (const Condition& c : conditions) {
        _SYMBOL_ENTRY& s = newSymbol(SE_QUALIFIED_NAME, c.name);
        s.qualified.parent = made.table;
        made.conditions.push_back(&s);
    }
    return made;
}

TYPE_INDEX HostRecordStore::conditionQualifier(TYPE_INDEX dataType, const std::vector<Condition>& conditions)
{
    std::vector<TNconditionElement>& elements = conditionElements_.emplace_back();
    for (const Condition& c : conditions)
        elements.push_back(conditionElement(c.name, c.values, c.ranges));
    // The condition type lists the elements. The qualifier type refers to the data type and to
    // that list, and its index is returned through qualified.
    _TYPE_ENTRY& names = newType(TE_CONDITION);
    names.condvar.count = static_cast<UBYTE4>(elements.size());
    names.condvar.conditions = elements.empty() ? nullptr : elements.data();
    TYPE_INDEX qualified{};
    _TYPE_ENTRY& qualifier = newType(TE_QUALIFIER, &qualified);
    qualifier.qualifier.type = dataType;
    qualifier.qualifier.conditions = &names.condvar;
    return qualified;
}
