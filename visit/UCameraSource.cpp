/*
 * Supplies camera frames through one interface, either from a device created by the media module
 * or from a fake that paints its own. Settings are chosen by their index in Settings(), and frames
 * leave through FrameReady on a thread other than the user interface's. Without a device, the real
 * source offers empty lists and refuses to apply or start, so callers need no separate check for a
 * missing module.
 */
#include "UCameraSource.h"

#include "UMediaModule.h"

#include <thread>

// QString::number drops trailing zeros: 30.0 becomes "30", and 640, 480 and 29.97 give "640 x 480
// 29.97FPS".
QString TCaptureSetting::Text() const
{
    return QStringLiteral("%1 x %2  %3FPS").arg(width).arg(height).arg(QString::number(frameRate));
}

TQtCameraSource::TQtCameraSource(QObject *parent) : TCameraSource(parent)
{
    // The module is reached through a symbol looked up at run time, so the cast must match the
    // real signature of the function.
    const auto create = reinterpret_cast<TCreateCameraDevice>(MediaModule::Resolve(kCreateCameraDeviceSymbol));
    // The camera hands each frame over on its own thread; the picture
    // travels on queued to whoever shows it.
    if (create)
        m_device.reset(create([this](const QImage &frame) { emit FrameReady(frame); }));
}

TQtCameraSource::~TQtCameraSource()
{
    // The device's callback captures this, so it is told to stop while the source is still whole;
    // m_device is released after this body.
    Stop();
}

QStringList TQtCameraSource::DeviceNames() const
{
    return m_device ? m_device->DeviceNames() : QStringList();
}

QVector<TCaptureSetting> TQtCameraSource::Settings() const
{
    QVector<TCaptureSetting> settings;
    // Keeps the order of Formats(), because Apply passes the index on to the device unchanged.
    if (m_device)
        for (const TCameraFormat &f : m_device->Formats())
            settings.append({f.width, f.height, f.frameRate});
    return settings;
}

bool TQtCameraSource::Apply(int settingIndex)
{
    return m_device && m_device->Apply(settingIndex);
}

bool TQtCameraSource::Start()
{
    return m_device && m_device->Start();
}

void TQtCameraSource::Stop()
{
    if (m_device)
        m_device->Stop();
}

TFakeCameraSource::TFakeCameraSource(const QStringList &devices, const QVector<TCaptureSetting> &settings,
                                     QObject *parent)
    : TCameraSource(parent), m_devices(devices), m_settings(settings)
{
}

// A refused index leaves the earlier choice in force. With two settings, 0 and 1 are accepted.
bool TFakeCameraSource::Apply(int settingIndex)
{
    if (settingIndex < 0 || settingIndex >= m_settings.size())
        return false;
    m_applied = settingIndex;
    return true;
}

bool TFakeCameraSource::Start()
{
    // m_applied starts at -1, so Apply must have succeeded once before Start can.
    m_running = !m_devices.isEmpty() && m_applied >= 0;
    return m_running;
}

void TFakeCameraSource::Deliver(QRgb colour)
{
    if (!m_running)
        return;
    // at() stays in range, because running implies an index that Apply has checked, and m_settings
    // is not changed after construction.
    const TCaptureSetting s = m_settings.at(m_applied);
    QImage frame(s.width, s.height, QImage::Format_RGB32);
    frame.fill(colour);
    // As a camera does: from a thread of its own, without waiting for anyone.
    std::thread camera([this, frame] { emit FrameReady(frame); });
    // Waits for the emission, not for queued receivers: a queued slot runs once the receiver's
    // event loop turns, so a test must process events before looking at the picture.
    camera.join();
}
