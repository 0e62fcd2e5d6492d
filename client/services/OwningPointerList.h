#pragma once

// OwningPointerList: a list of plain records it owns. Removing a node deletes its record, and
// DeleteAll empties the list from the front.

#include <list>
#include <memory>

template <typename T>
class OwningPointerList : public std::list<std::unique_ptr<T>> {
public:
    using std::list<std::unique_ptr<T>>::list;

    // DeleteAll
    //   Removes every node from the front, deleting the record each held; the count ends at 0.
    void DeleteAll() {
        while (!this->empty()) {
            this->pop_front();
        }
    }
};
