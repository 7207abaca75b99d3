/*
 * Shows one picture at a time in a modal window and lets the user vary how it is seen. The
 * constructor builds the controls and chooses the source by patient number: above 0 it opens the
 * attachment list, otherwise it takes the picture handed over. The two step buttons move the list
 * and then call showCurrentAttachment(), which loads the content and writes the caption. Rotation
 * goes from the dial to the viewer, while contrast, invert and greyscale share SetEffects(), where
 * each call replaces the effect before it.
 */
#include "UTuPianChaKanFrm.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// The tupian pointer may be null; it is read only in this constructor and not kept.
TTuPianChaKanFrm::TTuPianChaKanFrm(QWidget *Owner, TmyUserSecurityData *usd, const QImage *tupian,
                                   const QString &miaosu, qint64 bingrensn)
    : QDialog(Owner), m_bingrensn(bingrensn), m_pUSD(usd)
{
    setObjectName(QStringLiteral("TuPianChaKanFrm"));
    setWindowTitle(QStringLiteral("图片查看"));
    setModal(true);

    ImageViewer1 = new TImageViewer(this);
    Label_MiaoSu = new QLabel(this);
    Label_MiaoSu->setObjectName(QStringLiteral("Label_MiaoSu"));
    Label_MiaoSu->setAlignment(Qt::AlignCenter);
    Label_MiaoSu->setWordWrap(true);

    CornerButton_ShangYiZhang = new QPushButton(QStringLiteral("上一张"), this);
    CornerButton_ShangYiZhang->setObjectName(QStringLiteral("CornerButton_ShangYiZhang"));
    CornerButton_XiaYiZhang = new QPushButton(QStringLiteral("下一张"), this);
    CornerButton_XiaYiZhang->setObjectName(QStringLiteral("CornerButton_XiaYiZhang"));

    ArcDial_RotateImage = new TArcDial(this);
    ArcDial_RotateImage->setObjectName(QStringLiteral("ArcDial_RotateImage"));
    ArcDial_RotateImage->setToolTip(QStringLiteral("对当前图片旋转不同角度展示"));
    ArcDial_RotateImage->setFixedSize(84, 84);
    Label_RotateValue = new QLabel(QStringLiteral("0°"), this);
    Label_RotateValue->setObjectName(QStringLiteral("Label_RotateValue"));
    Label_RotateValue->setAlignment(Qt::AlignCenter);

    TrackBar_Contrast = new QSlider(Qt::Horizontal, this);
    TrackBar_Contrast->setObjectName(QStringLiteral("TrackBar_Contrast"));
    TrackBar_Contrast->setRange(50, 200); // contrast 0.5 to 2.0 in hundredths
    // This means a contrast of 1.2. It is set before the signal is connected, so opening the
    // window does not run TrackBar_ContrastChange(); the viewer hears of a contrast only when the
    // slider moves.
    TrackBar_Contrast->setValue(120);
    TrackBar_Contrast->setMinimumWidth(160);

    Button_FanSe = new QPushButton(QStringLiteral("反色(影像片)"), this);
    Button_FanSe->setObjectName(QStringLiteral("Button_FanSe"));
    Button_HuiJie = new QPushButton(QStringLiteral("灰阶(扫描件)"), this);
    Button_HuiJie->setObjectName(QStringLiteral("Button_HuiJie"));
    Button_HuiFuYuanTu = new QPushButton(QStringLiteral("恢复原图"), this);
    Button_HuiFuYuanTu->setObjectName(QStringLiteral("Button_HuiFuYuanTu"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Buttons in a QDialog are auto-default, so Enter could press one by accident. The loop finds
    // only buttons that already exist, so a new button must be created above it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(ArcDial_RotateImage, &TArcDial::ValueChanged, this, &TTuPianChaKanFrm::ArcDial_RotateImageChange);
    connect(TrackBar_Contrast, &QSlider::valueChanged, this, &TTuPianChaKanFrm::TrackBar_ContrastChange);
    connect(Button_FanSe, &QPushButton::clicked, this, &TTuPianChaKanFrm::Button_FanSeClick);
    connect(Button_HuiJie, &QPushButton::clicked, this, &TTuPianChaKanFrm::Button_HuiJieClick);
    connect(Button_HuiFuYuanTu, &QPushButton::clicked, this, &TTuPianChaKanFrm::Button_HuiFuYuanTuClick);
    connect(CornerButton_ShangYiZhang, &QPushButton::clicked, this, &TTuPianChaKanFrm::CornerButton_ShangYiZhangClick);
    connect(CornerButton_XiaYiZhang, &QPushButton::clicked, this, &TTuPianChaKanFrm::CornerButton_XiaYiZhangClick);
    connect(Button_Exit, &QPushButton::clicked, this, [this] { done(1); });

    auto *tools = new QHBoxLayout;
    tools->addWidget(CornerButton_ShangYiZhang);
    tools->addWidget(CornerButton_XiaYiZhang);
    tools->addSpacing(16);
    auto *dial = new QVBoxLayout;
    dial->setSpacing(0);
    dial->addWidget(ArcDial_RotateImage, 0, Qt::AlignHCenter);
    dial->addWidget(Label_RotateValue);
    tools->addLayout(dial);
    tools->addWidget(new QLabel(QStringLiteral("旋转图片"), this));
    tools->addSpacing(16);
    tools->addWidget(new QLabel(QStringLiteral("对比度"), this));
    tools->addWidget(TrackBar_Contrast);
    tools->addWidget(Button_FanSe);
    tools->addWidget(Button_HuiJie);
    tools->addWidget(Button_HuiFuYuanTu);
    tools->addStretch();
    tools->addWidget(Button_Exit);

    auto *main = new QVBoxLayout(this);
    // The stretch of 1 gives the viewer the spare height; caption and tools keep their own.
    main->addWidget(ImageViewer1, 1);
    main->addWidget(Label_MiaoSu);
    main->addLayout(tools);
    resize(1100, 760);

    // In attachment mode tupian and miaosu are ignored. A patient without attachments gets an
    // empty viewer, and the step buttons then do nothing.
    if (m_bingrensn > 0) {
        // Every attachment of the patient; the list stands on the oldest.
        m_attachments.Open(*MyDataModule, m_bingrensn);
        if (m_attachments.Count() > 0)
            showCurrentAttachment();
    } else {
        if (tupian && !tupian->isNull()) {
            ImageViewer1->SetPicture(*tupian);
            // Asks showEvent() to fit once more, because the fit below runs before the window has
            // been laid out.
            m_fitOnShow = true;
            ImageViewer1->BestFit();
            Label_MiaoSu->setText(miaosu);
        }
        CornerButton_ShangYiZhang->hide();
        // Hiding alone would not stop click() from reaching the slot; disabling does.
        CornerButton_ShangYiZhang->setEnabled(false);
        CornerButton_XiaYiZhang->hide();
        CornerButton_XiaYiZhang->setEnabled(false);
    }
}

void TTuPianChaKanFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is cleared on first use, so a later show event, such as restoring a minimised
    // window, does not undo the user's zoom.
    if (m_fitOnShow) {
        // The viewer has its real size only now.
        m_fitOnShow = false;
        ImageViewer1->BestFit();
    }
}

// The list must be open and stand on a row; the constructor and both step buttons check this
// first. Loading can fail twice, on reading the content or on decoding it, and both end in the
// same branch.
void TTuPianChaKanFrm::showCurrentAttachment()
{
    QBuffer ms;
    bool loaded = MyDataModule->ReadAttachmentContent(m_attachments.LiuShuiSN(), ms);
    QImage picture;
    if (loaded)
        loaded = picture.loadFromData(ms.data());
    // A picture that cannot be read is not shown under another's caption:
    // the viewer is emptied and the description says so.
    if (loaded)
        ImageViewer1->SetPicture(picture);
    else
        ImageViewer1->ClearPicture();
    // Taken after the viewer was filled or emptied, so the size in the caption can't belong to the
    // picture shown before.
    const QImage &shown = ImageViewer1->Picture();
    // The values fill the text by position: time, width, height, size, summary. Changing their
    // order changes the caption.
    QString text = FormatText(_ucsvTuPianChaKan_FuJianTu_MiaoSu,
                              {m_attachments.ImportTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                               shown.width(), shown.height(), m_attachments.MegaSize(), m_attachments.Summary()});
    // The note is added to the normal caption, so the time and summary still tell which attachment
    // failed.
    if (!loaded)
        text += QLatin1Char(' ') + _ucsvTuPianChaKan_FuJianTu_WuFaJiaZai;
    Label_MiaoSu->setText(text);
}

void TTuPianChaKanFrm::CornerButton_ShangYiZhangClick()
{
    // At the first picture the click ends here, without loading the same content again.
    if (!m_attachments.IsOpen() || m_attachments.Count() == 0 || m_attachments.Bof())
        return;
    m_attachments.Prior();
    showCurrentAttachment();
}

void TTuPianChaKanFrm::CornerButton_XiaYiZhangClick()
{
    // The counterpart of the check for going back, with Eof() as the limit.
    if (!m_attachments.IsOpen() || m_attachments.Count() == 0 || m_attachments.Eof())
        return;
    m_attachments.Next();
    showCurrentAttachment();
}

void TTuPianChaKanFrm::ArcDial_RotateImageChange(double degrees)
{
    // Only the label is rounded: 29.6 reads 30° while the viewer gets 29.6. The label follows the
    // dial even when there is no picture to turn.
    Label_RotateValue->setText(QStringLiteral("%1°").arg(qRound(degrees)));
    if (ImageViewer1->HasPicture())
        ImageViewer1->SetRotationAngle(degrees);
}

void TTuPianChaKanFrm::TrackBar_ContrastChange(int value)
{
    // The slider counts in hundredths, so 150 becomes 1.5. The factor is set first, then the
    // contrast effect is switched on, which also ends invert or greyscale.
    ImageViewer1->SetContrast(value / 100.0);
    ImageViewer1->SetEffects(true, false, false);
}

void TTuPianChaKanFrm::Button_FanSeClick()
{
    // Replaces the contrast effect but leaves the slider where it is; moving the slider brings
    // contrast back and ends the inversion.
    ImageViewer1->SetEffects(false, true, false);
}

void TTuPianChaKanFrm::Button_HuiJieClick()
{
    ImageViewer1->SetEffects(false, false, true);
}

void TTuPianChaKanFrm::Button_HuiFuYuanTuClick()
{
    ImageViewer1->SetEffects(false, false, false);
    ImageViewer1->BestFit();
    // The dial is animated back to 0, not the viewer, so the angle label and the picture follow
    // through ArcDial_RotateImageChange(). A dial already at 0 needs no animation.
    if (!qFuzzyIsNull(ArcDial_RotateImage->Value()))
        TjzqFunPack::AnimateFloat(ArcDial_RotateImage, "Value", 0, 0.5, TAnimationType::InOut,
                                  TInterpolationType::Back);
}

void TTuPianChaKanFrm::reject()
{
    // QDialog also comes here when the window is closed from its title bar, so that answers 2 as
    // well, while the exit button answers 1.
    done(2); // Esc
}
