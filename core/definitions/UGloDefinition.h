#pragma once
// Definitions every part of the program shares: build constants, the id
// catalogues of rights and workstation settings, the session of the logged-in
// operator, the shared parameter block, the patient master record, the two
// bus messages and the thin wrapper over the C library calls.

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

class QObject;

#ifndef PARDEXA_NET_VERSION
#define PARDEXA_NET_VERSION 0
#endif
#ifndef PARDEXA_YIBAO_JIEKOU
#define PARDEXA_YIBAO_JIEKOU 0
#endif
#ifndef PARDEXA_ANDROID_PHONE
#define PARDEXA_ANDROID_PHONE 1
#endif
#ifndef PARDEXA_ANDROID_TV
#define PARDEXA_ANDROID_TV 1
#endif

// Build and configuration constants (edition switches come from the build).
struct _TAPPConfig_Rec {
    static constexpr int APP_V1 = 0;
    static constexpr int APP_V2 = 978;
    static constexpr const char *SQLite_DB_FileName = "dbvelt.db3";
    static constexpr const char *Firebird_DB_FileName = "TAVO_DATA.FDB";
    static constexpr const char *Firebird_LinuxEmb_Temp_SubFolder = "tmp_fb";
    static constexpr const char *Firebird_LinuxEmb_DependenceLib_SubFolder = "ov_dependence";
    static constexpr const char *JiGouMingCheng_JianCheng = "Corlan综合门诊";
    static constexpr const char *JiGouMingCheng_QuanCheng = "Corlan综合门诊";
    static constexpr bool IfNetVersion = PARDEXA_NET_VERSION != 0;
    static constexpr bool IfYiBaoJieKou = PARDEXA_YIBAO_JIEKOU != 0;
    static constexpr bool IfAndriod_PhoneAPP = PARDEXA_ANDROID_PHONE != 0;
    static constexpr bool IfAndriod_TVAPP = PARDEXA_ANDROID_TV != 0;
};

struct _TTVApp_LianJieXinXi_Rec {
    static constexpr int TVAPP_MIN_Version = 523;
    static constexpr int TVAPP_MAX_Version = 523;
};

struct _TTeShuYongTuZiDuan_Rec {
    // Supplier number carried by stock documents that stocktaking creates.
    static constexpr int GongHuoShang_PanDianYingKui = 510100009;
};

