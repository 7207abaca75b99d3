/*
 * Shows the frames of a camera source in a dialog and copies the last one into the caller's image
 * on request. The constructor chooses the source and build() makes the controls and connects them;
 * the first show runs FormShow(), which lists the formats and starts the camera. Frames then
 * arrive through a queued signal and are kept in m_preview, where the photo button takes its
 * picture. Both ways out go through done(), which stops the source.
 */
#include "UShiPinCaiJiFrm.h"

#include "UOrderWindowParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Built at first use and shared by all dialogs. While it is empty, the constructor falls back to
// TQtCameraSource.
TShiPinCaiJiFrm::TSourceFactory &sourceFactory()
{
    static TShiPinCaiJiFrm::TSourceFactory factory;
    return factory;
}

} // namespace

void TShiPinCaiJiFrm::SetCameraSourceFactory(TSourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

TShiPinCaiJiFrm::TShiPinCaiJiFrm(QWidget *Owner, QImage *bm) : QDialog(Owner), m_bitmap(bm)
{
    // A factory may return null: the dialog then opens without a picture, since the code here
    // tests m_source before each use.
    m_source = sourceFactory() ? sourceFactory()(this) : new TQtCameraSource(this);
    build();
}

// The source must outlive the dialog, because the destructor still calls Stop() on it.
TShiPinCaiJiFrm::TShiPinCaiJiFrm(QWidget *Owner, QImage *bm, TCameraSource *source)
    : QDialog(Owner), m_bitmap(bm), m_source(source)
{
    build();
}

TShiPinCaiJiFrm::~TShiPinCaiJiFrm()
{
    // The camera stops on the user-interface thread before the dialog goes.
    if (m_source)
        m_source->Stop();
}

void TShiPinCaiJiFrm::build()
{
    setObjectName(QStringLiteral("ShiPinCaiJiFrm"));
    setWindowTitle(QStringLiteral("视频采集"));
    resize(720, 600);
    auto *layout = new QVBoxLayout(this);
    ImageControl_ToCamera = Named(new QLabel(this), "ImageControl_ToCamera");
    ImageControl_ToCamera->setAlignment(Qt::AlignCenter);
    ImageControl_ToCamera->setMinimumSize(640, 480);
    ImageControl_ToCamera->setStyleSheet(QStringLiteral("background: #202020; color: #C0C0C0;"));
    ImageControl_ToCamera->setText(QStringLiteral("没有视频画面"));
    layout->addWidget(ImageControl_ToCamera, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("视频设备"), this));
    ComboBox_SheBei = Named(new QComboBox(this), "ComboBox_SheBei");
    ComboBox_SheBei->setMinimumWidth(160);
    bar->addWidget(ComboBox_SheBei);
    bar->addWidget(new QLabel(QStringLiteral("采集格式"), this));
    ComboBox_CaptureSettings = Named(new QComboBox(this), "ComboBox_CaptureSettings");
    ComboBox_CaptureSettings->setMaxVisibleItems(20);
    ComboBox_CaptureSettings->setMinimumWidth(170);
    bar->addWidget(ComboBox_CaptureSettings);
    bar->addStretch(1);
    Button_TakePhoto = Named(new QPushButton(QStringLiteral("拍一张"), this), "Button_TakePhoto");
    Button_Exit = Named(new QPushButton(QStringLiteral("退出"), this), "Button_Exit");
    for (QPushButton *b : {Button_TakePhoto, Button_Exit}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    // The device choice only informs: the picture is the default camera's.
    ComboBox_SheBei->clear();
    if (m_source)
        ComboBox_SheBei->addItems(m_source->DeviceNames());
    if (ComboBox_SheBei->count() > 0 && ComboBox_SheBei->currentIndex() < 0)
        ComboBox_SheBei->setCurrentIndex(0);

    connect(Button_TakePhoto, &QPushButton::clicked, this, &TShiPinCaiJiFrm::Button_TakePhotoClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TShiPinCaiJiFrm::reject);
    connect(ComboBox_CaptureSettings, &QComboBox::currentIndexChanged, this,
            &TShiPinCaiJiFrm::ComboBox_CaptureSettingsChange);
    if (m_source)
        // Queued: a frame waits in the user-interface thread's queue; the
        // camera thread goes on at once.
        connect(m_source, &TCameraSource::FrameReady, this, &TShiPinCaiJiFrm::CameraComponent1SampleBufferReady,
                Qt::QueuedConnection);
}

void TShiPinCaiJiFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window restored from minimised gets a show event too; running FormShow() again would throw
    // away the chosen format.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TShiPinCaiJiFrm::FormShow()
{
    if (!m_source || ComboBox_SheBei->count() == 0)
        return;
    m_source->Stop();
    {
        // Filling the box and setting its index change the current entry; unblocked, each change
        // would run ComboBox_CaptureSettingsChange() and restart the camera halfway through the
        // setup.
        const QSignalBlocker quiet(ComboBox_CaptureSettings);
        m_CaptureSettringList = m_source->Settings();
        ComboBox_CaptureSettings->clear();
        for (const TCaptureSetting &s : m_CaptureSettringList)
            ComboBox_CaptureSettings->addItem(s.Text());
        // The box and the source count formats alike, and the last one is the starting choice: of
        // five formats, index 4. An empty list gives -1 and ends before Apply().
        const int last = int(m_CaptureSettringList.size()) - 1;
        if (last < 0 || !m_source->Apply(last)) {
            m_source->Stop();
            return;
        }
        ComboBox_CaptureSettings->setCurrentIndex(last);
    }
    if (!m_source->Start())
        m_source->Stop();
}

void TShiPinCaiJiFrm::ComboBox_CaptureSettingsChange()
{
    const int index = ComboBox_CaptureSettings->currentIndex();
    if (!m_source || ComboBox_CaptureSettings->count() == 0 || index < 0)
        return;
    // The format is changed only while the camera stands still. If either step fails, the camera
    // stays stopped.
    m_source->Stop();
    if (!m_source->Apply(index) || !m_source->Start())
        m_source->Stop();
}

void TShiPinCaiJiFrm::CameraComponent1SampleBufferReady(const QImage &frame)
{
    // A frame that cannot be shown is dropped.
    if (frame.isNull())
        return;
    // The frame is kept at full size for the photo and only the label gets a scaled one: 1280x720
    // in a 640x480 label is drawn as 640x360.
    m_preview = frame;
    ImageControl_ToCamera->setPixmap(QPixmap::fromImage(frame).scaled(ImageControl_ToCamera->size(), Qt::KeepAspectRatio,
                                                                      Qt::FastTransformation));
}

void TShiPinCaiJiFrm::Button_TakePhotoClick()
{
    // Before the first frame there is nothing to take, so the dialog stays open.
    if (m_preview.isNull())
        return;
    // copy() gives the caller pixels of its own, independent of the preview.
    if (m_bitmap)
        *m_bitmap = m_preview.copy();
    done(1);
}

// Overridden because QDialog would return 0; callers get 2 for a cancel.
void TShiPinCaiJiFrm::reject()
{
    done(2);
}

void TShiPinCaiJiFrm::done(int result)
{
    if (m_source)
        m_source->Stop();
    QDialog::done(result);
}

void TShiPinCaiJiFrm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
