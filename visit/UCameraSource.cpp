#include "UCameraSource.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <thread>

QString TCaptureSetting::Text() const
{
    return QStringLiteral("%1 x %2  %3FPS").arg(width).arg(height).arg(QString::number(frameRate));
}

TQtCameraSource::TQtCameraSource(QObject *parent) : TCameraSource(parent)
{
    if (QMediaDevices::videoInputs().isEmpty())
        return;
    m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    // The sink reports on the camera's thread: the frame becomes a picture
    // there, and the picture travels on queued.
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame &frame) {
                const QImage picture = frame.toImage();
                if (!picture.isNull())
                    emit FrameReady(picture);
            },
            Qt::DirectConnection);
}

TQtCameraSource::~TQtCameraSource()
{
    Stop();
}

QStringList TQtCameraSource::DeviceNames() const
{
    QStringList names;
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        names << d.description();
    return names;
}

QVector<TCaptureSetting> TQtCameraSource::Settings() const
{
    QVector<TCaptureSetting> settings;
    if (!m_camera)
        return settings;
    for (const QCameraFormat &f : m_camera->cameraDevice().videoFormats())
        settings.append({f.resolution().width(), f.resolution().height(), double(f.maxFrameRate())});
    return settings;
}

bool TQtCameraSource::Apply(int settingIndex)
{
    if (!m_camera)
        return false;
    const QList<QCameraFormat> formats = m_camera->cameraDevice().videoFormats();
    if (settingIndex < 0 || settingIndex >= formats.size())
        return false;
    m_camera->setCameraFormat(formats.at(settingIndex));
    return m_camera->error() == QCamera::NoError;
}

bool TQtCameraSource::Start()
{
    if (!m_camera)
        return false;
    m_camera->start();
    return m_camera->error() == QCamera::NoError;
}

void TQtCameraSource::Stop()
{
    if (m_camera)
        m_camera->stop();
}

TFakeCameraSource::TFakeCameraSource(const QStringList &devices, const QVector<TCaptureSetting> &settings,
                                     QObject *parent)
    : TCameraSource(parent), m_devices(devices), m_settings(settings)
{
}

bool TFakeCameraSource::Apply(int settingIndex)
{
    if (settingIndex < 0 || settingIndex >= m_settings.size())
        return false;
    m_applied = settingIndex;
    return true;
}

bool TFakeCameraSource::Start()
{
    m_running = !m_devices.isEmpty() && m_applied >= 0;
    return m_running;
}

void TFakeCameraSource::Deliver(QRgb colour)
{
    if (!m_running)
        return;
    const TCaptureSetting s = m_settings.at(m_applied);
    QImage frame(s.width, s.height, QImage::Format_RGB32);
    frame.fill(colour);
    // As a camera does: from a thread of its own, without waiting for anyone.
    std::thread camera([this, frame] { emit FrameReady(frame); });
    camera.join();
}
