#ifndef NORVEXA_TREE_UPDATEFAILUREMESSAGES_H
#define NORVEXA_TREE_UPDATEFAILUREMESSAGES_H

// The catalogue messages a refused value update leaves as its reason. The
// inserts: the node's name, and where a message names it, the text typed.
enum UpdateFailureMessage : int {
    messageStorageNotAccessible = 34,   // the write failed: %1 the node
    messageNotChangeable = 80,          // %1 has no storage of its own
    messageValueNotStorable = 81,       // %1 the value, %2 the node
    messageConditionNameTakesTrue = 82, // %1 the condition name
    messageHexadecimalDigits = 83,      // %1 the node, %2 the digits needed
    messageValueOutOfContext = 84,      // %1 the value, %2 the node
    messageValueHasSideEffect = 85,     // %1 the value
    messageTypeNotChangeable = 86,      // %1 the node
    messageNotChanged = 87,             // %1 the node
    // A floating value out of an integer's range: %1 the text, %2 the value,
    // the type and its range.
    messageFloatOutOfRange = 148,
    // %1 the node, %2 its type as a type query names it.
    messageNotSqlHostVariable = 216,     // in the SQL language
    messageNamedTypeNotChangeable = 217, // the type cannot be written from text
    // A string written through a pointer: %1 the pointer.
    messageStringNeedsCharacterPointer = 200, // it points to no characters
    messageStringTooLongForObject = 201,      // %2 the bytes the object holds there
    messageStringTooLongForHeld = 202,        // %2 the bytes of the string there
    messagePointerNotRead = 203,              // the pointer's value is not at hand
};

#endif
