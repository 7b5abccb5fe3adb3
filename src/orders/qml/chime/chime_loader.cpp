/*
 * Finds the chime module at run time and rings through the two C functions it exports. The first
 * ring searches the folders and keeps the outcome, found or not, for the rest of the run. Later
 * rings reuse one chime object for as long as it lives.
 */
#include "chime_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QTextStream>

namespace {

using MakeChime = QObject *(*)(QObject *, const QUrl &);
using PlayChime = void (*)(QObject *);

struct Module
{
    MakeChime make = nullptr;
    PlayChime play = nullptr;
};

const Module &module()
{
    static const Module loaded = [] {
        Module found;
        QStringList tried;
        for (const QString &folder : ChimeLoader::folders()) {
            auto *library = new QLibrary(folder + QStringLiteral("/quintova-chime")); // kept loaded
            found.make = reinterpret_cast<MakeChime>(library->resolve("quintovaMakeChime"));
            found.play = reinterpret_cast<PlayChime>(library->resolve("quintovaPlayChime"));
            // Both functions or nothing: ChimeLoader::play() tests only make before it calls play.
            if (found.make && found.play) {
                return found;
            }
            tried << library->errorString();
            delete library;
            // Clears a half-found pair, so it is neither returned nor mixed with the next
            // folder's.
            found = {};
        }
        QTextStream(stdout) << "Som de novo pedido indisponível: " << tried.join(QStringLiteral("; "))
                            << Qt::endl;
        return found;
    }();
    return loaded;
}

} // namespace

QStringList ChimeLoader::folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(program + QStringLiteral("/../lib/quintova")),
            QDir::cleanPath(program + QStringLiteral("/../../lib/quintova"))};
}

bool ChimeLoader::play(QObject *owner)
{
    const Module &chime = module();
    if (!chime.make) {
        return false;
    }
    // The QPointer turns null when the owner deletes the chime, so the next ring makes a new one
    // instead of using a dead object.
    if (!m_chime) {
        m_chime = chime.make(owner, m_sound);
    }
    chime.play(m_chime);
    return true;
}

void ChimeLoader::release()
{
    delete m_chime.data();
}
