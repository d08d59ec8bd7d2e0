#pragma once
// Intrusive reference counting for engine objects. Objects start with a count
// of zero; the first RefPtr that takes them owns them. Single game thread, so
// the count is a plain integer.
#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0 && "release() on an object nobody holds");
        if (--refCount_ == 0) delete this;
    }
    int referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int refCount_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { T* old = p_; p_ = o.p_; o.p_ = nullptr; if (old) old->release(); }
        return *this;
    }
    RefPtr& operator=(T* p) { reset(p); return *this; }
    template <class U>
    RefPtr& operator=(const RefPtr<U>& o) { reset(o.get()); return *this; }

    void reset(T* p = nullptr) {
        if (p) p->retain();
        T* old = p_;
        p_ = p;
        if (old) old->release();
    }

    T* get() const { return p_; }
    T* operator->() const { assert(p_ && "dereferencing an empty RefPtr"); return p_; }
    T& operator*() const { assert(p_ && "dereferencing an empty RefPtr"); return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // A held pointer converts to a raw one; a temporary does not, because it
    // would release (and free) the object at the end of the statement:
    // `Node* n = Node::create();` does not compile. Keep the RefPtr instead.
    operator T*() const& { return p_; }
    operator T*() const&& = delete;

private:
    T* p_ = nullptr;
};

// Makes a new object owned by the returned pointer.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) { return RefPtr<T>(new T(std::forward<Args>(args)...)); }

template <class T, class U>
RefPtr<T> refCast(const RefPtr<U>& p) { return RefPtr<T>(dynamic_cast<T*>(p.get())); }

}  // namespace engine
