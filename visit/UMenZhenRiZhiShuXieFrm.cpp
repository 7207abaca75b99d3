/*
 * Builds and runs the modal dialog in which one outpatient record is written or changed. The
 * constructor creates both record editors, attaches the patient and the record key to the one the
 * Chinese-medicine flag asks for, and shuts the other off. Both saving buttons go through end(),
 * which lets the attached editor write and closes the dialog only when that worked. Cancelling, by
 * button, Escape or close button, ends in one result code without a write. Callers open the dialog
 * through ShowModalWindow, whose answer tells them how it ended.
 */
#include "UMenZhenRiZhiShuXieFrm.h"

#include "UEarlierTreatmentPopup.h"
#include "UFrame_MenZhenRiZhi_ShuXie.h"
#include "UGloResourceString_Visit.h"
#include "UOrderSheetWidgets.h"
#include "UOrderWindowParts.h"
#include "UPickerLaunchers.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Holds the one runner shared by all windows of this class. Being a function-local static, it is
// built at the first call, and it stays empty until SetModalRunner fills it.
TMenZhenRiZhiShuXieFrm::TModalRunner &modalRunner()
{
    static TMenZhenRiZhiShuXieFrm::TModalRunner runner;
    return runner;
}

} // namespace

// Stays in force for every later window; passing an empty function brings exec() back.
void TMenZhenRiZhiShuXieFrm::SetModalRunner(TModalRunner runner)
{
    modalRunner() = std::move(runner);
}

// An empty std::function tests false, so without a runner the dialog runs exec() and returns the
// code given to done(), for example 4 after a push.
int TMenZhenRiZhiShuXieFrm::ShowModalWindow()
{
    return modalRunner() ? modalRunner()(this) : exec();
}

TMenZhenRiZhiShuXieFrm::TMenZhenRiZhiShuXieFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                                               qint64 menzhenjilusn, bool IsZhongYi)
    : QDialog(Owner), m_pUSD(usd), m_CurrentPatientData(pd), m_menzhenjilusn(menzhenjilusn), m_ShiFouZhongYi(IsZhongYi)
{
    setObjectName(QStringLiteral("MenZhenRiZhiShuXieFrm"));
    setWindowTitle(QStringLiteral("门诊日志书写窗口"));
    // Setting the flags replaces the whole set, so the title bar offers maximize and close but no
    // minimize button.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1100, 780);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = Named(new TTitleRectangle(0xFFB1F47B, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFB7F96F, this), "Layout_TopTitle");
    auto *top = new QHBoxLayout(title);
    top->setContentsMargins(12, 4, 12, 4);
    Label_MainTitle = TitleBarLabel(title, QStringLiteral("门诊日志书写"));
    top->addWidget(Label_MainTitle);
    top->addStretch(1);
    Button_KanFuJianTu = TitleBarButton(title, "Button_KanFuJianTu", QStringLiteral("看附件图"));
    Button_KanFuJianTu->setToolTip(QStringLiteral("查看当前人员历次导入的附件图片"));
    Button_JiWangZhenLiao = TitleBarButton(title, "Button_JiWangZhenLiao", QStringLiteral("查既往诊疗"));
    Button_PushBacklog = TitleBarButton(title, "Button_PushBacklog", QStringLiteral("推送待办"));
    Button_Save = TitleBarButton(title, "Button_Save", QStringLiteral("存盘返回"));
    Button_Cancel = TitleBarButton(title, "Button_Cancel", QStringLiteral("取消"));
    for (QPushButton *b : {Button_KanFuJianTu, Button_JiWangZhenLiao, Button_PushBacklog, Button_Save, Button_Cancel})
        top->addWidget(b);
    connect(Button_KanFuJianTu, &QPushButton::clicked, this, &TMenZhenRiZhiShuXieFrm::Button_KanFuJianTuClick);
    connect(Button_JiWangZhenLiao, &QPushButton::clicked, this, &TMenZhenRiZhiShuXieFrm::Button_JiWangZhenLiaoClick);
    connect(Button_PushBacklog, &QPushButton::clicked, this, &TMenZhenRiZhiShuXieFrm::Button_PushBacklogClick);
    connect(Button_Save, &QPushButton::clicked, this, &TMenZhenRiZhiShuXieFrm::Button_SaveClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TMenZhenRiZhiShuXieFrm::Button_CancelClick);
    layout->addWidget(title);

    VertScrollBox_Editors = Named(new QScrollArea(this), "VertScrollBox_Editors");
    // The inner widget follows the width of the view, and only what does not fit in height has to
    // be scrolled.
    VertScrollBox_Editors->setWidgetResizable(true);
    VertScrollBox_Editors->setFrameShape(QFrame::NoFrame);
    auto *editors = new QWidget;
    auto *ev = new QVBoxLayout(editors);
    ev->setContentsMargins(0, 0, 0, 0);
    Frame_MenZhenRiZhi_ShuXieXY1 = new TFrame_MenZhenRiZhi_ShuXieXY(editors);
    Frame_MenZhenRiZhi_ShuXieXY1->setObjectName(QStringLiteral("Frame_MenZhenRiZhi_ShuXieXY1"));
    Frame_MenZhenRiZhi_ShuXieZhongYi1 = new TFrame_MenZhenRiZhi_ShuXieZhongYi(editors);
    Frame_MenZhenRiZhi_ShuXieZhongYi1->setObjectName(QStringLiteral("Frame_MenZhenRiZhi_ShuXieZhongYi1"));
    ev->addWidget(Frame_MenZhenRiZhi_ShuXieXY1);
    ev->addWidget(Frame_MenZhenRiZhi_ShuXieZhongYi1);
    // The scroll area takes ownership of the parentless widget here. Its layout and both editors
    // are put in first, because a layout added after this call would leave the content invisible.
    VertScrollBox_Editors->setWidget(editors);
    layout->addWidget(VertScrollBox_Editors, 1);

    auto *status = Named(new QWidget(this), "MainStatusBar");
    auto *sl = new QHBoxLayout(status);
    sl->setContentsMargins(8, 2, 8, 2);
    sl->setSpacing(14);
    Label_XingMing = StatusBarLabel(status, "Label_XingMing");
    Label_XingBie = StatusBarLabel(status, "Label_XingBie");
    Label_NianLing = StatusBarLabel(status, "Label_NianLing");
    Label_TongXunDiZhi = StatusBarLabel(status, "Label_TongXunDiZhi");
    Label_JiWangShi = StatusBarLabel(status, "Label_JiWangShi");
    Label_GuoMinShi = StatusBarLabel(status, "Label_GuoMinShi", 0xFFB22222);
    for (QLabel *l : {Label_XingMing, Label_XingBie, Label_NianLing, Label_TongXunDiZhi})
        sl->addWidget(l);
    sl->addStretch(1);
    sl->addWidget(Label_JiWangShi);
    sl->addWidget(Label_GuoMinShi);
    layout->addWidget(status);

    ShowPatientInStatusBar(pd, Label_XingMing, Label_XingBie, Label_NianLing, Label_TongXunDiZhi, Label_JiWangShi,
                           Label_GuoMinShi);

    // Exactly one editor is attached; the other is neither seen nor reached.
    TFrame_MenZhenRiZhi_ShuXie *used = IsZhongYi ? static_cast<TFrame_MenZhenRiZhi_ShuXie *>(Frame_MenZhenRiZhi_ShuXieZhongYi1)
                                                 : Frame_MenZhenRiZhi_ShuXieXY1;
    TFrame_MenZhenRiZhi_ShuXie *other = IsZhongYi ? static_cast<TFrame_MenZhenRiZhi_ShuXie *>(Frame_MenZhenRiZhi_ShuXieXY1)
                                                  : Frame_MenZhenRiZhi_ShuXieZhongYi1;
    // Only this editor learns of the patient and the record, so a save must go to it; Editor()
    // repeats the same choice for that purpose.
    used->AttachToData(m_pUSD, m_CurrentPatientData, m_menzhenjilusn);
    other->hide();
    other->setEnabled(false);
    Label_MainTitle->setText(IsZhongYi ? _ucsvMenZhenRiZhiShuXie_BiaoTi_ZhongYi : _ucsvMenZhenRiZhiShuXie_BiaoTi_XiYi);

    Popup_JiWangZhenLiao = new TEarlierTreatmentPopup(this);
    Popup_JiWangZhenLiao->SetFirstTab(1);
}

