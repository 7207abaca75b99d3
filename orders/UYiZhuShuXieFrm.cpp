/*
 * Puts the order-writing frame into a modal window, with a title bar of buttons above it and a
 * strip of patient labels below. The constructor builds everything and loads the frame once; from
 * then on the window holds no order data of its own. Both saving buttons meet in save(), which
 * asks the frame to store the order and closes the window only on success. The button, the
 * window's close box and reject() all cancel with the same result code, so a caller of exec() can
 * rely on that number alone.
 */
#include "UYiZhuShuXieFrm.h"
#include "UOrderWindowParts.h"

#include "UControlEffects.h"
#include "UFrame_YiZhuShuXie.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UOrderSheetWidgets.h"
#include "UEarlierTreatmentPopup.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TYiZhuShuXieFrm::TYiZhuShuXieFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 yizhujilusn,
                                 bool liulanmoshi)
    : QDialog(Owner), m_pUSD(usd), m_CurrentPatientData(pd), m_YiZHuJiLuSN(yizhujilusn), m_IfBrowseMode(liulanmoshi)
{
    setObjectName(QStringLiteral("YiZhuShuXieFrm"));
    setWindowTitle(QStringLiteral("门诊处方医嘱"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1080, 680);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Layout_TopTitle = Named(new TTitleRectangle(0xFFB1F47B, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFB7F96F, this), "Layout_TopTitle");
    auto *top = new QHBoxLayout(Layout_TopTitle);
    top->setContentsMargins(12, 4, 12, 4);
    Label_MainTitle = TitleBarLabel(Layout_TopTitle, QStringLiteral("门诊处方医嘱"));
    top->addWidget(Label_MainTitle);
    top->addStretch(1);
    Layout4 = Named(new QWidget(Layout_TopTitle), "Layout4");
    auto *buttons = new QHBoxLayout(Layout4);
    buttons->setContentsMargins(0, 0, 0, 0);
    Button_JiWangZhenLiao = TitleBarButton(Layout4, "Button_JiWangZhenLiao", QStringLiteral("查既往诊疗"));
    Button_Save = TitleBarButton(Layout4, "Button_Save", QStringLiteral("存盘返回"));
    Button_PushBacklog = TitleBarButton(Layout4, "Button_PushBacklog", QStringLiteral("推送待办"));
    Button_Cancel = TitleBarButton(Layout4, "Button_Cancel", QStringLiteral("取消"));
    for (QPushButton *b : {Button_JiWangZhenLiao, Button_Save, Button_PushBacklog, Button_Cancel})
        buttons->addWidget(b);
    connect(Button_JiWangZhenLiao, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_JiWangZhenLiaoClick);
    connect(Button_Save, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_SaveClick);
    connect(Button_PushBacklog, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_PushBacklogClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_CancelClick);
    top->addWidget(Layout4);
    layout->addWidget(Layout_TopTitle);

    Frame_YiZhuShuXie1 = new TFrame_YiZhuShuXie(this);
    Frame_YiZhuShuXie1->setObjectName(QStringLiteral("Frame_YiZhuShuXie1"));
    // The stretch of 1 gives the frame all spare height; the title and the status strip keep their
    // own.
    layout->addWidget(Frame_YiZhuShuXie1, 1);

    MainStatusBar = Named(new QWidget(this), "MainStatusBar");
    auto *status = new QHBoxLayout(MainStatusBar);
    status->setContentsMargins(8, 2, 8, 2);
    status->setSpacing(14);
    Label_XingMing = StatusBarLabel(MainStatusBar, "Label_XingMing");
    Label_XingBie = StatusBarLabel(MainStatusBar, "Label_XingBie");
    Label_NianLing = StatusBarLabel(MainStatusBar, "Label_NianLing");
    Label_HuiYuan = StatusBarLabel(MainStatusBar, "Label_HuiYuan", 0xFF008080);
    Label_TongXunDiZhi = StatusBarLabel(MainStatusBar, "Label_TongXunDiZhi");
    Label_JiWangShi = StatusBarLabel(MainStatusBar, "Label_JiWangShi");
    Label_GuoMinShi = StatusBarLabel(MainStatusBar, "Label_GuoMinShi", 0xFFB22222);
    for (QLabel *l : {Label_XingMing, Label_XingBie, Label_NianLing, Label_HuiYuan})
        status->addWidget(l);
    status->addStretch(1);
    for (QLabel *l : {Label_TongXunDiZhi, Label_JiWangShi, Label_GuoMinShi})
        status->addWidget(l);
    layout->addWidget(MainStatusBar);

    // This goes by the mode asked for. The frame may still turn read-only while loading, so the
    // buttons are looked at again after AttachToData.
    Button_Save->setVisible(!liulanmoshi);
    Button_PushBacklog->setVisible(!liulanmoshi);
    ShowPatientInStatusBar(pd, Label_XingMing, Label_XingBie, Label_NianLing, Label_TongXunDiZhi, Label_JiWangShi,
                           Label_GuoMinShi);

    QString memberName, memberType;
    Money percent;
    // Has to run before the frame is attached, because memberType is passed on to it below.
    MyDataModule->HuiYuan_HuoQuGeRenXinXi(pd.aac001.toInt(), memberName, memberType, percent);
    Label_HuiYuan->setText(memberType != _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan
                               ? memberName
                               : _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    // IfBrowseMode() of the frame is asked only after this call, since attaching is what settles
    // the mode.
    Frame_YiZhuShuXie1->AttachToData(usd, pd, yizhujilusn, liulanmoshi, memberType);
    // A charged order opens read-only whatever was asked: it has nothing to
    // save, so the window offers no saving.
    if (Frame_YiZhuShuXie1->IfBrowseMode()) {
        Button_Save->hide();
        Button_PushBacklog->hide();
    }
    // Created once and reused for each click; as a child of the window it is deleted with it.
    Popup_JiWangZhenLiao = new TEarlierTreatmentPopup(this);
}

TYiZhuShuXieFrm::~TYiZhuShuXieFrm() = default;

void TYiZhuShuXieFrm::save(bool push)
{
    // Both flags count: m_IfBrowseMode keeps what the caller asked for, while the frame also knows
    // about a charged order. The slots are public, so hiding the buttons alone would not stop a
    // direct call.
    if (m_IfBrowseMode || Frame_YiZhuShuXie1->IfBrowseMode())
        return;
    // A failed save keeps the window and the doctor's edits; the frame has
    // said why.
    if (Frame_YiZhuShuXie1->SaveMemTableToDB(push))
        done(push ? kSavedAndPushed : kSaved);
}

void TYiZhuShuXieFrm::Button_SaveClick()
{
    save(false);
}

void TYiZhuShuXieFrm::Button_PushBacklogClick()
{
    save(true);
}

void TYiZhuShuXieFrm::Button_CancelClick()
{
    done(kCancelled);
}

// QDialog's own reject() would end with 0, which is none of the three result codes. Its close
// event also calls reject(), so the close box ends here with 2.
void TYiZhuShuXieFrm::reject()
{
    done(kCancelled);
}

void TYiZhuShuXieFrm::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer a plain Escape with reject(). Accepting the event also keeps it from
    // travelling on to a parent widget; other keys keep their usual dialog behaviour.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TYiZhuShuXieFrm::Button_JiWangZhenLiaoClick()
{
    Popup_JiWangZhenLiao->ShowFor(m_CurrentPatientData.aac001.toLongLong(), Button_JiWangZhenLiao);
}