// Right ids: the keys of the operator's rights and of the rights tables.
struct _TQuanXian_Rec {
    static constexpr int SanDaMuLuGuanHu = 10010;
    static constexpr int CaoZuoYuanJiShouQuanGuanHu = 10020;
    static constexpr int KeShiXinXiGuanHu = 10030;
    static constexpr int DaYinYangShiMuBanGuanHu = 10040;
    static constexpr int ShuJuBeiFenYuHuanYuan = 10050;
    static constexpr int YeWuGuiZeJiCanShuPeiZhi = 10060;
    static constexpr int YeWuGuiZe_QingKongKuCun = 10061;
    static constexpr int TVAPPZhanShiPingNeiRong = 10070;
    static constexpr int AnZhuoLianJieQiao = 10071;
    static constexpr int ChaXunJieGuoDaoChuDianZiBiao = 10080;
    static constexpr int RuKuDengJi = 10310;
    static constexpr int CheXiaoJinHuoRuKu = 10311;
    static constexpr int JinHuoRuKuJiuCuo = 10312;
    static constexpr int JinHuoRuKuMingXiChaXun = 10313;
    static constexpr int JinHuoRuKuHuiZongTongJi = 10314;
    static constexpr int ChuKuDengJi = 10330;
    static constexpr int CheXiaoWuPinChuKu = 10331;
    static constexpr int WuPinChuKuMingXiChaXun = 10332;
    static constexpr int WuPinChuKuHuiZongTongJi = 10333;
    static constexpr int GongHuoShangGuanHu = 10350;
    static constexpr int TiaoMaXinXiGuanHu = 10360;
    static constexpr int YiBaoMuLuFuMaGuanHu = 10361;
    static constexpr int YiBaoJiGouFuMaGuanHu = 10362;
    static constexpr int JiBingICDShouShuCaoZuoBianMa = 10363;
    static constexpr int DangQianKuCunLiangChaXun = 10370;
    static constexpr int YaoCaiRuKuChuKuCunLiangChaXun = 10371;
    static constexpr int YaoPinYangHuDengJi = 10380;
    static constexpr int YaoPinYangHuChaXun = 10390;
    static constexpr int KuCunPanDianDengJi = 10400;
    static constexpr int KuCunPanDianChaXun = 10410;
    static constexpr int KuCunPanDianGuanHu = 10420;
    static constexpr int KuCunYouXiaoQiDaoQiTiXing = 10430;
    static constexpr int KuCunDiLiangTiXing = 10440;
    static constexpr int PinMuJinHuoJiHua = 10450;
    static constexpr int HuaJiaShouFei = 10610;
    static constexpr int CheXiaoShouFeiDan = 10611;
    static constexpr int ShouFeiDanChaXun = 10612;
    static constexpr int ShouFeiShiTiaoJia = 10613;
    static constexpr int ShouFeiShiHuiYuanJia = 10614;
    static constexpr int YiCheXiaoShouFeiDanChaXun = 10615;
    static constexpr int JiaGeTiaoZhengGuanHu = 10630;
    static constexpr int JiaGeTiaoZhengChaXun = 10631;
    static constexpr int TeJiaPinMuGuanHu = 10632;
    static constexpr int GeRenYuFuFeiGuanHu = 10640;
    static constexpr int GeRenQianFeiHuiKuan = 10650;
    static constexpr int GeRenQianFeiHeXiao = 10660;
    static constexpr int HuiYuanXinXiGuanHU = 10670;
    static constexpr int CaiWuShouZhiLiuShuiDengZhang = 10680;
    static constexpr int ShouRuZhiChuHuiZong = 10690;
    static constexpr int GuaHaoDengJi = 10810;
    static constexpr int GuaHaoDanGuanHu = 10820;
    static constexpr int JieZhenGuaHaoDan = 10830;
    static constexpr int JieZhenGuaHaoDanChaXunTongJi = 10831;
    static constexpr int MenZhenSuiFangYuYueDengJi = 10840;
    static constexpr int MenZhenSuiFangZhiXing = 10850;
    static constexpr int MenZhenDengJiRiZhiShuXie = 10870;
    static constexpr int MenZhenDengJiRiZhiShenQian = 10871;
    static constexpr int MenZhenDengJiRiZhiCheXiaoShenQian = 10872;
    static constexpr int MenZhenDengJiRiZhiShanChuBenRen = 10880;
    static constexpr int MenZhenDengJiRiZhiShanChuTaRen = 10890;
    static constexpr int MenZhenDengJiRiZhiChaXun = 10891;
    static constexpr int MenZhenDengJiRiZhiYiShanChuChaXun = 10892;
    static constexpr int YiZhuShuXie = 10900;
    static constexpr int YiZhuShuXieShiTiaoJia = 10910;
    static constexpr int YiZhuShuXieShiHuiYuanJia = 10911;
    static constexpr int YiZhuShanChuBenRen = 10920;
    static constexpr int YiZhuShanChuTaRen = 10930;
    static constexpr int YiZhuShuYeDanDaYin = 10931;
    static constexpr int YiZhuChaXunTongJi = 10932;
    static constexpr int YiZhuZhiLiaoDanDaYin = 10933;
    static constexpr int YiZhuYiCheXiaoChaXun = 10934;
    static constexpr int YiZhuJianChaJianYanDanDaYin = 10935;
    static constexpr int FuJianZiLiaoCaiJi = 10940;
    static constexpr int FuJianZiLiaoShanChuBenRen = 10950;
    static constexpr int FuJianZiLiaoShanChuTaRen = 10960;
    static constexpr int JianKangJianCeDengJi = 10970;
    static constexpr int JianKangJianCeShanChuBenRen = 10980;
    static constexpr int JianKangJianCeShanChuTaRen = 10990;
    static constexpr int FengCunBingRenDangAn = 11000;
    static constexpr int BingRenJiChuXinXiChaXun = 11010;
    static constexpr int JiaTingDangAnChaXun = 11020;
    static constexpr int YiLiaoYongPinHuiSunDengJi = 12010;
    static constexpr int XiaoDuMieJunDengJi = 12020;
    static constexpr int YiXueZhengMingWenShuGuanLi = 12030;
    static constexpr int YaoPinBuLiangFanYingJiShiJianBaoGao = 12040;
    static constexpr int ChuanRanBingBaoGaoKa = 12050;
};

