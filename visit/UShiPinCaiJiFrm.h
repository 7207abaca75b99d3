#pragma once
// The camera dialog "视频采集": the live picture of the default camera and
// one still picture handed to the caller. Modal; its result is 1 (OK) after
// a picture was taken into the caller's image, 2 (cancel) from "退出", Esc
// or closing. The caller's image changes only on OK.

#include "UCameraSource.h"

#include <QDialog>
#include <QImage>
#include <QVector>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

class TShiPinCaiJiFrm : public QDialog
{
    Q_OBJECT
public:
    // The source is the system's camera unless a test installed a factory.
    TShiPinCaiJiFrm(QWidget *Owner, QImage *bm);
    // The dialog on a source of the caller's (not owned).
    TShiPinCaiJiFrm(QWidget *Owner, QImage *bm, TCameraSource *source);
    ~TShiPinCaiJiFrm() override;

    using TSourceFactory = std::function<TCameraSource *(QObject *owner)>;
    static void SetCameraSourceFactory(TSourceFactory factory);

    QImage *m_bitmap = nullptr;
    QVector<TCaptureSetting> m_CaptureSettringList;

    QLabel *ImageControl_ToCamera = nullptr;
    QComboBox *ComboBox_SheBei = nullptr;
    QComboBox *ComboBox_CaptureSettings = nullptr;
    QPushButton *Button_TakePhoto = nullptr;
    QPushButton *Button_Exit = nullptr;

    // The last frame shown.
    const QImage &Preview() const { return m_preview; }
    TCameraSource *Source() const { return m_source; }

public slots:
    void FormShow();
    void ComboBox_CaptureSettingsChange();
    void CameraComponent1SampleBufferReady(const QImage &frame);
    void Button_TakePhotoClick();
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void build();

    TCameraSource *m_source = nullptr;
    QImage m_preview;
    bool m_shown = false;
};
