#pragma once

// A dynamic_cast remembered for the last object asked about. The answer is kept with the
// object's address and dynamic type, so it holds for any object of that type at that address
// (a new object in a freed one's place included): the cast's offset depends on nothing else.
// The device keeps one per binding slot read by every draw, where casts across its interface
// and storage bases would cost more than the rest of the look-up.

#include <type_traits>
#include <typeinfo>

namespace d3d9 {

// AsExactly
//   from as Exact (a final class) when that is its dynamic type, else null: one type comparison
//   where a cast across the interface and storage bases walks the class hierarchy. For the
//   layer's own objects, which nearly every call carries; others take dynamic_cast after it.
template <class Exact, class From>
Exact* AsExactly(From* from) {
    static_assert(std::is_final_v<Exact>, "only a final class's objects are of it exactly");
    return from != nullptr && typeid(*from) == typeid(Exact) ? static_cast<Exact*>(from) : nullptr;
}

template <class To, class From>
class CastMemo {
public:
    // operator()
    //   dynamic_cast<To*>(from); null for null.
    To* operator()(From* from) {
        if (from == nullptr) {
            return nullptr;
        }
        const std::type_info& type = typeid(*from);
        if (from != m_from || &type != m_type) {
            m_from = from;
            m_type = &type;
            m_to = dynamic_cast<To*>(from);
        }
        return m_to;
    }

private:
    From* m_from = nullptr;
    const std::type_info* m_type = nullptr;
    To* m_to = nullptr;
};

} // namespace d3d9
