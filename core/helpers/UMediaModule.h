#pragma once
// The program's media module, libpardexa_media.so beside the program: the
// player and the speech service of the queue-call voice and the camera of
// the patient's picture. It is the only code that links Qt Multimedia and
// the speech service, and it is loaded at the first call or the first look
// through the camera: linking them into the program made every start load a
// dozen sound and video libraries that most workstations never use.

#include <QImage>
#include <QtGlobal>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAudioOutput;
class QMediaPlayer;
class QObject;
class QTextToSpeech;

// The sound side of the queue-call voice.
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

// One capture format of a camera.
struct TCameraFormat {
    int width = 0;
    int height = 0;
    double frameRate = 0;
};

// The system's default camera (none is opened when the system has none).
class TCameraDevice
{
public:
    virtual ~TCameraDevice() = default;
    // The video capture devices of the system.
    virtual QStringList DeviceNames() const = 0;
    // The formats the default camera offers, in its order.
    virtual QVector<TCameraFormat> Formats() const = 0;
    // False when the camera refuses it.
    virtual bool Apply(int formatIndex) = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

// The module's entry points, extern "C" functions of these names: a voice
// output whose objects are children of owner; the default camera, handing
// each frame to onFrame on the camera's own thread.
using TCreateVoiceOutput = TVoiceOutput *(*)(QObject *owner);
inline constexpr const char *kCreateVoiceOutputSymbol = "pardexa_CreateVoiceOutput";
using TCreateCameraDevice = TCameraDevice *(*)(std::function<void(const QImage &frame)> onFrame);
inline constexpr const char *kCreateCameraDeviceSymbol = "pardexa_CreateCameraDevice";

namespace MediaModule {

// The module's file: libpardexa_media.so beside the program, unless a test
// named another.
QString File();
void SetFile(const QString &file);
// An entry point of the module, loading it the first time (it stays loaded);
// null, with a warning in the log, when the module or the entry point is
// missing.
QFunctionPointer Resolve(const char *symbol);

} // namespace MediaModule
