#pragma once
// Where the camera dialog's pictures come from: the system's default camera
// through Qt Multimedia (in the media module, UMediaModule.h, loaded when a
// camera is first looked through), or, in tests, a source that hands over
// given frames. A source delivers its frames on a thread of its own; whoever shows
// them connects FrameReady queued, so the camera thread never waits for the
// user-interface thread.

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <memory>

class TCameraDevice;

// One capture setting a camera offers.
struct TCaptureSetting {
    int width = 0;
    int height = 0;
    double frameRate = 0;
    // "1280 x 720  30FPS": the frame rate in its shortest decimal form.
    QString Text() const;
};

class TCameraSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The video capture devices of the system (the choice only informs:
    // the picture comes from the default camera).
    virtual QStringList DeviceNames() const = 0;
    // The settings the camera offers, in its order.
    virtual QVector<TCaptureSetting> Settings() const = 0;
    // False when the camera refuses it.
    virtual bool Apply(int settingIndex) = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;

signals:
    // A new frame, emitted on the source's own thread.
    void FrameReady(const QImage &frame);
};

// The system's default camera through Qt Multimedia, in the media module;
// no device at all when the module cannot be loaded.
class TQtCameraSource : public TCameraSource
{
    Q_OBJECT
public:
    explicit TQtCameraSource(QObject *parent = nullptr);
    ~TQtCameraSource() override;
    QStringList DeviceNames() const override;
    QVector<TCaptureSetting> Settings() const override;
    bool Apply(int settingIndex) override;
    bool Start() override;
    void Stop() override;

private:
    std::unique_ptr<TCameraDevice> m_device;
};

// A source that delivers the frames it is given, each of the size of the
// setting applied, from a thread of its own. Without devices it starts
// nothing.
class TFakeCameraSource : public TCameraSource
{
    Q_OBJECT
public:
    TFakeCameraSource(const QStringList &devices, const QVector<TCaptureSetting> &settings, QObject *parent = nullptr);
    QStringList DeviceNames() const override { return m_devices; }
    QVector<TCaptureSetting> Settings() const override { return m_settings; }
    bool Apply(int settingIndex) override;
    bool Start() override;
    void Stop() override { m_running = false; }
    bool Running() const { return m_running; }
    int Applied() const { return m_applied; }
    // Delivers one frame of the applied size in the colour, from another
    // thread; nothing while stopped.
    void Deliver(QRgb colour);

private:
    QStringList m_devices;
    QVector<TCaptureSetting> m_settings;
    int m_applied = -1;
    bool m_running = false;
};
