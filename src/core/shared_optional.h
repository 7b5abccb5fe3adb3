#pragma once

#include <memory>
#include <optional>
#include <utility>

// An optional value kept on the heap and shared by the copies of the record
// that holds it, with std::optional's reading interface. A record copied
// whole many times (an order lives in the queue and in its column) stays
// small: a large part it seldom changes costs one pointer per copy. Writing
// through a copy that shares its value gives that copy a value of its own
// first, as Qt's implicitly shared types do.
template<class T> class SharedOptional
{
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(T value) : m_value(std::make_shared<T>(std::move(value))) {}
    SharedOptional(std::optional<T> value)
    {
        if (value) {
            m_value = std::make_shared<T>(std::move(*value));
        }
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }

    const T &operator*() const { return *m_value; }
    const T *operator->() const { return m_value.get(); }
    const T &value() const
    {
        if (!m_value) {
            throw std::bad_optional_access();
        }
        return *m_value;
    }
    T &operator*() { return *own(); }
    T *operator->() { return own(); }

    std::optional<T> toOptional() const { return m_value ? std::optional<T>(*m_value) : std::nullopt; }

    void reset() { m_value.reset(); }
    template<class... Args> T &emplace(Args &&...args)
    {
        m_value = std::make_shared<T>(std::forward<Args>(args)...);
        return *m_value;
    }

    friend bool operator==(const SharedOptional &a, const SharedOptional &b)
    {
        if (a.m_value == b.m_value) {
            return true;
        }
        return a.m_value && b.m_value && *a.m_value == *b.m_value;
    }

private:
    T *own()
    {
        if (m_value && m_value.use_count() > 1) {
            m_value = std::make_shared<T>(std::as_const(*m_value));
        }
        return m_value.get();
    }

    std::shared_ptr<T> m_value;
};