// One catalogued right: id and stored label, in the catalogue's order.
struct TRightCatalogueEntry {
    int id;
    QString label;
};
// The full rights catalogue, ordered by id.
const QVector<TRightCatalogueEntry> &RightsCatalogue();

// Workstation setting ids (the settings store's keys). There is no 202.
struct _TSQLite_IniRec {
    static constexpr int ParamEntry_BuildVersion = 1;
    static constexpr int BeiJingTuPian = 10;
    static constexpr int UIRender = 20;
    static constexpr int UIRender_EnforceDX9 = 21;
    static constexpr int UIRender_DXSoftWare = 22;
    static constexpr int NeedPrintPreview = 30;
    static constexpr int NeedPrintDialog = 31;
    static constexpr int ShouFeiDanMoRenChuKuFangShi = 32;
    static constexpr int ZhuJieMian3DDaoHang = 33;
    static constexpr int ZhuJieMianPiFuXuHao = 34;
    static constexpr int ZhuJieMianSuoLueTu_XianShi = 35;
    static constexpr int ZhuJieMianSuoLueTu_WeiZhi = 36;
    static constexpr int KaiYiZhu_ShouFei_XianShiYouKuCun = 40;
    static constexpr int BackupFolder = 100;
    static constexpr int FBServerIP = 200;
    static constexpr int FBServerPort = 201;
    static constexpr int FBServerDBFullPathName = 203;
    static constexpr int FBServerDBUser = 204;
    static constexpr int FBServerDBPassword = 205;
    static constexpr int FBServerDBProtocol = 206;
    // The embedded database's password; absent means the delivered default.
    static constexpr int FBEmbeddedDBPassword = 207;
    // The stored (hashed) entry code of the maintenance console; absent means
    // the delivered code.
    static constexpr int MaintenanceConsoleCode = 208;
    // The user name and the (hashed) password the Android bridge accepts;
    // absent means the delivered ones.
    static constexpr int LianJieQiao_YongHuMing = 209;
    static constexpr int LianJieQiao_MiMa = 210;
    static constexpr int Main3D_RotationAngle_X = 301;
    static constexpr int Main3D_RotationAngle_Y = 302;
    static constexpr int Main3D_Position_X = 303;
    static constexpr int Main3D_Position_Y = 304;
    static constexpr int Main3D_Scale = 305;
    static constexpr int FaPiaoTaoDa_YangShi_XuHao = 400;
    static constexpr int FaPiaoTaoDa_Paper_NoScale = 401;
    static constexpr int FaPiaoTaoDa_Paper_Width = 402;
    static constexpr int FaPiaoTaoDa_Paper_Height = 403;
    static constexpr int FaPiaoTaoDa_X_OffSet = 404;
    static constexpr int FaPiaoTaoDa_Y_OffSet = 405;
    static constexpr int FaPiaoTaoDa_X_DPI = 406;
    static constexpr int FaPiaoTaoDa_Y_DPI = 407;
    static constexpr int FaPiaoTaoDa_FontHeight = 408;
    static constexpr int FaPiaoTaoDa_FontBold = 409;
    static constexpr int FaPiaoTaoDa_FontColor = 410;
    static constexpr int FaPiaoTaoDa_MemoLineHeight = 420;
};

// Default of the embedded database password when no setting overrides it.
inline constexpr const char *kEmbeddedDBPasswordDefault = "804257";

struct _TQuanXianRecord {
    int QUANXIANSN = 0;
    QString QUANXIANMINGCHENG;
    bool SHIFOUSHOUQUAN = false;
};

