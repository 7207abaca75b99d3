#pragma once
// The sound side of the queue-call voice: the player of the recorded calls
// and the system's speech service. It is built as a module of its own
// (libpardexa_voice.so, beside the program) and loaded at the first call:
// linking the media framework into the program made every start load a
// dozen sound libraries that most workstations never use.

#include <QString>

class QAudioOutput;
class QMediaPlayer;
class QObject;
class QTextToSpeech;

class TVoiceOutput
{
public:
    virtual ~TVoiceOutput() = default;

    // The player and its audio output, made at the first call.
    virtual QMediaPlayer *Player() = 0;
    virtual QAudioOutput *AudioOutput() = 0;
    // Stops the player and makes it let go of the file it played.
    virtual void StopPlaying() = 0;
    // Plays the file from its start; returns at once.
    virtual void PlayFile(const QString &fileName) = 0;

    // The speech service, made at the first call (with a Chinese voice where
    // the service has one).
    virtual QTextToSpeech *Speech() = 0;
    // Whether the service can speak now.
    virtual bool SpeechUsable() = 0;
    virtual void Say(const QString &text) = 0;
};

// The module's one entry point, an extern "C" function of this name: a voice
// output whose objects are children of owner.
using TCreateVoiceOutput = TVoiceOutput *(*)(QObject *owner);
inline constexpr const char *kCreateVoiceOutputSymbol = "pardexa_CreateVoiceOutput";