TMenZhenRiZhiShuXieFrm::~TMenZhenRiZhiShuXieFrm() = default;

// Chooses by the flag stored at construction. Changing m_ShiFouZhongYi later would send a save to
// the editor that was never attached.
TFrame_MenZhenRiZhi_ShuXie *TMenZhenRiZhiShuXieFrm::Editor() const
{
    if (m_ShiFouZhongYi)
        return Frame_MenZhenRiZhi_ShuXieZhongYi1;
    return Frame_MenZhenRiZhi_ShuXieXY1;
}

void TMenZhenRiZhiShuXieFrm::end(bool push)
{
    // A refused or failed write keeps the window and what was typed; for a
    // refused entry the editor has marked the input and said why.
    if (Editor()->SaveToDB(push))
        done(push ? mrPushed : mrSaved);
    else
        TjzqFunPack::MessageBox_Error(QStringLiteral("Error!"));
}

void TMenZhenRiZhiShuXieFrm::Button_SaveClick()
{
    end(false);
}

void TMenZhenRiZhiShuXieFrm::Button_PushBacklogClick()
{
    end(true);
}

void TMenZhenRiZhiShuXieFrm::Button_CancelClick()
{
    done(mrCancelled);
}

// QDialog sends Escape and the close button here. The inherited version would end with 0, a code
// callers of this window do not expect, so 2 is given as for the cancel button.
void TMenZhenRiZhiShuXieFrm::reject()
{
    done(mrCancelled);
}

void TMenZhenRiZhiShuXieFrm::Button_KanFuJianTuClick()
{
    TPickerLaunchers::ShowTuPianChaKanFrm(m_pUSD, nullptr, QString(), m_CurrentPatientData.aac001.toLongLong());
}

void TMenZhenRiZhiShuXieFrm::Button_JiWangZhenLiaoClick()
{
    Popup_JiWangZhenLiao->ShowFor(m_CurrentPatientData.aac001.toLongLong(), Button_JiWangZhenLiao);
}
