/*
 * Brings the program up and down and tells the window registry how to build the feature windows.
 * The TProgramModules constructor creates the modules one after another and publishes each data
 * module through a global pointer; the main window comes last, because it runs the login and needs
 * the others while it is being built. The destructor goes the opposite way. RegisterFeatureWindows
 * stores factories under class names, the same texts that stand in the windowClass column of the
 * action table, and sets a few hooks through which windows reach one another.
 */
#include "UProgramStart.h"

#include "UFRDataModule.h"
#include "UIniCfgDataModule.h"
#include "UDBServerSniffer.h"
#include "UMainDataModule.h"
#include "UMainFrm.h"
#include "UMediaDataModule.h"
#include "UPickerLaunchers.h"
#include "UPrintFrame.h"
#include "UStyleDataModule.h"
#include "UWindowRegistry.h"
#include "UWoDeGongZuoBiJiFrm.h"
#include "ULoginFrm.h"
// Administration windows.
#include "UDeptManageFrm.h"
#include "UHouTaiShuJuGuanHuFrm.h"
#include "ULianXiZuoZheFrm.h"
#include "UShuJuBeiFenYuHuiFuFrm.h"
#include "UUserManageFrm.h"
#include "UXiTongGuiZeCanShuFrm.h"
#include "UXueXiYuanDiFrm.h"
// Printing and export.
#include "UDaYinMuBanGuanLiFrm.h"
// Doctor's orders.
#include "UYanFangHeQiTaYiZhuFrm.h"
// Front desk
#include "UHuaJiaShouFeiFrm.h"
#include "UJiDaFaPiaoTaoDaGeShiFrm.h"
#include "UGuaHaoDanGuanHuFrm.h"
#include "UGuaHaoDengJiGuanLiFrm.h"
// The backlog.
#include "UBacklogProcessDlg.h"
// Android bridge and TV display.
#include "UAnZhuoLianJieQiaoChengXuFrm.h"
#include "UAnZhuoTVZhanShiPingGuanHuFrm.h"
// Public-health reports and clinic queries.
#include "UArchiveListFrm.h"
#include "UBingRenDangAnFengCunGuanLiFrm.h"
#include "UHuiYuanXinXiGuanHuFrm.h"
#include "UShouFeiDanJuChaXunFrm.h"
#include "UYiCheXiaoShouFeiDanJuChaXunFrm.h"
#include "UChuanRanBingBaoGaoKaFrm.h"
#include "UGuaHaoJieZhenTongJiChaXunFrm.h"
#include "UJiBingICDShouShuCaoZuoBianMaFrm.h"
#include "UMenZhenDengJiRiZhiChaXunFrm.h"
#include "UYaoPinBuLiangFanYingJiShiJianBaoGaoFrm.h"
#include "UYiCheXiaoMenZhenDengJiRiZhiChaXun.h"
#include "UYiCheXiaoYiZhuDanChaXunFrm.h"
#include "UYiZhuDanChaXunTongJiFrm.h"
#include "UYiXueZhengMingWenShuGuanLiFrm.h"
// Catalogue and inventory.
#include "UF3MLGuanLiFrm.h"
#include "UGongHuoShangGuanLiFrm.h"
#include "UTiaoXingMaGuanLi.h"
#include "UYiBaoDingDianJiGouFuMa.h"
#include "UYiBaoMuLuFuMaFrm.h"
// Stock views and the stock keeper's registers.
#include "UKuCunChaXunFrm.h"
#include "UKuCunDiLiangTiXingFrm.h"
#include "UKuCunYouXiaoQiDaoQiTiXingFrm.h"
#include "UPinMuJinHuoJiHuaFrm.h"
#include "UXiaoDuMieJunDengJi.h"
#include "UYaoCaiRuKuChuKuZongHeChaXunFrm.h"
#include "UYiLiaoYongPinHuiSunDengJiFrm.h"
#include "UWuPinRuKuDengJiFrm.h"
#include "UWuPinRuKuHuiZongFrm.h"
// Outpatient visit and follow-ups.
#include "UMenZhenJiuZhenFrm.h"
#include "UMenZhenSuiFangYuYueFrm.h"
#include "UMenZhenSuiFangZhiXingFrm.h"

#include "URotatingLog.h"

#include <QTimer>


