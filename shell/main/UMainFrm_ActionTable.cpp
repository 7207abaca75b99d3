/*
 * Keeps one constant table with a row per window action of the main window, and looks rows up by
 * action name. A row is plain data: menu, caption, window class, way of opening, rights and
 * edition switch; nothing here opens a window or checks a right. FindMainAction walks the table
 * that MainActionTable builds on its first call and hands out pointers into it, so both functions
 * work on the same rows, which stay unchanged until the program ends. The link to the windows is
 * the class name as text, the form of key that TProgramModules::RegisterFeatureWindows also uses.
 */
#include "UMainFrm_ActionTable.h"

#include <cstring>

// The table is a function-local static: the first call builds it, so it is ready even for a caller
// that runs during static initialisation, and concurrent first calls wait for the one
// construction. The values of a row go by position. Both rights are int and the last three flags
// are bool, so two swapped neighbours still compile and silently change what the action does. A
// new action needs its row here and, for a named handler, its name without the Action_ prefix in
// PARDEXA_MAIN_WINDOW_ACTIONS.
const QVector<TMainActionEntry> &MainActionTable()
{
    // action, menu, caption, window class, kind, right, alternative right,
    // edition switch, only while no other window is open, no session,
    // owned by the application
    static const QVector<TMainActionEntry> table = {
        {"Action_SanDaMuLuGuanHu", "系统管理", "三大目录管护", "TF3MLGuanLiFrm", TActionKind::ModalFreed, 10010, 0, TActionSwitch::Always, false, false, false},
        {"Action_YuanGongJiShouQuanGuanHu", "系统管理", "员工及权限管护", "TUserManageFrm", TActionKind::Modal, 10020, 0, TActionSwitch::Always, false, false, false},
        {"Action_KeShiXinXiGuanHu", "系统管理", "科室信息管护", "TDeptManageFrm", TActionKind::Modal, 10030, 0, TActionSwitch::Always, false, false, false},
        {"Action_DaYinMuBanGuanLi", "系统管理", "打印样式模板管护", "TDaYinMuBanGuanLiFrm", TActionKind::Single, 10040, 0, TActionSwitch::Always, false, false, false},
        {"Action_JiDaFaPiaoGeShi", "系统管理", "机打发票套打格式设置", "TJiDaFaPiaoTaoDaGeShiFrm", TActionKind::ModalFreed, 0, 0, TActionSwitch::Always, false, true, true},
        {"Action_XiTongGuiZeCanShu", "系统管理", "业务规则及参数配置", "TXiTongGuiZeCanShuFrm", TActionKind::Modal, 10060, 0, TActionSwitch::Always, false, false, false},
        {"Action_AnZhuoSheBeiLianJieQiao", "系统管理", "安卓设备连接桥", "TAnZhuoLianJieQiaoChengXuFrm", TActionKind::Single, 10071, 0, TActionSwitch::Always, false, false, false},
        {"Action_AnZhuoTVAPPZhanShiPingGuanHu", "系统管理", "安卓智能电视机顶盒展示屏内容管护", "TAnZhuoTVZhanShiPingGuanHuFrm", TActionKind::Single, 10070, 0, TActionSwitch::TVApp, false, false, false},
        {"Action_ShuJuBeiFenYuHuiFu", "系统管理", "数据备份与还原", "TShuJuBeiFenYuHuiFuFrm", TActionKind::Modal, 10050, 0, TActionSwitch::Always, true, false, false},
        {"Action_ChuLiDaiBan", "我的事项", "处理我的待办", "TBacklogProcessDlg", TActionKind::Single, 0, 0, TActionSwitch::Always, false, false, false},
        {"Action_YanFangHeChangYongYao", "我的事项", "我的验方和常用医嘱管护", "TYanFangHeQiTaYiZhuFrm", TActionKind::Single, 0, 0, TActionSwitch::Always, false, false, false},
        {"Action_WoDeGongZuoBiJi", "我的事项", "我的工作笔记", "TWoDeGongZuoBiJiFrm", TActionKind::Single, 0, 0, TActionSwitch::Always, false, false, false},
        {"Action_XueXiYuanDi", "我的事项", "学习园地", "TXueXiYuanDiFrm", TActionKind::Single, 0, 0, TActionSwitch::Always, false, false, false},
        {"Action_GuaHaoDengJi", "门诊管理", "挂号登记", "TGuaHaoDengJiGuanLiFrm", TActionKind::Single, 10810, 0, TActionSwitch::Always, false, false, false},
        {"Action_GuaHaoDanGuanHu", "门诊管理", "挂号单管护", "TGuaHaoDanGuanHuFrm", TActionKind::Single, 10820, 0, TActionSwitch::Always, false, false, false},
        {"Action_MenZhenJiuZhen", "门诊管理", "门诊就诊", "TMenZhenJiuZhenFrm", TActionKind::Visit, 0, 0, TActionSwitch::Always, false, false, false},
        {"Action_MenZhenSuiFangYuYue", "门诊管理", "门诊随访预约计划", "TMenZhenSuiFangYuYueFrm", TActionKind::Single, 10840, 0, TActionSwitch::Always, false, false, false},
        {"Action_MenZhenSuiFangZhiXing", "门诊管理", "门诊随访执行登记", "TMenZhenSuiFangZhiXingFrm", TActionKind::Single, 10850, 0, TActionSwitch::Always, false, false, false},
        {"Action_BingRenDangAnFengCun", "门诊管理", "病人档案封存/解封存", "TBingRenDangAnFengCunGuanLiFrm", TActionKind::Single, 11000, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiXueZhengMingWenShuGuanLi", "门诊管理", "医学证明文书管理", "TYiXueZhengMingWenShuGuanLiFrm", TActionKind::Single, 12030, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiLiaoYongPinHuiSunDengJi", "门诊管理", "医疗用品毁损登记", "TYiLiaoYongPinHuiSunDengJiFrm", TActionKind::Single, 12010, 0, TActionSwitch::Always, false, false, false},
        {"Action_XiaoDuMieJunDengJi", "门诊管理", "消毒灭菌登记", "TXiaoDuMieJunDengJi", TActionKind::Single, 12020, 0, TActionSwitch::Always, false, false, false},
        {"Action_JiBingICDShouShuCaoZuoBianMa", "门诊管理", "疾病ICD编码和手术操作编码管护", "TJiBingICDShouShuCaoZuoBianMaFrm", TActionKind::Single, 10363, 0, TActionSwitch::Always, false, false, false},
        {"Action_YaoPinBuLiangFanYingJiShiJianBaoGao", "门诊管理", "药品不良反应及事件报告", "TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm", TActionKind::Single, 12040, 0, TActionSwitch::Always, false, false, false},
        {"Action_ChuanRanBingBaoGaoKa", "门诊管理", "传染病报告卡", "TChuanRanBingBaoGaoKaFrm", TActionKind::Single, 12050, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinRuKuDengJi", "库存管理", "进货登记", "TWuPinRuKuDengJiFrm", TActionKind::Single, 10310, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinChuKu", "库存管理", "出库登记", "TWuPinChuKuFrm", TActionKind::Single, 10330, 0, TActionSwitch::Always, false, false, false},
        {"Action_YaoPinYangHuDengJi", "库存管理", "药品养护登记", "TYaoPinYangHuDengJiFrm", TActionKind::SingleMainOwned, 10380, 0, TActionSwitch::Always, false, false, false},
        {"Action_KuCunPanDianDengJi", "库存管理", "库存盘点登记", "TKuCunPanDianDengJiFrm", TActionKind::Single, 10400, 0, TActionSwitch::Always, false, false, false},
        {"Action_PinMuJinHuoJiHua", "库存管理", "品目进货计划", "TPinMuJinHuoJiHuaFrm", TActionKind::Single, 10450, 0, TActionSwitch::Always, false, false, false},
        {"Action_KuCunYouXiaoQiDaoQiTiXing", "库存管理", "库存到期或过期提醒", "TKuCunYouXiaoQiDaoQiTiXingFrm", TActionKind::Single, 10430, 0, TActionSwitch::Always, false, false, false},
        {"Action_KuCunDiLiangTiXing", "库存管理", "库存低量提醒", "TKuCunDiLiangTiXingFrm", TActionKind::Single, 10440, 0, TActionSwitch::Always, false, false, false},
        {"Action_GongHuoShangGuanLi", "库存管理", "供货商管护", "TGongHuoShangGuanLiFrm", TActionKind::Modal, 10350, 0, TActionSwitch::Always, false, false, false},
        {"Action_TiaoXingMaGuanLi", "库存管理", "条码信息管护", "TTiaoXingMaGuanLi", TActionKind::SingleMainOwned, 10360, 0, TActionSwitch::Always, false, false, false},
        {"Action_HuaJiaShouFei", "财务收费", "划价收费", "THuaJiaShouFeiFrm", TActionKind::Single, 10610, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinShouJiaTiaoZheng", "财务收费", "价格调整管护", "TWuPinShouJiaTiaoZhengFrm", TActionKind::SingleMainOwned, 10630, 0, TActionSwitch::Always, false, false, false},
        {"Action_TeJiaPinMuGuanHu", "财务收费", "特价品目管护", "TTeJiaPinMuGuanHuFrm", TActionKind::SingleMainOwned, 10632, 0, TActionSwitch::Always, false, false, false},
        {"Action_HuiYuanXinXiGuanLi", "财务收费", "会员信息管护", "THuiYuanXinXiGuanHuFrm", TActionKind::Single, 10670, 0, TActionSwitch::Always, false, false, false},
        {"Action_GeRenYuFuFeiGuanLi", "财务收费", "个人预付费管护", "TGeRenYuFuFeiGuanLiFrm", TActionKind::Modal, 10640, 0, TActionSwitch::Always, false, false, false},
        {"Action_GeRenQianFeiGuanLi", "财务收费", "个人欠费管护", "TGeRenQianFeiGuanLiFrm", TActionKind::Modal, 10650, 10660, TActionSwitch::Always, false, false, false},
        {"Action_CaiWuShouZhiLiuShuiDengZhang", "财务收费", "财务收支流水登账管护", "TCaiWuShouZhiLiuShuiDengZhangFrm", TActionKind::Single, 10680, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiBaoMuLuFuMaGuanHu", "医保接口", "医保目录赋码管护", "TYiBaoMuLuFuMaFrm", TActionKind::SingleMainOwned, 10361, 0, TActionSwitch::YiBao, false, false, false},
        {"Action_YiBaoJiGouFuMa", "医保接口", "医保定点机构医师护士赋码管护", "TYiBaoDingDianJiGouFuMa", TActionKind::ModalFreed, 10362, 0, TActionSwitch::YiBao, false, false, false},
        {"Action_BingRenDangAnChaXun", "查询统计", "病人基础信息查询", "TBingRenJiChuXinXiChaXunFrm", TActionKind::Single, 11010, 0, TActionSwitch::Always, false, false, false},
        {"Action_JiaTingDangChaXun", "查询统计", "家庭档案查询", "TJiaTingDangAnChaXunFrm", TActionKind::Single, 11020, 0, TActionSwitch::Always, false, false, false},
        {"Action_MenZhenDengJiRiZhiMingXiChaXun", "查询统计", "门诊登记日志查询", "TMenZhenDengJiRiZhiChaXunFrm", TActionKind::Single, 10891, 0, TActionSwitch::Always, false, false, false},
        {"Action_GuaHaoJieZhenTongJiChaXun", "查询统计", "挂号接诊统计查询", "TGuaHaoJieZhenTongJiChaXunFrm", TActionKind::Single, 10831, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiZhuChaXunTongJi", "查询统计", "处方医嘱查询统计", "TYiZhuDanChaXunTongJiFrm", TActionKind::Single, 10932, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinRuKuMingXiChaXun", "查询统计", "入库明细账查询及单据管护", "TWuPinRuKuMingXiChaXunFrm", TActionKind::Single, 10313, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinRuKuHuiZongTongJi", "查询统计", "入库汇总统计", "TWuPinRuKuHuiZongFrm", TActionKind::Single, 10314, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinChuKuMingXiChaXun", "查询统计", "出库明细账查询及单据管护", "TWuPinChuKuMingXiChaXunFrm", TActionKind::Single, 10332, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinChuKuHuiZongTongJi", "查询统计", "出库汇总统计", "TWuPinChuKuHuiZongFrm", TActionKind::Single, 10333, 0, TActionSwitch::Always, false, false, false},
        {"Action_YaoCaiRuKuChuKuChunLiangChaXun", "查询统计", "药材入库出库及存量综合查询", "TYaoCaiRuKuChuKuZongHeChaXunFrm", TActionKind::Single, 10371, 0, TActionSwitch::Always, false, false, false},
        {"Action_YaoPinYangHuDengJiChaXun", "查询统计", "药品养护查询及单据管护", "TYaoPinYangHuDengJiChaXunFrm", TActionKind::Single, 10390, 0, TActionSwitch::Always, false, false, false},
        {"Action_DangQianKuCunChaXun", "查询统计", "当前库存量查询", "TKuCunChaXunFrm", TActionKind::Single, 10370, 0, TActionSwitch::Always, false, false, false},
        {"Action_KuCunPanDianMingXiChaXun", "查询统计", "库存盘点明细查询", "TKuCunPanDianChaXunFrm", TActionKind::Single, 10410, 0, TActionSwitch::Always, false, false, false},
        {"Action_WuPinJiaGeTiaoZhengChaXun", "查询统计", "调价查询", "TWuPinJiaGeTiaoZhengChaXunFrm", TActionKind::Single, 10631, 0, TActionSwitch::Always, false, false, false},
        {"Action_ShouFeiDanJuChaXun", "查询统计", "收费单据查询及单据管护", "TShouFeiDanJuChaXunFrm", TActionKind::Single, 10612, 0, TActionSwitch::Always, false, false, false},
        {"Action_ShouRuZhiChuHuiZong", "查询统计", "收入支出汇总一览", "TShouRuZhiChuHuiZongFrm", TActionKind::Single, 10690, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiCheXiaoShouFeiDanJuChaXun", "查询统计/已撤销(删除)单据查询", "已撤销收费单据查询", "TYiCheXiaoShouFeiDanJuChaXunFrm", TActionKind::Single, 10615, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiCheXiaoMenZhenRiZhiChaXun", "查询统计/已撤销(删除)单据查询", "已删除门诊登记日志查询", "TYiCheXiaoMenZhenDengJiRiZhiChaXun", TActionKind::Single, 10892, 0, TActionSwitch::Always, false, false, false},
        {"Action_YiCheXiaoYiZhuDanChaXun", "查询统计/已撤销(删除)单据查询", "已撤销医嘱单查询", "TYiCheXiaoYiZhuDanChaXunFrm", TActionKind::Single, 10934, 0, TActionSwitch::Always, false, false, false},
        {"Action_LianXiZuoZhe", "联系作者", "联系作者", "TLianXiZuoZheFrm", TActionKind::Modal, 0, 0, TActionSwitch::Always, false, true, false},
    };
    // Some rows show how the columns work together. Action_GeRenQianFeiGuanLi carries 10650 and
    // 10660, so either right is enough; it is the only row with an alternative right.
    // Action_ShuJuBeiFenYuHuiFu is the only one with onlyWhenAlone set. Action_JiDaFaPiaoGeShi
    // sets both noSession and applicationOwner and has right 0, so no right is checked for it. The
    // three rows whose menu holds a slash belong in a sub-menu. The reference returned gives
    // callers the shared table itself, not a copy.
    return table;
}

// Searches from the top and returns the first row whose name matches, so a second row with the
// same action name would never be found. Names are compared in full and with case. For
// "Action_GuaHaoDengJi" the loop passes the nine rows of the first menu and the four of the
// second, then stops at the fourteenth row: class TGuaHaoDengJiGuanLiFrm, kind Single, right
// 10810. The action must point to a terminated string, because strcmp reads it without a null
// check.
const TMainActionEntry *FindMainAction(const char *action)
{
    // The entry has to stay a reference: the method returns its address, and the address of a
    // per-pass copy would dangle as soon as the loop is left. Because the table is const,
    // iterating does not detach the QVector, so the address lies in the static table and remains
    // valid for as long as the table does. strcmp compares the characters; comparing the pointers
    // would fail for a name built at run time.
    for (const TMainActionEntry &entry : MainActionTable())
        if (std::strcmp(entry.action, action) == 0)
            return &entry;
    // Reached when no row matches, for example for an empty string or for "GuaHaoDengJi" without
    // its prefix, since each name in the table starts with Action_. Callers have to test for null
    // before they read a field. The pointer is not theirs to delete when it is set.
    return nullptr;
}
