#pragma once

#include <QObject>

#include <utility>

// Announces that an observable value was replaced. Kept apart from the
// template because moc does not handle class templates.
class ObservableNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// A process-wide value that is replaced as a whole and announces every
// replacement; never edited in place while observed.
template<class T> class Observable : public ObservableNotifier
{
public:
    explicit Observable(T initial = T{}) : m_value(std::move(initial)) {}

    const T &value() const { return m_value; }

    void set(T value)
    {
        m_value = std::move(value);
        Q_EMIT changed();
    }

    // Changes the value where it is and announces it: no copy of a value
    // nobody else shares (a shared one is copied as it is written).
    template<class Change> void edit(Change change)
    {
        change(m_value);
        Q_EMIT changed();
    }

private:
    T m_value;
};