// Owns the modules; the global pointers only refer to them. Members are destroyed in reverse order
// of declaration, so main goes first and settings last, the same order the destructor follows by
// hand. If a constructor throws during start-up, the body of ~TProgramModules does not run and
// this declaration order alone decides how the finished modules are released. Keep a new member
// below everything it depends on.
struct TProgramModules::Modules {
    std::unique_ptr<TIniCfgDataModule> settings;
    std::unique_ptr<TStyleDataModule> style;
    std::unique_ptr<TMediaDataModule> media;
    std::unique_ptr<TFRDataModule> reports;
    std::unique_ptr<TMyDataModule> data;
    std::unique_ptr<TMainFrm> main;
};

// Starts with all six pointers empty and fills them from top to bottom. Each global is set as soon
// as its module is complete, so a later module may use the earlier ones through their globals, but
// not the other way round.
TProgramModules::TProgramModules() : m(std::make_unique<Modules>())
{
    // Each module is complete before the next one is created; the network
    // helpers are class-level and need no instance.
    m->settings = std::make_unique<TIniCfgDataModule>();
    IniCfgDataModule = m->settings.get();
    // Why a write was refused or failed stays beside the settings file.
    TRotatingLog::Install(ProgramFolder() + QStringLiteral("pardexa.log"));
    // From here on the log is installed; only the settings module is built without it.
    m->style = std::make_unique<TStyleDataModule>();
    StyleDataModule = m->style.get();
    m->media = std::make_unique<TMediaDataModule>();
    MediaDataModule = m->media.get();
    m->reports = std::make_unique<TFRDataModule>();
    FRDataModule = m->reports.get();
    // The data module receives the bare settings pointer, so the settings must be created before
    // it and outlive it. The destructor keeps to this by releasing data well before settings.
    m->data = std::make_unique<TMyDataModule>(m->settings.get());
    MyDataModule = m->data.get();
    // The database engine starts while the main window is built: the login
    // window needs the database at once.
    m->data->OpenConnectionAhead();
    // The main window runs the login while it is created; it is shown once
    // an operator has logged in.
    m->main = std::make_unique<TMainFrm>();
    m->main->show();
}

// Takes the modules down in reverse order of creation. Each step is written out, instead of being
// left to the members, so that the wait for the probes and the clearing of the globals fall at the
// right points between the releases.
TProgramModules::~TProgramModules()
{
    // The main window goes while all data modules and their globals are still in place, since its
    // code, such as the recent-patients menu, uses them without a null check.
    m->main.reset();
    // A server search may still have probes out: they end within their
    // time-outs and must not outlive the program.
    TServerProbeThreads::WaitForAll();
    // The global is cleared before the module is destroyed, here and in the pairs below. Code that
    // runs during the destruction and tests the pointer, as TMainFrm::ApplySkin does with
    // StyleDataModule, then finds null and not a half-destroyed object.
    MyDataModule = nullptr;
    m->data.reset();
    FRDataModule = nullptr;
    m->reports.reset();
    MediaDataModule = nullptr;
    m->media.reset();
    StyleDataModule = nullptr;
    m->style.reset();
    IniCfgDataModule = nullptr;
    m->settings.reset();
    // Last of all, so that messages written while the modules are being destroyed still reach the
    // log file.
    TRotatingLog::Uninstall();
}

