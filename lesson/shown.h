#pragma once
// What a recording may tell the lesson of one of the program's objects while it runs: its number, a
// text it keeps and the items of a list, whether the list holds pointers, smart pointers, the items
// themselves or keys and values. shown.cpp says, in its table, which of the program's types tell what;
// recorder.cpp asks them at every line the program writes, and takes what they tell. Nothing here allocates:
// what an object tells goes to the recorder as it is told.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace lesson {

// The object's number, by which the lesson names it.
void tellNumber(std::int64_t value);
// A text that the object keeps, such as a description, and where its characters stand.
void tellText(const std::string& value);
// An item of a list, by its address; and the array that the list keeps its items in, or, for a list
// that keeps them in blocks of their own, a node each (std::list, std::map) or many to a block
// (std::deque), that it does so, and the element of each, which stands in its block.
void tellItem(const void* address);
void tellArray(const void* storage, std::size_t capacity);
void tellNodes();
void tellNode(const void* element);
// That the object is a list that the lesson cannot go through, as a std::queue, which has no begin()
// and end(): record.js refuses it, and says to give its row a reader of its own.
void tellUnreadable();

// Whether a T points like a smart pointer, by get(); whether it is a key and a value, as a map's
// elements are; whether it keeps its elements in one array, by data(), and has room for more, by
// capacity(); and whether it can be gone through, by begin() and end().
template <class T, class = void> struct PointsLike : std::false_type {
};
template <class T>
struct PointsLike<T, std::void_t<decltype(std::declval<const T&>().get())>> : std::true_type {
};
template <class T> struct IsPair : std::false_type {
};
template <class T, class = void> struct KeepsOneArray : std::false_type {
};
template <class T>
struct KeepsOneArray<T, std::void_t<decltype(std::declval<const T&>().data())>> : std::true_type {
};
template <class Key, class Value> struct IsPair<std::pair<Key, Value>> : std::true_type {
};
template <class T, class = void> struct HasCapacity : std::false_type {
};
template <class T>
struct HasCapacity<T, std::void_t<decltype(std::declval<const T&>().capacity())>> : std::true_type {
};
template <class T, class = void> struct IsList : std::false_type {
};
template <class T>
struct IsList<T, std::void_t<decltype(std::begin(std::declval<const T&>())),
                             decltype(std::end(std::declval<const T&>()))>> : std::true_type {
};

// What an element of a list is to the lesson: the object that a pointer, raw or smart, points at,
// or a std::reference_wrapper refers to, the value of a key and a value, or else the element itself.
template <class T> const void* addressOf(const T& item)
{
    if constexpr (std::is_pointer_v<T>) {
        return item;
    } else if constexpr (PointsLike<T>::value) {
        if constexpr (std::is_pointer_v<decltype(item.get())>) {
            return item.get();
        } else {
            return std::addressof(item.get());
        }
    } else if constexpr (IsPair<T>::value) {
        return addressOf(item.second);
    } else {
        return &item;
    }
}

// The items of a list, however it holds them, and its array; or that it cannot be gone through.
template <class List> void tellItems(const List& list)
{
    if constexpr (!IsList<List>::value) {
        tellUnreadable();
    } else {
        constexpr bool oneArray = KeepsOneArray<List>::value;
        if constexpr (!oneArray) {
            tellNodes();
        }
        for (const auto& item : list) {
            tellItem(addressOf(item));
            if constexpr (!oneArray) {
                tellNode(&item);
            }
        }
        // The places of its array, which a list that grows keeps more of than it fills.
        if constexpr (oneArray && HasCapacity<List>::value) {
            tellArray(std::data(list), list.capacity());
        } else if constexpr (oneArray) {
            tellArray(std::data(list), std::size(list));
        }
    }
}

// A row of the table: the type, by the name of its type_info, the name that the page gives it, what
// it tells, and its size.
struct Row {
    const char* type;
    const char* name;
    void (*tell)(const void* object);
    std::size_t size;
};

// A row for T, whose reader takes a T.
template <class T, void (*Reader)(const T&)> Row row(const char* name)
{
    return {typeid(T).name(), name, [](const void* object) { Reader(*static_cast<const T*>(object)); },
            sizeof(T)};
}

// The row of the table for the type of the name given, as the compiler demangles it ("Item"), or
// nullptr.
const Row* rowOf(std::string_view type);

// The rows of the table, each by its place, for what measures them in another build
// (native_sizes.cpp); nullptr past the last.
const Row* rowAt(std::size_t place);

} // namespace lesson
