// The voice module itself: the only code of the program that links the media
// framework and the speech service.
#include "UVoiceOutput.h"

#include <QAudioOutput>
#include <QLocale>
#include <QMediaPlayer>
#include <QTextToSpeech>
#include <QUrl>

namespace {

// Creates the media player and the speech service only when first asked for, and keeps them until
// destruction. The other methods reach them through Player() and Speech(), which is why the
// pointers can be used directly after such a call. Player and audio output are made together, so
// either both exist or neither.
class TMediaVoiceOutput final : public TVoiceOutput
{
public:
    explicit TMediaVoiceOutput(QObject *owner) : m_owner(owner) {}
    ~TMediaVoiceOutput() override
    {
        // The owner is the Qt parent of these objects and would delete them itself, so this
        // destructor has to run while the owner still lives.
        delete m_speech;
        if (m_player)
            m_player->stop();
        delete m_player;
        delete m_output;
    }

    QMediaPlayer *Player() override
    {
        if (!m_player) {
            m_player = new QMediaPlayer(m_owner);
            m_output = new QAudioOutput(m_owner);
            m_player->setAudioOutput(m_output);
        }
        return m_player;
    }
    QAudioOutput *AudioOutput() override
    {
        Player();
        return m_output;
    }
    void StopPlaying() override
    {
        Player()->stop();
        // An empty source makes the player release the file.
        m_player->setSource(QUrl());
    }
    void PlayFile(const QString &fileName) override
    {
        Player()->setSource(QUrl::fromLocalFile(fileName));
        // Rewinds explicitly, so that a call repeated with the same file starts from its
        // beginning.
        m_player->setPosition(0);
        m_player->play();
    }

    QTextToSpeech *Speech() override
    {
        if (m_speech)
            return m_speech;
        // The speech service is whatever engine the system has
        // (speech-dispatcher on a desktop); without one the speech channel
        // stays unavailable.
        m_speech = new QTextToSpeech(m_owner);
        // The first Chinese locale is taken; if there is none, the engine keeps its default voice.
        // An object in the error state is kept as well, so later calls do not try to create
        // another.
        if (m_speech->state() != QTextToSpeech::Error) {
            for (const QLocale &l : m_speech->availableLocales()) {
                if (l.language() == QLocale::Chinese) {
                    m_speech->setLocale(l);
                    break;
                }
            }
        }
        return m_speech;
    }
    bool SpeechUsable() override
    {
        // Speech() has to come first, since it creates the object that m_speech then points to.
        return Speech()->state() != QTextToSpeech::Error && !m_speech->engine().isEmpty();
    }
    void Say(const QString &text) override { Speech()->say(text); }

private:
    QObject *m_owner;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QTextToSpeech *m_speech = nullptr;
};

} // namespace

// The name must stay equal to kCreateVoiceOutputSymbol, and C linkage keeps it unmangled for the
// lookup. The returned object is no QObject and has no parent, so the caller must delete it.
extern "C" Q_DECL_EXPORT TVoiceOutput *pardexa_CreateVoiceOutput(QObject *owner)
{
    return new TMediaVoiceOutput(owner);
}