// Registers factories only; no window is created here. The lambdas capture nothing and look up
// MainFrm when they run, so the registration itself does not need the main window to exist. A
// class must be registered before an action first asks for it.
void TProgramModules::RegisterFeatureWindows()
{
    auto &registry = TWindowRegistry::Instance();
    // The pattern for the entries below: the key is the class name as text, and the owner and the
    // session arrive when the window is opened. The compiler cannot compare the key with the
    // action table, so a class renamed in one place must be renamed in the other.
    registry.Register(QStringLiteral("TWoDeGongZuoBiJiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TWoDeGongZuoBiJiFrm(owner, usd);
    });
    // Administration windows.
    registry.Register(QStringLiteral("TUserManageFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TUserManageFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TDeptManageFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TDeptManageFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TXueXiYuanDiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        // Besides returning the window, this points the global XueXiYuanDiFrm at it. The global is
        // set after the constructor has finished and names the window created last. The factories
        // for the template, charging, registration and registration-slip windows do the same with
        // their globals.
        return XueXiYuanDiFrm = new TXueXiYuanDiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TXiTongGuiZeCanShuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TXiTongGuiZeCanShuFrm(owner, usd);
    });
    // Stock clearing offers the backup window first, through the main
    // window's action (with its right and its only-window check), once the
    // rule window has closed.
    TXiTongGuiZeCanShuFrm::BackupWindowAvailable = [] {
        // Asked anew at each call, so the answer is no while there is no main window or no backup
        // window is registered. The text must equal the key used for TShuJuBeiFenYuHuiFuFrm below;
        // a mismatch would make the offer disappear without any error.
        return MainFrm && TWindowRegistry::Instance().Has(QStringLiteral("TShuJuBeiFenYuHuiFuFrm"));
    };
    TXiTongGuiZeCanShuFrm::OpenBackupWindow = [] {
        // The zero timer lets the caller return first and runs the action from the event loop.
        // MainFrm is also the timer's context object: if the main window is destroyed before the
        // timer fires, Qt drops the call.
        if (MainFrm)
            QTimer::singleShot(0, MainFrm, [] { MainFrm->Action_ShuJuBeiFenYuHuiFuExecute(); });
    };
    registry.Register(QStringLiteral("TLianXiZuoZheFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TLianXiZuoZheFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TShuJuBeiFenYuHuiFuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TShuJuBeiFenYuHuiFuFrm(owner, usd);
    });
    // The login reaches the console only through this hook. As the login runs inside the TMainFrm
    // constructor, the hook helps it only if it has been set before that window is built.
    TLoginFrm::SetMaintenanceConsoleOpener(ShowMaintenanceConsole);
    // Printing and export.
    registry.Register(QStringLiteral("TDaYinMuBanGuanLiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return DaYinMuBanGuanLiFrm = new TDaYinMuBanGuanLiFrm(owner, usd);
    });
    // The print frames take their template through the template choice:
    // the category's one preferred template, otherwise the chooser.
    TPrintFrame::SetTemplateChooser(&TPickerLaunchers::ShowDaYinMuBanXuanZeFrm);
    // Doctor's orders.
    registry.Register(QStringLiteral("TYanFangHeQiTaYiZhuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TYanFangHeQiTaYiZhuFrm(owner, usd);
    });
    // The backlog: records and orders put aside, taken up in their editors.
    registry.Register(QStringLiteral("TBacklogProcessDlg"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TBacklogProcessDlg(owner, usd);
    });
    // Android bridge and TV display.
    registry.Register(QStringLiteral("TAnZhuoLianJieQiaoChengXuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TAnZhuoLianJieQiaoChengXuFrm(owner, usd);
    });
    // Registered whatever the edition is. What holds this window back is the TVApp switch in its
    // action table row, unlike the insurance windows further down, which are not even registered
    // without their interface.
    registry.Register(QStringLiteral("TAnZhuoTVZhanShiPingGuanHuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TAnZhuoTVZhanShiPingGuanHuFrm(owner, usd);
    });
    // Catalogue and inventory.
    registry.Register(QStringLiteral("TF3MLGuanLiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TF3MLGuanLiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TGongHuoShangGuanLiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TGongHuoShangGuanLiFrm(owner, usd);
    });
    // This key has no Frm at its end, and neither have those of TXiaoDuMieJunDengJi,
    // TYiCheXiaoMenZhenDengJiRiZhiChaXun and TYiBaoDingDianJiGouFuMa. The action table spells them
    // the same way, so do not add the ending on one side only.
    registry.Register(QStringLiteral("TTiaoXingMaGuanLi"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TTiaoXingMaGuanLi(owner, usd);
    });
    // Front desk: the charging desk, one instance at a time.
    registry.Register(QStringLiteral("THuaJiaShouFeiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        // The factory itself would build a second window if asked again. Keeping to one instance
        // is the task of the kind Single in the action table.
        return HuaJiaShouFeiFrm = new THuaJiaShouFeiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TGuaHaoDengJiGuanLiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return GuaHaoDengJiGuanLiFrm = new TGuaHaoDengJiGuanLiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TGuaHaoDanGuanHuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return GuaHaoDanGuanHuFrm = new TGuaHaoDanGuanHuFrm(owner, usd);
    });
    // The session parameter has no name because this window's constructor takes just the owner.
    // Its row in the action table fits this with noSession set.
    registry.Register(QStringLiteral("TJiDaFaPiaoTaoDaGeShiFrm"), [](QWidget *owner, TmyUserSecurityData *) -> QWidget * {
        return new TJiDaFaPiaoTaoDaGeShiFrm(owner);
    });
    // Stock views and the stock keeper's registers.
    registry.Register(QStringLiteral("TKuCunChaXunFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TKuCunChaXunFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TKuCunYouXiaoQiDaoQiTiXingFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TKuCunYouXiaoQiDaoQiTiXingFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TKuCunDiLiangTiXingFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TKuCunDiLiangTiXingFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TPinMuJinHuoJiHuaFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TPinMuJinHuoJiHuaFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TYaoCaiRuKuChuKuZongHeChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYaoCaiRuKuChuKuZongHeChaXunFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TYiLiaoYongPinHuiSunDengJiFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYiLiaoYongPinHuiSunDengJiFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TXiaoDuMieJunDengJi"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TXiaoDuMieJunDengJi(owner, usd);
    });
    // Stock documents.
    registry.Register(QStringLiteral("TWuPinRuKuDengJiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TWuPinRuKuDengJiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TWuPinRuKuHuiZongFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TWuPinRuKuHuiZongFrm(owner, usd);
    });
    // Public-health reports and clinic queries.
    registry.Register(QStringLiteral("TJiBingICDShouShuCaoZuoBianMaFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TJiBingICDShouShuCaoZuoBianMaFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TBingRenDangAnFengCunGuanLiFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TBingRenDangAnFengCunGuanLiFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm(owner, usd);
                      });
    // Action and class names differ here: Action_BingRenDangAnChaXun opens this class, and
    // Action_JiaTingDangChaXun opens TJiaTingDangAnChaXunFrm below. Look a window up by the class
    // column, not by the action's name.
    registry.Register(QStringLiteral("TBingRenJiChuXinXiChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TBingRenJiChuXinXiChaXunFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TJiaTingDangAnChaXunFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TJiaTingDangAnChaXunFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TYiXueZhengMingWenShuGuanLiFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYiXueZhengMingWenShuGuanLiFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TMenZhenDengJiRiZhiChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TMenZhenDengJiRiZhiChaXunFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TGuaHaoJieZhenTongJiChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TGuaHaoJieZhenTongJiChaXunFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TYiCheXiaoMenZhenDengJiRiZhiChaXun"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYiCheXiaoMenZhenDengJiRiZhiChaXun(owner, usd);
                      });
    registry.Register(QStringLiteral("TYiCheXiaoYiZhuDanChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYiCheXiaoYiZhuDanChaXunFrm(owner, usd);
                      });
    registry.Register(QStringLiteral("TYiZhuDanChaXunTongJiFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TYiZhuDanChaXunTongJiFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TChuanRanBingBaoGaoKaFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TChuanRanBingBaoGaoKaFrm(owner, usd);
    });
    // The clinic's books at the front desk.
    registry.Register(QStringLiteral("THuiYuanXinXiGuanHuFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new THuiYuanXinXiGuanHuFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TShouFeiDanJuChaXunFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TShouFeiDanJuChaXunFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TYiCheXiaoShouFeiDanJuChaXunFrm"),
                      [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                          return new TYiCheXiaoShouFeiDanJuChaXunFrm(owner, usd);
                      });
    // The insurance windows exist only in the edition with the insurance interface.
    if (_TAPPConfig_Rec::IfYiBaoJieKou) {
        // The flag is read once, during registration, so changing it later neither adds nor
        // removes these two windows. Without the interface the registry has no entry for them, and
        // their table rows carry the YiBao switch, which stops the actions as well.
        registry.Register(QStringLiteral("TYiBaoMuLuFuMaFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
            return new TYiBaoMuLuFuMaFrm(owner, usd);
        });
        registry.Register(QStringLiteral("TYiBaoDingDianJiGouFuMa"),
                          [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
                              return new TYiBaoDingDianJiGouFuMa(owner, usd);
                          });
    }
    // Outpatient visit: a new visit window for every call (on a patient from
    // the recent-patients list), and the follow-up windows.
    registry.RegisterVisit([](QWidget *owner, TmyUserSecurityData *usd, qint64 patient) -> QWidget * {
        // The visit has a registration of its own because its factory takes a third argument, the
        // patient's number, which the ordinary factories have no place for. No global is set,
        // since several visit windows can exist side by side.
        return new TMenZhenJiuZhenFrm(owner, usd, patient);
    });
    // The follow-up windows are ordinary entries again: they take no patient number and are of
    // kind Single in the action table.
    registry.Register(QStringLiteral("TMenZhenSuiFangYuYueFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TMenZhenSuiFangYuYueFrm(owner, usd);
    });
    registry.Register(QStringLiteral("TMenZhenSuiFangZhiXingFrm"), [](QWidget *owner, TmyUserSecurityData *usd) -> QWidget * {
        return new TMenZhenSuiFangZhiXingFrm(owner, usd);
    });
}
