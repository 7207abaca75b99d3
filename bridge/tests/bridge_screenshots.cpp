// Draws the bridge's windows on a fresh database for a person to look at:
// the TV display content window, one picture per page, and the bridge
// control window (stopped, allowed, and refused a taken port with its
// message):
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bridge/bridge_screenshots /tmp/bridge_screens
#include "TestProgramFolder.h"
#include "UAnZhuoLianJieQiaoChengXuFrm.h"
#include "UAnZhuoTVZhanShiPingGuanHuFrm.h"
#include "UPardexaApplication.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QApplication>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

void save(QWidget *w, const QString &folder, const QString &name)
{
    // The slide between pages runs its course first.
    QTest::qWait(400);
    w->grab().save(folder + QLatin1Char('/') + name);
}

QByteArray poster()
{
    QImage image(640, 360, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 128));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(40);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("秋季流感疫苗接种"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    TPardexaApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/bridge_screens");
    QDir().mkpath(out);
    TestProgramFolder folder;
    TMyDataModule &dm = folder.Data();
    dm.FDConnection_MainFireBird.Open();
    TmyUserSecurityData usd;
    usd.UserSN = 1;

    QByteArray picture = poster();
    QBuffer stream(&picture);
    stream.open(QIODevice::ReadOnly);
    dm.TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(&usd, &stream);
    dm.TVZhanShiPingGuiZe_ShangChuanZhanShiTuPian(&usd, &stream);
    dm.TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&usd, QStringLiteral("本诊所周日上午照常应诊，下午休息。"));
    dm.TVZhanShiPingGuiZe_ShangChuanZhanShiWenZi(&usd, QStringLiteral("请保持安静，听到叫号后到对应诊室就诊。"));
    dm.TVZhanShiPingGuiZe_BaoCun(&usd, QStringLiteral("排队叫号"), QStringLiteral("请耐心等候叫号"),
                                 QStringLiteral("祝您早日康复"), QStringLiteral("模糊"), 20, 0xFFFF4500u, 5, true,
                                 true, true, false, true, 24, 0xFF008080u, 0xFFFFFF00u, 16, 16);

    TAnZhuoTVZhanShiPingGuanHuFrm window(nullptr, &usd);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    save(&window, out, QStringLiteral("tv_queue.png"));
    window.RadioButton_ZhanShiPing_WenZi->setChecked(true);
    save(&window, out, QStringLiteral("tv_texts.png"));
    window.RadioButton_ZhanShiPing_TuPian->setChecked(true);
    save(&window, out, QStringLiteral("tv_pictures.png"));

    TAnZhuoLianJieQiaoChengXuFrm bridge(nullptr, &usd);
    bridge.setAttribute(Qt::WA_DeleteOnClose, false);
    bridge.show();
    save(&bridge, out, QStringLiteral("bridge_control.png"));

    // Allowed, on a port of its own (the machine may run a bridge already).
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    bridge.m_ServerContainer->DSTCPServerTransport1.BindAddress = QHostAddress::LocalHost;
    bridge.m_ServerContainer->DSTCPServerTransport1.Port = port;
    bridge.RadioButton_LianJie->setChecked(true);
    save(&bridge, out, QStringLiteral("bridge_allowed.png"));

    // Refused, then allowed while another program holds the port: the
    // message the operator sees, over the window.
    bridge.RadioButton_DuanKai->setChecked(true);
    QTcpServer other;
    other.listen(QHostAddress::LocalHost, port);
    QTimer::singleShot(400, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            const QRect r = box->frameGeometry().united(bridge.frameGeometry());
            box->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                .save(out + QStringLiteral("/bridge_port_taken.png"));
            box->close();
        }
    });
    bridge.RadioButton_LianJie->setChecked(true);
    return 0;
}
