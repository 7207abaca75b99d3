#include "UFrame_Main3D.h"

#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMain3DViews.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

TFrame_Main3D::TFrame_Main3D(QWidget *parent) : QFrame(parent), TMain3DClinic(new TMain3DScene(this))
{
    setObjectName(QStringLiteral("Frame_Main3D1"));
    setFrameShape(QFrame::NoFrame);
    Scene = Dummy_House->Scene();
    Scene->setObjectName(QStringLiteral("Viewport3D1_Scene"));

    // The board's memo is not shown as a widget of its own: the board's layer
    // in the model shows it.
    Memo_TiShi = new QPlainTextEdit(this);
    Memo_TiShi->setObjectName(QStringLiteral("Memo_TiShi"));
    Memo_TiShi->setReadOnly(true);
    Memo_TiShi->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_TiShi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_TiShi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo_TiShi->hide();
    connect(Memo_TiShi, &QPlainTextEdit::textChanged, this, &TFrame_Main3D::refreshBoard);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &TFrame_Main3D::Timer1Timer);

    m_backdropTimer = new QTimer(this);
    m_backdropTimer->setSingleShot(true);
    m_backdropTimer->setInterval(0);
    connect(m_backdropTimer, &QTimer::timeout, this, &TFrame_Main3D::renderBackdrop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Painted until the frame is attached: a window whose dashboard stays off
    // never holds an OpenGL view.
    useView(false);
    refreshBoard();

    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
        lower();
    }
}

TFrame_Main3D::~TFrame_Main3D() = default;

void TFrame_Main3D::useView(bool openGL)
{
    if (Viewport3D1 && openGL == m_openGL)
        return;
    if (Viewport3D1)
        Viewport3D1->removeEventFilter(this);
    m_openGL = openGL;
    // A context that fails after all: the painted view takes over.
    Viewport3D1 = ReplaceMain3DView(Viewport3D1, Scene, this, openGL, [this] { useView(false); });
    Viewport3D1->installEventFilter(this);
    layout()->addWidget(Viewport3D1);
    Viewport3D1->show();
    refreshBackdrop();
}

QString TFrame_Main3D::ReminderBoardText(const TReminderCounts &counts)
{
    const QStringList lines{
        FormatText(_ucsvFrame_Main3D_TiShiPing_KuCunDaoQi, {counts.KuCunDaoQi, kReminderExpiryDays}),
        FormatText(_ucsvFrame_Main3D_TiShiPing_KuCunDiLiang, {counts.KuCunDiLiang}),
        FormatText(_ucsvFrame_Main3D_TiShiPing_TeJiaHuoDong, {counts.TeJiaHuoDong}),
        FormatText(_ucsvFrame_Main3D_TiShiPing_QianFeiTiShi, {counts.QianFei, FormatMoney(counts.QianFeiJinE)}),
        FormatText(_ucsvFrame_Main3D_TiShiPing_GuaHaoDan, {counts.GuaHaoDan}),
        FormatText(_ucsvFrame_Main3D_TiShiPing_SuiFangDaiChuLi, {kReminderFollowUpDays, counts.SuiFang}),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void TFrame_Main3D::AttachToData(TmyUserSecurityData *usd)
{
    m_pUSD = usd;
    if (!usd)
        return;
    useView(TMain3DOpenGLView::Usable());

    const _TXiTongGuiZeCanShuRecord &rules = usd->XiTongGuiZeCanShuRec;
    Text3D_JiGouMingCheng->SetText(rules.GLO_JIGOUMINGCHENG);
    Text3D_ZuoZhenYiSheng->SetText(usd->UserName);
    const QString telephone = usd->UserTelNo.trimmed();
    Text3D_LianXiDianHua->SetText(telephone.isEmpty() ? rules.GLO_JIGOUDIANHUA : telephone);

    if (IniCfgDataModule) {
        TMain3DPose pose = TMain3DPose::FromSettings(
            IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_X),
            IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y),
            IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Position_X),
            IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Position_Y),
            IniCfgDataModule->ReadParamEntryDouble(_TSQLite_IniRec::Main3D_Scale));
        IniCfgDataModule->FlushAndClose();
        pose.RotationAngle_Z = Dummy_House->RotationAngle_Z();
        pose.Position_Z = Dummy_House->Position_Z();
        Dummy_House->SetPose(pose);
    }
    SetPhoto(usd->UserPicture);
    RefreshReminderMemo();
    Timer1->stop();
    Timer1->start();
    refreshBackdrop();
}

void TFrame_Main3D::SaveDataToConFig()
{
    // A frame that never showed data has no pose of the operator's to keep:
    // storing its neutral pose would wipe the stored one.
    if (!m_pUSD || !IniCfgDataModule)
        return;
    const TMain3DPose &pose = Dummy_House->Pose();
    IniCfgDataModule->WriteParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_X, pose.RotationAngle_X);
    IniCfgDataModule->WriteParamEntryDouble(_TSQLite_IniRec::Main3D_RotationAngle_Y, pose.RotationAngle_Y);
    IniCfgDataModule->WriteParamEntryDouble(_TSQLite_IniRec::Main3D_Position_X, pose.Position_X);
    IniCfgDataModule->WriteParamEntryDouble(_TSQLite_IniRec::Main3D_Position_Y, pose.Position_Y);
    IniCfgDataModule->WriteParamEntryDouble(_TSQLite_IniRec::Main3D_Scale, pose.StoredScale());
    IniCfgDataModule->FlushAndClose();
}

