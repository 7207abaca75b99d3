#pragma once
// The picture viewer: one picture large with zoom, rotation, contrast,
// invert and greyscale as viewing aids. Either the single picture a caller
// hands over with its description, or every picture attachment of a patient
// with "上一张" and "下一张". It changes neither the database nor the
// caller's picture.

#include "UGloDefinition.h"
#include "UPictureAttachments.h"
#include "UPictureWidgets.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QSlider;

class TTuPianChaKanFrm : public QDialog
{
    Q_OBJECT
public:
    TTuPianChaKanFrm(QWidget *Owner, TmyUserSecurityData *usd, const QImage *tupian, const QString &miaosu,
                     qint64 bingrensn);

    qint64 m_bingrensn; // 0 or less: the single picture handed over
    TmyUserSecurityData *m_pUSD;

    TImageViewer *ImageViewer1;
    QLabel *Label_MiaoSu;
    QPushButton *CornerButton_ShangYiZhang;
    QPushButton *CornerButton_XiaYiZhang;
    TArcDial *ArcDial_RotateImage;
    QLabel *Label_RotateValue;
    QSlider *TrackBar_Contrast;
    QPushButton *Button_FanSe;
    QPushButton *Button_HuiJie;
    QPushButton *Button_HuiFuYuanTu;
    QPushButton *Button_Exit;

    const TPictureAttachments &Attachments() const { return m_attachments; }

public slots:
    void ArcDial_RotateImageChange(double degrees);
    void TrackBar_ContrastChange(int value);
    void Button_FanSeClick();
    void Button_HuiJieClick();
    void Button_HuiFuYuanTuClick();
    void CornerButton_ShangYiZhangClick();
    void CornerButton_XiaYiZhangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showCurrentAttachment();

    TPictureAttachments m_attachments;
    bool m_fitOnShow = false;
};
