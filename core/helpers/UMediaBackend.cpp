// The media module itself (UMediaModule.h): the only code of the program
// that links the media framework and the speech service.
#include "UMediaModule.h"

#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QLocale>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTextToSpeech>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// Makes the player, its audio output and the speech service lazily, each on first use, as children
// of the owner. The destructor deletes them itself, so this object must go before the owner
// deletes its children; otherwise the pointers here would dangle. TMediaDataModule keeps that
// order by resetting m_Voice in its destructor body, which runs before QObject's own.
class TMediaVoiceOutput final : public TVoiceOutput
{
public:
    explicit TMediaVoiceOutput(QObject *owner) : m_owner(owner) {}
    ~TMediaVoiceOutput() override
    {
        delete m_speech;
        if (m_player)
            m_player->stop();
        delete m_player;
        delete m_output;
    }

    QMediaPlayer *Player() override
    {
        // Player and output are made together, so m_player being set implies m_output is set too;
        // AudioOutput() and the destructor rely on that pairing.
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
        // An empty source makes the player drop the file, which ZiMuShuZiFaYin rewrites under the
        // same name for the next call. Stopping alone would leave that file as the source.
        m_player->setSource(QUrl());
    }
    void PlayFile(const QString &fileName) override
    {
        Player()->setSource(QUrl::fromLocalFile(fileName));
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
        if (m_speech->state() != QTextToSpeech::Error) {
            for (const QLocale &l : m_speech->availableLocales()) {
                // The first Chinese locale wins; if the engine offers none, its own default stays
                // set.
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
        // Speech() has to stand on the left: it fills m_speech, which the right side dereferences.
        return Speech()->state() != QTextToSpeech::Error && !m_speech->engine().isEmpty();
    }
    void Say(const QString &text) override { Speech()->say(text); }

private:
    QObject *m_owner;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QTextToSpeech *m_speech = nullptr;
};

// Without a camera the constructor returns early and all three pointers stay null; Formats() is
// then empty, Apply() and Start() return false, and Stop() does nothing.
class TQtCameraDevice final : public TCameraDevice
{
public:
    explicit TQtCameraDevice(std::function<void(const QImage &)> onFrame)
    {
        if (QMediaDevices::videoInputs().isEmpty())
            return;
        m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
        m_session = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        // The sink reports on the camera's thread: the frame becomes a
        // picture there and is handed on from there.
        QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                         [onFrame = std::move(onFrame)](const QVideoFrame &frame) {
                             // Runs on the thread that emits the signal because of the direct
                             // connection, so onFrame must do its own hand-over to the GUI thread.
                             // Frames that cannot be converted are dropped.
                             const QImage picture = frame.toImage();
                             if (!picture.isNull())
                                 onFrame(picture);
                         },
                         Qt::DirectConnection);
    }
    ~TQtCameraDevice() override { Stop(); }

    QStringList DeviceNames() const override
    {
        QStringList names;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            names << d.description();
        return names;
    }
    QVector<TCameraFormat> Formats() const override
    {
        QVector<TCameraFormat> formats;
        if (!m_camera)
            return formats;
        // Keeps the order of videoFormats(), since a position in this list is the index Apply()
        // takes.
        for (const QCameraFormat &f : m_camera->cameraDevice().videoFormats())
            formats.append({f.resolution().width(), f.resolution().height(), double(f.maxFrameRate())});
        return formats;
    }
    bool Apply(int formatIndex) override
    {
        if (!m_camera)
            return false;
        const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
        // With three formats, indexes 0 to 2 pass; -1 and 3 are refused before at() could go out
        // of range.
        if (formatIndex < 0 || formatIndex >= formats.size())
            return false;
        m_camera->setCameraFormat(formats.at(formatIndex));
        return m_camera->error() == QCamera::NoError;
    }
    bool Start() override
    {
        if (!m_camera)
            return false;
        m_camera->start();
        return m_camera->error() == QCamera::NoError;
    }
    void Stop() override
    {
        if (m_camera)
            m_camera->stop();
    }

private:
    // Members are destroyed in reverse order, after Stop(): sink, session, then camera.
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QVideoSink> m_sink;
};

} // namespace

// The unmangled name must equal kCreateVoiceOutputSymbol, as it is looked up by string at run
// time. The caller owns the result.
extern "C" Q_DECL_EXPORT TVoiceOutput *pardexa_CreateVoiceOutput(QObject *owner)
{
    return new TMediaVoiceOutput(owner);
}

// The signature must match TCreateCameraDevice: a looked-up symbol carries no type, so the
// compiler cannot notice a difference.
extern "C" Q_DECL_EXPORT TCameraDevice *pardexa_CreateCameraDevice(std::function<void(const QImage &)> onFrame)
{
    return new TQtCameraDevice(std::move(onFrame));
}