void TFrame_Main3D::RefreshReminderMemo()
{
    if (!MyDataModule)
        return;
    try {
        QString text = ReminderBoardText(MyDataModule->ReadReminderCounts());
        Memo_TiShi->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } catch (const EPardexaError &e) {
        // The board keeps what it showed; the operator learns why it did not change.
        TjzqFunPack::MessageBox_Error(e.message());
    }
}

void TFrame_Main3D::refreshBoard()
{
    // The memo's lines painted on the board. Not through the memo's own
    // painting: rendering a hidden widget lays out its whole window first,
    // which would start an OpenGL view before its window is on the screen.
    QImage board(kBoardPixels, QImage::Format_RGB32);
    board.fill(QColor(0x1d, 0x4f, 0x4a));
    QPainter p(&board);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(46);
    p.setFont(font);
    p.setPen(QColor(0xff, 0xf7, 0xda));
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height() + 8;
    int y = 30 + metrics.ascent();
    for (const QString &line : Memo_TiShi->toPlainText().split(QLatin1Char('\n'))) {
        p.drawText(QPoint(40, y), line);
        y += lineHeight;
    }
    p.end();
    Scene->SetTexture(kBoardTexture, board);
}

void TFrame_Main3D::refreshBackdrop()
{
    // Later, once: rendering the parent can send it the resize it still owes,
    // which would bring us straight back here.
    if (qobject_cast<TMain3DOpenGLView *>(Viewport3D1))
        m_backdropTimer->start();
}

void TFrame_Main3D::renderBackdrop()
{
    auto *view = qobject_cast<TMain3DOpenGLView *>(Viewport3D1);
    // A hidden parent would be laid out (and the view started) by rendering
    // it: its Show event brings us back.
    if (!view || size().isEmpty() || (parentWidget() && !parentWidget()->isVisible()))
        return;
    // What lies under the frame, without the frame and the other children.
    QImage backdrop(size(), QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(QColor(0x0B, 0x4F, 0x6C));
    if (QWidget *host = parentWidget()) {
        QPainter p(&backdrop);
        host->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    }
    view->SetBackdrop(backdrop);
}

bool TFrame_Main3D::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        refreshBackdrop();
    } else if (watched == parentWidget() && event->type() == QEvent::Show) {
        refreshBackdrop();
    } else if (watched == Viewport3D1) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Viewport3D1MouseMove(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::Wheel:
            Viewport3D1MouseWheel(static_cast<QWheelEvent *>(event));
            return true;
        case QEvent::MouseButtonPress:
            Viewport3D1MouseDown(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonDblClick:
            Viewport3D1DblClick(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::Resize:
            if (!parentWidget())
                refreshBackdrop();
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TFrame_Main3D::Viewport3D1MouseMove(QMouseEvent *event)
{
    const TMain3DPose::TMouseStep step =
        Dummy_House->Pose().MouseMoved(m_MouseMovePrevPoint, event->position(), event->buttons(), event->modifiers());
    if (step.Pose != Dummy_House->Pose())
        Dummy_House->SetPose(step.Pose);
    m_MouseMovePrevPoint = step.Prev;
}

void TFrame_Main3D::Viewport3D1MouseWheel(QWheelEvent *event)
{
    Dummy_House->SetPose(Dummy_House->Pose().Wheeled(event->angleDelta().y()));
    event->accept();
}

void TFrame_Main3D::Viewport3D1MouseDown(QMouseEvent *event)
{
    // Ctrl with a button turns or moves the model: no object is clicked then.
    if (event->modifiers() & Qt::ControlModifier)
        return;
    if (TMain3DObject *object = Scene->ObjectAt(event->position(), Viewport3D1->size()))
        emit object->MouseDown(event->globalPosition().toPoint(), event->button());
}

void TFrame_Main3D::Viewport3D1DblClick(QMouseEvent *event)
{
    if (Scene->ObjectAt(event->position(), Viewport3D1->size()) == Layer3D_TiShi)
        Memo_TiShiDblClick();
}

void TFrame_Main3D::Timer1Timer()
{
    // The picture frame turns once round. 360 degrees look like 0, so it
    // starts from 0 each time and turns again at every tick.
    try {
        Cube_GuaXiang->SetRotationAngle_Y(0);
        TjzqFunPack::AnimateFloat(Cube_GuaXiang, "RotationAngle_Y", 360, 3, TAnimationType::InOut,
                                  TInterpolationType::Back);
    } catch (const std::exception &) {
        // A picture that cannot turn stays as it is: it is decoration.
    }
}

void TFrame_Main3D::Memo_TiShiDblClick()
{
    RefreshReminderMemo();
}
