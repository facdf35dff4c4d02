/*
 * Typed face over ListImplementation: sizeof(T) is the element size, 8 the growth step, and the
 * accessors cast the untyped storage back to T.
 */
#ifndef PLOMKIT_LIST_H
#define PLOMKIT_LIST_H

#include <type_traits>

#include <plomkit/ListImplementation.h>

// A typed growable list of plain values (pointers, numbers, small records).
template <class T>
class List : public ListImplementation {
    // The implementation copies elements byte by byte, so only such types survive it.
    static_assert(std::is_trivially_copyable_v<T>, "List holds plain values only");

public:
    List() : ListImplementation(sizeof(T), 8) {}
    List(const T* items, unsigned count) : ListImplementation(items, count, nullptr, sizeof(T), 8) {}

    void append(const T& item) { appendOne(&item, sizeof(T)); }
    void insert_at(unsigned index, const T& item) { ListImplementation::insert_at(index, &item); }

    T* items() const { return static_cast<T*>(ListImplementation::items()); }
    // An index at or beyond count() reaches outOfRange, which does not return.
    T& operator[](unsigned index) const { return *static_cast<T*>(itemAt(index)); }
};

#endif
