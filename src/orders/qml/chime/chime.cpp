// The new-order chime, a module of its own that the desk loads the first time
// it rings (chime_loader.h): Qt Multimedia and the sound libraries it brings
// are not loaded, relocated and set up before the desk's window can show.

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

namespace {

class Chime : public QObject
{
public:
    Chime(QObject *parent, const QUrl &sound) : QObject(parent), m_sound(sound) {}

    void play()
    {
        // Without a sound device there is nothing to play on.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            return;
        }
        if (!m_player) {
            m_player = new QMediaPlayer(this);
            m_player->setAudioOutput(new QAudioOutput(m_player));
            m_player->setSource(m_sound);
        }
        // Errors (no sound device, no decoder) are left unreported: the
        // pop-up matters more than the chime.
        m_player->stop();
        m_player->play();
    }

private:
    QUrl m_sound;
    QMediaPlayer *m_player = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT QObject *quintovaMakeChime(QObject *parent, const QUrl &sound)
{
    return new Chime(parent, sound);
}

extern "C" Q_DECL_EXPORT void quintovaPlayChime(QObject *chime)
{
    static_cast<Chime *>(chime)->play();
}
