#pragma once

#include <QPointer>
#include <QStringList>
#include <QUrl>

class QObject;

// Plays the new-order chime through the chime module (chime.cpp), loaded the
// first time it rings, from the desk's library folder, lib/quintova beside the
// program's bin/ (installed, or in a build; a build's tests and benchmarks
// run one folder further down).
class ChimeLoader
{
public:
    explicit ChimeLoader(QUrl sound) : m_sound(std::move(sound)) {}

    // False when the module is missing (printed once): the desk goes on
    // without the sound.
    bool play(QObject *owner);
    // The player goes (the module stays loaded); the next ring makes another.
    void release();

    // Where the module is looked for, first found wins.
    static QStringList folders();

private:
    QUrl m_sound;
    QPointer<QObject> m_chime;
};
