#pragma once
// Host object model: host-allocated objects, reference counting and the smart pointer that
// holds counted objects.

#include <cstddef>
#include <utility>

#include "host/memory.h"

// Objects allocated through the host allocator. operator new answers null on exhaustion (it
// is noexcept), so `new T` yields null and runs no constructor: creation functions answer
// null for a failed creation.
class HT_Object {
public:
    static void* operator new(std::size_t size) noexcept { return HD_AllocateMemory(size); }
    static void operator delete(void* block) noexcept { HD_ReleaseMemory(block); }
    static void* operator new[](std::size_t) = delete;
    static void operator delete[](void*) = delete;
    virtual ~HT_Object();
};

// An object whose lifetime is its reference count; the last release deletes it.
class HT_Counted : public HT_Object {
public:
    HT_Counted() = default;
    HT_Counted(const HT_Counted&) : HT_Object() {}  // a copy starts unreferenced
    HT_Counted& operator=(const HT_Counted&) { return *this; }

    void reference() const noexcept { ++m_count; }
    void release() const noexcept {
        if (--m_count == 0) delete this;
    }
    long reference_count() const noexcept { return m_count; }

private:
    mutable long m_count = 0;
};

template <class T>
class HT_Smart_Pointer {
public:
    HT_Smart_Pointer() noexcept = default;
    HT_Smart_Pointer(std::nullptr_t) noexcept {}
    HT_Smart_Pointer(T* object) noexcept : m_object(object) { grab(); }
    HT_Smart_Pointer(const HT_Smart_Pointer& other) noexcept : m_object(other.m_object) { grab(); }
    HT_Smart_Pointer(HT_Smart_Pointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <class U>
    HT_Smart_Pointer(const HT_Smart_Pointer<U>& other) noexcept : m_object(other.get()) { grab(); }
    ~HT_Smart_Pointer() { drop(); }

    HT_Smart_Pointer& operator=(HT_Smart_Pointer other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }
    void reset() noexcept {
        drop();
        m_object = nullptr;
    }

    friend bool operator==(const HT_Smart_Pointer& a, const HT_Smart_Pointer& b) { return a.m_object == b.m_object; }
    friend bool operator==(const HT_Smart_Pointer& a, std::nullptr_t) { return a.m_object == nullptr; }

private:
    void grab() noexcept {
        if (m_object) m_object->reference();
    }
    void drop() noexcept {
        if (m_object) m_object->release();
    }
    T* m_object = nullptr;
};

// Creates a counted host object and answers it held, or null when the host is out of memory.
template <class T, class... A>
HT_Smart_Pointer<T> HT_Make(A&&... args) {
    return HT_Smart_Pointer<T>(new T(std::forward<A>(args)...));
}

// A new host copy of an object (null when the host is out of memory).
template <class T>
HT_Smart_Pointer<T> HT_Clone(const T& object) {
    return HT_Smart_Pointer<T>(new T(object));
}
