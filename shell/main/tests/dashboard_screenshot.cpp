// A picture of the main window with the dashboard, for a person to look at:
//   dashboard_screenshot OUTPUT.png [WIDTH HEIGHT [ROTATION_X ROTATION_Y SCALE]]
// Under an X server (xvfb-run) it shows the real window and takes the
// screen's picture of it, OpenGL included; on the offscreen platform it
// draws the window into the picture. It prints which view the dashboard used.
#include "TestProgramFolder.h"
#include "UFrame_Main3D.h"
#include "UGloResourceString.h"
#include "UMainFrm.h"
#include "UPardexaApplication.h"
#include "UjzqFunPack.h"

#include <QDate>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdio>

namespace {

// A clinic with something to remind of: an expired batch, a low item, a
// running special price, two documents in arrears, today's slips and
// follow-ups.
void fillClinic(TMyDataModule &dm)
{
    const QStringList statements{
        QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, R_LASTMODIFYTIME, "
                       "SHIFOUXITONGGUANLI, KCSL, YPSLBJ) VALUES (900001, '西药', '阿莫西林胶囊', 'g1', FALSE, FALSE, FALSE, "
                       "LOCALTIMESTAMP, FALSE, 2, 10)"),
        QStringLiteral("INSERT INTO G_KC_R2 (MINGXIJILUSN, MLSN, RUKUSHULIANG, SHENGYUSHULIANG, JJ, YOUXIAORIQI) "
                       "VALUES (900001, 900001, 2, 2, 1.5, DATEADD(-1 DAY TO CURRENT_DATE))"),
        QStringLiteral("INSERT INTO G_3MMX_A4B1 (MINGXIJILUSN, MLSN, KAISHISHIJIAN, JIEZHISHIJIAN, DENGJIRENSN, "
                       "DENGJISHIJIAN, YUANJIA, TEJIA) VALUES (900001, 900001, DATEADD(-1 DAY TO LOCALTIMESTAMP), "
                       "DATEADD(1 DAY TO LOCALTIMESTAMP), 1, LOCALTIMESTAMP, 3, 2)"),
        QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, XJ_A2K2, XJ_A2K3) VALUES (900001, 120.5, 20)"),
        QStringLiteral("INSERT INTO G_AE23_A1 (SHOUFEIDANJUHAO, XJ_A2K2, XJ_A2K3) VALUES (900002, 36, 0)"),
        QStringLiteral("INSERT INTO G_GUAHAO_A1 (DANJUHAO, YUYUESHIJIAN) VALUES (900001, CURRENT_DATE)"),
        QStringLiteral("INSERT INTO G_GUAHAO_A1 (DANJUHAO, YUYUESHIJIAN) VALUES (900002, CURRENT_DATE)"),
        QStringLiteral("INSERT INTO G_SF_A1 (SUIFANGJILUHAO, BINGRENSN, YUYUERIQI) VALUES (900001, 1, CURRENT_DATE)"),
    };
    for (const QString &sql : statements)
        SqlKit(dm).APPExeDelUpdSQLWithouParam(sql);
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TPardexaApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const int width = argc > 3 ? std::atoi(argv[2]) : 1500;
    const int height = argc > 3 ? std::atoi(argv[3]) : 940;

    TestProgramFolder folder;
    folder.Data().FDConnection_MainFireBird.Open();
    fillClinic(folder.Data());

    TmyUserSecurityData &usd = *jzqCurrentUserUSD;
    usd.UserSN = 1;
    usd.UserName = QStringLiteral("李明远");
    usd.UserDeptName = QStringLiteral("中医内科");
    usd.UserTelNo = QStringLiteral(" 0571-8888 6666 ");
    usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG = QStringLiteral("仁和中西医结合门诊部");
    usd.XiTongGuiZeCanShuRec.LOCAL_ZHUJIEMIAN3DDAOHANG = true;
    TMainFrm::SetLoginDialogRunner([](TMainFrm *) { return int(mrOk); });

    TMainFrm frm;
    frm.setGeometry(0, 0, width, height);
    if (argc > 6) {
        TMain3DPose pose;
        pose.RotationAngle_X = std::atof(argv[4]);
        pose.RotationAngle_Y = std::atof(argv[5]);
        pose.Scale = std::atof(argv[6]);
        frm.Frame_Main3D1->Dummy_House->SetPose(pose);
    }
    frm.show();
    // A window in the thumbnail strip, which lies over the dashboard.
    QWidget registration;
    registration.setWindowTitle(QStringLiteral("挂号登记"));
    registration.resize(900, 600);
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(&registration, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
    QTest::qWait(1500);
    QImage picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        picture = frm.screen()->grabWindow(frm.winId()).toImage();
    }
    else
        picture = frm.grab().toImage();
    const bool saved = picture.save(QString::fromLocal8Bit(argv[1]));
    std::printf("%s: %s view, %dx%d\n", argv[1], frm.Frame_Main3D1->UsesOpenGL() ? "OpenGL" : "painted",
                picture.width(), picture.height());
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(&registration, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
    TMainFrm::SetLoginDialogRunner(nullptr);
    return saved ? 0 : 1;
}
