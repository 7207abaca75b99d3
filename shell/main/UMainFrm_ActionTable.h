#pragma once
// The table of the main window's feature actions: which window each opens,
// how, and behind which right.

#include <QVector>

enum class TActionKind {
    Single,          // one window kept in its slot, owned by the application
    SingleMainOwned, // the same, owned by the main window
    Visit,           // a new visit window on every call
    Modal,           // modal dialog that frees itself when it closes
    ModalFreed,      // modal dialog the action frees right after it closes
};

enum class TActionSwitch { Always, TVApp, YiBao };

struct TMainActionEntry {
    const char *action;      // object name of the action, e.g. "Action_GuaHaoDengJi"
    const char *menu;        // menu title; a sub-menu as "menu/sub-menu"
    const char *caption;
    const char *windowClass; // the class the action opens
    TActionKind kind;
    int right;               // 0: no right check
    int alternativeRight;    // a second right that also suffices (0: none)
    TActionSwitch edition;   // the action does nothing while its edition switch is off
    bool onlyWhenAlone;      // refused while another window is open (backup)
    bool noSession;          // the window is created without the session
    bool applicationOwner;   // owned by the application instead of the main window
};

const QVector<TMainActionEntry> &MainActionTable();
const TMainActionEntry *FindMainAction(const char *action);

// The window actions, for the named handlers of the main window.
#define PARDEXA_MAIN_WINDOW_ACTIONS(X) \
    X(SanDaMuLuGuanHu) X(YuanGongJiShouQuanGuanHu) X(KeShiXinXiGuanHu) X(DaYinMuBanGuanLi) \
    X(JiDaFaPiaoGeShi) X(XiTongGuiZeCanShu) X(AnZhuoSheBeiLianJieQiao) X(AnZhuoTVAPPZhanShiPingGuanHu) \
    X(ShuJuBeiFenYuHuiFu) X(ChuLiDaiBan) X(YanFangHeChangYongYao) X(WoDeGongZuoBiJi) X(XueXiYuanDi) \
    X(GuaHaoDengJi) X(GuaHaoDanGuanHu) X(MenZhenJiuZhen) X(MenZhenSuiFangYuYue) X(MenZhenSuiFangZhiXing) \
    X(BingRenDangAnFengCun) X(YiXueZhengMingWenShuGuanLi) X(YiLiaoYongPinHuiSunDengJi) X(XiaoDuMieJunDengJi) \
    X(JiBingICDShouShuCaoZuoBianMa) X(YaoPinBuLiangFanYingJiShiJianBaoGao) X(ChuanRanBingBaoGaoKa) \
    X(WuPinRuKuDengJi) X(WuPinChuKu) X(YaoPinYangHuDengJi) X(KuCunPanDianDengJi) X(PinMuJinHuoJiHua) \
    X(KuCunYouXiaoQiDaoQiTiXing) X(KuCunDiLiangTiXing) X(GongHuoShangGuanLi) X(TiaoXingMaGuanLi) \
    X(HuaJiaShouFei) X(WuPinShouJiaTiaoZheng) X(TeJiaPinMuGuanHu) X(HuiYuanXinXiGuanLi) X(GeRenYuFuFeiGuanLi) \
    X(GeRenQianFeiGuanLi) X(CaiWuShouZhiLiuShuiDengZhang) X(YiBaoMuLuFuMaGuanHu) X(YiBaoJiGouFuMa) \
    X(BingRenDangAnChaXun) X(JiaTingDangChaXun) X(MenZhenDengJiRiZhiMingXiChaXun) X(GuaHaoJieZhenTongJiChaXun) \
    X(YiZhuChaXunTongJi) X(WuPinRuKuMingXiChaXun) X(WuPinRuKuHuiZongTongJi) X(WuPinChuKuMingXiChaXun) \
    X(WuPinChuKuHuiZongTongJi) X(YaoCaiRuKuChuKuChunLiangChaXun) X(YaoPinYangHuDengJiChaXun) \
    X(DangQianKuCunChaXun) X(KuCunPanDianMingXiChaXun) X(WuPinJiaGeTiaoZhengChaXun) X(ShouFeiDanJuChaXun) \
    X(ShouRuZhiChuHuiZong) X(YiCheXiaoShouFeiDanJuChaXun) X(YiCheXiaoMenZhenRiZhiChaXun) \
    X(YiCheXiaoYiZhuDanChaXun) X(LianXiZuoZhe)