struct _TXiTongGuiZeCanShuRecord {
    bool GLO_QIYONGQUANXIANKONGZHI = false;
    QString GLO_JIGOUMINGCHENG;
    QString GLO_JIGOUDIZHI;
    QString GLO_JIGOUDIANHUA;
    QString GLO_JIGOUXINYONGDAIMA;
    QString GLO_JIGOUZHIYEXUKEZHENGHAOMA;
    int GLO_TS_CHEXIAOSHOUFEIDAN = 0;
    int GLO_TS_CHEXIAOCHUKUDAN = 0;
    int GLO_TS_CHEXIAORUKUDAN = 0;
    int GLO_TS_CHEXIAOPANDIAN = 0;
    int GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN = 0;
    int GLO_CAOYAOCHUFANG_HANGSHULIANG = 0;
    int GLO_CAOYAOCHUFANG_DUIQIHANZISHU = 0;
    bool GLO_CAOYAOCHUFANG_BAIFANGWEIZHI = false;
    bool GLO_DANYAOCHUFANG_BAIFANGWEIZHI = false;
    bool GLO_CHUFANGJIEWEITISHIKONGBAI = false;
    bool LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN = false;
    bool LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = false;
    bool LOCAL_ZHUJIEMIAN3DDAOHANG = false;
    QString LOCAL_BEIJINGTUPIANLUJING;
    QString LOCAL_ShouFeiDanMoRenChuKuFangShi;
};

// The session of the logged-in operator. It keeps no password.
class TmyUserSecurityData
{
public:
    TmyUserSecurityData();
    ~TmyUserSecurityData();
    TmyUserSecurityData(const TmyUserSecurityData &) = delete;
    TmyUserSecurityData &operator=(const TmyUserSecurityData &) = delete;

    void ClearRightList();
    void AppendRightItem(int sn, const _TQuanXianRecord &_rec);
    bool HasRight(int nRightSN) const;
    QString NoPermitWarning(int nRightSN) const;

    QHash<int, _TQuanXianRecord> _RightsList;
    QString UserName;
    int UserSN = -1;
    int UserDeptSN = -1;
    QString UserDeptName;
    QString UserTelNo;
    QString UserIDNo;
    QString UserSex;
    QImage UserPicture;
    QString ZhiWu;
    QString ZhiCheng;
    QString ZhenDuanShi;
    _TXiTongGuiZeCanShuRecord XiTongGuiZeCanShuRec;
};

// Eight value slots through which pickers and input dialogs hand back results.
// An invalid QVariant means "not given".
class TjzqParam
{
public:
    TjzqParam() = default;
    void EmptyValue();

    QVariant val1, val2, val3, val4, val5, val6, val7, val8;
};

// The patient master record; each field mirrors the like-named G_JCXXB column.
// An invalid QVariant means the value is not given.
struct TPatientData {
    QVariant aac001, aac002, aac003, xb, csrq, lxdz_txdz, lxdz_hjdz, lxdh, bm1, bm2, jsm,
        card_sbk, card_hyk, card_qt, Professional, WorkPlace, ContactPerson,
        ContactPersonRelation, ContactPersonTel, AllergyDrug, PastIllness, MinZu, TiZhong,
        ShenGao, ABOXueXing, RHXueXing;

    void EmptyAllValues();
};

// Sent by a window that opens (1), changes what it shows (2) or closes (3),
// so that the main window keeps its strip of thumbnails current.
class TUserWM_ZhuChuangKou_SuoLueTu
{
public:
    static constexpr int WM_ZengJia = 1;
    static constexpr int WM_XiuGai = 2;
    static constexpr int WM_ShanChu = 3;

    TUserWM_ZhuChuangKou_SuoLueTu(int bianhao, QObject *frm) : m_BianHao(bianhao), m_frm(frm) {}

    // Sends the message on the application's bus with the window as sender.
    static void SuoLueTu_FaSongXiaoXi(QObject *SenderFrm, int xiaoxibianhao);

    int32_t m_BianHao;
    QObject *m_frm; // the window; not owned
};

// Asks the main window to run the login sequence.
class TUserWM_LoginMessage
{
public:
    explicit TUserWM_LoginMessage(int value = 0) : m_Value(value) {}
    int32_t m_Value;
};

// Thin wrapper over the C library calls the program needs.
struct _TLinuxFunSet {
    [[noreturn]] static void __exit(int32_t code);
    static int setenv(const QString &name, const QString &value, int32_t overwrite);
    static QString dlerror();
    static uintptr_t dlopen(const QString &fileName);
    static int dlclose(uintptr_t handle);
};

// The session and the shared parameter block, alive from program start to end.
extern TmyUserSecurityData *jzqCurrentUserUSD;
extern TjzqParam *jzqUParam;

// The folder of the running program, with a trailing separator. Tests and
// tools may point it elsewhere before anything reads it.
QString ProgramFolder();
void SetProgramFolder(const QString &folder);
