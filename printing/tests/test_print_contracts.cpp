// The alias lists every frame publishes: the contract with every template a
// clinic has stored. Each row is a document's alias list as the clinic's
// templates know it, written out here once more so that a slip in a frame's
// declaration shows; a frame that is added joins the table with its lists.
#include "UFrame_PRN_ChuKuDan.h"
#include "UFrame_PRN_GuaHaoDan.h"
#include "UFrame_PRN_JianChaJianYanDan.h"
#include "UFrame_PRN_JianYaoKa.h"
#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UFrame_PRN_PanDianDan.h"
#include "UFrame_PRN_PinMuTiaoJiaBiao.h"
#include "UFrame_PRN_RUKUDAN.h"
#include "UFrame_PRN_ShouFeiDan.h"
#include "UFrame_PRN_ShuYeDan.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UFrame_PRN_YaoPinYangHu.h"
#include "UFrame_PRN_YiXueZhengMingWenShu.h"
#include "UFrame_PRN_YiZhu.h"
#include "UFrame_PRN_YiZhuZhiLiaoDan.h"
#include "UGloResourceString.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Compares a hand-written copy of the frames' alias lists with what their contracts yield, in both
// directions: a row must find its data set in the contract, and a table of a listed contract must
// have its row. The first test walks the rows for category, exact lines and unique names, and
// collects the data sets it meets for the closing check. The second leaves the rows aside and
// looks an alias up through a TReportDataSet on a frame's own table, where the alias line and the
// field differ in case.
struct ContractRow {
    // Held by reference, so whatever FrameContract() refers to has to outlive the static table.
    // The reference also takes copy assignment away from the struct: rows can be built into the
    // vector but not assigned over.
    const TPrintContract &contract;
    // Belongs to the contract as a whole, so the rows of one frame repeat the same category.
    QString category;
    // The key handed to Table(); the value F_A also switches on the check of the header's first
    // three lines.
    QString dataSet;
    // Entries have the form FIELD=alias. Their order counts, because two string lists are equal
    // only element by element.
    QStringList aliasLines;
};

// Lets a row be written as plain literals. They must reach the program as UTF-8 bytes: 机 takes
// three bytes, which a Latin-1 conversion would turn into three wrong characters.
QStringList lines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}

// Hands out the one shared table by reference, so both passes of the first test see the same rows.
// To add a data set, add a row; the place of a row among the others does not matter.
const QVector<ContractRow> &contractTable()
{
    // Built on the first call, which comes from a running test, so contracts and category
    // constants are not read during static initialisation, when globals of other translation units
    // may not be set up yet. A frame has one row per data set: TFrame_PRN_ShouFeiDan takes three,
    // for F_A, F_B and F_C. A field may recur in another data set of the same frame, as
    // PANDIANDANJUHAO does in F_A and F_B of TFrame_PRN_PanDianDan, because uniqueness is checked
    // within one table.
    static const QVector<ContractRow> rows{
        {TFrame_PRN_YiZhu::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ChuFangDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BINGRENDIZHI=病人地址",
                "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "ALLERGYDRUG=过敏史", "PASTILLNESS=既往病史",
                "SHEBAOKAHAO=社保卡号", "BM1=自定码1", "BM2=自定码2", "LinChuangZhenDuan=临床诊断",
                "YONGYAOLEIXING=用药类型", "YONGYAOYIZHU=用药医嘱", "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室",
                "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号", "DAYINRIQI=打印日期", "ZONGJINE_DAXIE=总金额_大写",
                "ZONGJINE_XIAOXIE=总金额_小写", "YAOPINNEIRONG_SUOYOU=药品内容", "YaoPinZongJinE=药品费总额",
                "YaoPinJiYaoXiaoJi=基药药品小计", "YaoPinFeiJiYaoXiaoJi=非基药药品小计",
                "YiBaoJiaLeiXiaoJi=医保甲类小计", "YiBaoYiLeiXiaoJi=医保乙类小计",
                "YiBaoFeiJiaYiLeiXiaoJi=医保非甲乙类小计", "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片",
                "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片", "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_JianYaoKa::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_JianYaoKa, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "BINGRENXINGMING=病人姓名",
                "BINGRENXINGBIE=病人性别", "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号",
                "BINGRENDIZHI=病人地址", "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "SHEBAOKAHAO=社保卡号",
                "LinChuangZhenDuan=临床诊断", "YONGYAOLEIXING=用药类型", "YONGYAOYIZHU=用药医嘱",
                "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室", "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号",
                "DAYINRIQI=打印日期", "TianShu=中药天数", "DaiShu=煎药袋数"})},
        {TFrame_PRN_MenZhenRiZhi::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_MenZhenDengJiRiZhi,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BingRenDiZhi=病人地址",
                "BINGRENZHIYE=病人职业", "BINGRENDIANHUA=病人电话", "BM1=自定码1", "BM2=自定码2",
                "YISHENGXINGMING=医生姓名", "MenZhenDengJiHao=门诊登记号", "FABINGShiJian=发病时间",
                "MenZhenShiJian=门诊时间", "MenZhenLeiXing=门诊类型", "ChuZhenFuZhen=出诊复诊",
                "ZhiLiaoXiaoGuo=治疗效果", "ZhuShu=主诉", "BingShi=病史", "TiGeJianCha=体格检查_望闻诊切",
                "FuZhuJianCha=辅助检查", "MenZhenZhenDuan=门诊诊断", "MenZhenChuLi=门诊处理_中医治法",
                "BianZhengFenXi=辩证分析", "MenZhenYiZhu=门诊医嘱", "XueYa1=收缩压", "XueYa2=舒张压", "TiWen=体温",
                "XueTang=血糖", "TiZhong=体重", "DAYINRIQI=打印日期", "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片",
                "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片", "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_TuPianDaYin::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_TongYongTuPianDaYin,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "TuPian=图片",
                "BiaoTi=标题文字", "LuoKuan=落款文字"})},
        {TFrame_PRN_YiXueZhengMingWenShu::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_YiXueZhengMingWenShu,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "WENSHUJILUHAO=文书编号", "BINGRENSN=人员ID",
                "AAC002=身份证号码", "AAC003=姓名", "XB=性别", "CSRQ=出生日期", "LXDZ_TXDZ=通讯地址", "LXDH=联系电话",
                "WORKPLACE=工作单位", "SHUXIEZHESN=书写者编号", "SHUXIEZHEMINGCHENG=书写者名称",
                "SHUXIESHIJIAN=书写时间", "WENSHUBIAOTI=文书标题", "BINGQING=基本病情",
                "ZHENDUANJICHULI=诊断及处理建议", "BEIZHUXINXI=备注信息"})},
        {TFrame_PRN_GuaHaoDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片",
                "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片", "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_GuaHaoDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan, QStringLiteral("F_B"),
         lines({"DANJUHAO=单据号", "CAOZUOSHIJIAN=操作时间", "YUYUESHIJIAN=预约时间", "YUYUEBEIZHU=预约备注",
                "YINGSHOUJINE=挂号费金额", "GUAHAOFEIMINGCHENG=挂号项目", "YUYUEYISHENGSN=医生编号",
                "YUYUEYISHENGXINGMING=医生名称", "YUYUEKESHISN=科室编号", "YUYUEKESHIMINGCHENG=科室名称",
                "ZHENDUANSHI=诊断室", "BINGRENSN=人员编号", "AAC003=姓名", "XB=性别", "BM1=自定码1", "BM2=自定码2",
                "DAYINCISHU=打印次数", "ZUIHOUDAYINSHIJIAN=最后打印时间", "JIUZHENSHUNXUHAO=顺序号",
                "JIUZHENYOUXIANJIBIE=分类", "JIUZHENSHIJIANDUAN=时间段", "BH=挂号单统一号码"})},
        {TFrame_PRN_ShuYeDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ShuYeDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "BINGRENXINGMING=病人姓名",
                "BINGRENXINGBIE=病人性别", "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号",
                "BINGRENDIZHI=病人地址", "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "ALLERGYDRUG=过敏史",
                "PASTILLNESS=既往病史", "SHEBAOKAHAO=社保卡号", "LinChuangZhenDuan=临床诊断",
                "YONGYAOLEIXING=用药类型", "YONGYAOYIZHU=用药医嘱", "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室",
                "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号", "DAYINRIQI=打印日期",
                "YeTiZuNeiRong=所有液体组内容"})},
        {TFrame_PRN_ShuYeDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ShuYeDan, QStringLiteral("F_B"),
         lines({"FenZuNeiRong=分组内容", "FenZuShunXuHao=组顺序号", "FenZuYongFa=组用法", "FenZuTianShu=组使用天数"})},
        {TFrame_PRN_YiZhuZhiLiaoDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ZhiLiaoDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BINGRENDIZHI=病人地址",
                "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "ALLERGYDRUG=过敏史", "PASTILLNESS=既往病史",
                "SHEBAOKAHAO=社保卡号", "LinChuangZhenDuan=临床诊断", "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室",
                "YiZhuRiQi=处方医嘱日期", "YiZhuHao=处方医嘱号", "DAYINRIQI=打印日期", "ZHILIAONEIRONG=治疗内容",
                "ZHILIAODAN_JINE_XIAOXIE=治疗单小写金额", "ZHILIAODAN_JINE_DAXIE=治疗单大写金额",
                "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片", "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片",
                "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_JianChaJianYanDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_JianChaJianYanShenQingDan,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BINGRENDIZHI=病人地址",
                "BINGRENDIANHUA=病人电话", "BINGRENZHIYE=病人职业", "ALLERGYDRUG=过敏史", "PASTILLNESS=既往病史",
                "SHEBAOKAHAO=社保卡号", "LinChuangZhenDuan=临床诊断", "YISHENGXINGMING=医生", "KESHIMINGCHENG=科室",
                "YiZhuRiQi=医嘱日期", "YiZhuHao=医嘱号", "DAYINRIQI=打印日期", "BingShiZhaiYao=病史摘要",
                "ShenQingJianChaXiangMu=申请检查项目", "JianChaXiangMu_JinEDaXie=检查费大写金额",
                "JianChaXiangMu_JinEXiaoXie=检查费小写金额", "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片",
                "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片", "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_RUKUDAN::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_RuKuDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "RUKUDANJUHAO=进货单据号",
                "RUKULEIXING=进货类型", "RUKUSHIJIAN=进货时间", "RUKUYUAN=进货操作员", "RUKUZONGJINE=进货总金额",
                "GONGHUOSHANGMINGCHENG=供货商名称", "DENGJISHIJIAN=登记时间"})},
        {TFrame_PRN_RUKUDAN::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_RuKuDan, QStringLiteral("F_B"),
         lines({"MLSN=目录ID", "LB_3MDLB=大类别", "MC=名称", "GG=规格", "DW=单位", "RUKUSHULIANG=进货数量",
                "DJ_JJ=进货价", "DJ_SJ=销售价", "CHANPINPIHAO=批号", "SHENGCHANRIQI=生产日期", "YOUXIAORIQI=有效期",
                "SCDWDZ=生产单位地址", "JX=剂型"})},
        {TFrame_PRN_ChuKuDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ChuKuDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "CHUKUDANJUHAO=出库单据号", "CHUKUDANLEIXING=出库单类型", "CHUKUSHIJIAN=出库时间",
                "CHUKUCAOZUOYUAN=出库操作员", "CHUKUZONGJINE=出库单总金额", "CHUKUZONGJINE_DAXIE=出库单总金额_大写",
                "KEHUSN=客户ID", "KEHUXINGMING=客户姓名", "KEHUXINGBIE=客户性别"})},
        {TFrame_PRN_ChuKuDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_ChuKuDan, QStringLiteral("F_B"),
         lines({"MLSN=目录ID", "LB_3MDLB=大类别", "MC=名称", "GG=规格", "DW=单位", "JJ=进价", "SJ=售价", "SL=数量",
                "XIAOJIJINE=小计金额", "YPSFJY=药品是否基药", "YBLB=医保类别", "SCDWDZ=生产单位地址", "JX=剂型",
                "PZWH=批准文号", "CHANPINPIHAO=批号", "SHENGCHANRIQI=生产日期", "YOUXIAORIQI=有效日期",
                "GUOJIA_FUMA=国家医保码", "SHENGJI_FUMA=省医保码", "SHIZHOU_FUMA=市州医保码"})},
        {TFrame_PRN_PinMuTiaoJiaBiao::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "TIAOJIADANJUHAO=调价单据号", "TIAOJIASHIJIAN=调价时间", "TIAOJIACAOZUOYUAN=调价操作员",
                "BEIZHUXINXI=调价单备注"})},
        {TFrame_PRN_PinMuTiaoJiaBiao::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan,
         QStringLiteral("F_B"),
         lines({"MLSN=目录ID", "LB_3MDLB=大类别", "MC=名称", "GG=规格", "DW=单位", "JX=剂型", "SCDWDZ=生产单位地址",
                "DJ1=调价前单价", "DJ2=调价后单价", "BZXX=项目备注"})},
        {TFrame_PRN_YaoPinYangHu::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao,
         QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址", "YangHuShiJian=养护时间",
                "CauoZuoYuanMingCheng=操作员名称"})},
        {TFrame_PRN_YaoPinYangHu::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao,
         QStringLiteral("F_B"),
         lines({"MLSN=目录ID", "MC=名称", "GG=规格", "DW=单位", "CUNFANGWEIZHI=存放位置", "WENDU=温度", "SHIDU=湿度",
                "WAIGUAN=外观", "BAOZHUANG=包装", "CHUCUNQINGKUANG=存储情况", "YANGHUJIELUN=养护结论",
                "SCDWDZ=生产单位地址", "JX=剂型"})},
        {TFrame_PRN_PanDianDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "PANDIANDANJUHAO=盘点单据号", "PANDIANSHIJIAN=盘点时间", "CAOZUOYUAN=盘点操作员",
                "BEIZHUXINXI=单据备注"})},
        {TFrame_PRN_PanDianDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao, QStringLiteral("F_B"),
         lines({"PANDIANDANJUHAO=盘点单据号", "MINGXIJILUSN=流水号", "DJ_JJ=进价", "DJ_SJ=售价", "MLSN=目录ID",
                "MC=名称", "GG=规格", "DW=单位", "YPSFJY=药品是否基药", "YBLB=医保类别", "SL_ZHANGMIAN=账面数量",
                "SL_SHIJI=实际数量", "YINGKUILEIXING=盈亏", "YINGKUISHULIANG=盈亏数量", "YINGKUIYUANYIN=盈亏原因",
                "JINJIA_YINGKUIJINE=按进价盈亏金额", "SHOUJIA_YINGKUIJINE=按售价盈亏金额", "BEIZHUXINXI=品目备注",
                "SCDWDZ=生产单位地址", "JX=剂型"})},
        {TFrame_PRN_ShouFeiDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan, QStringLiteral("F_A"),
         lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址",
                "JIGOUERWEIMA_FUWU=机构咨询服务二维码图片", "BINGRENXINGMING=病人姓名", "BINGRENXINGBIE=病人性别",
                "BINGRENNIANLING=病人年龄", "BINGRENBIANHAO=病人编号", "BM1=自定码1", "BM2=自定码2",
                "SANFANG_FUKUANFANGSSHI=第三方付款方式", "SANFANG_JINE=第三方付款金额",
                "GEREN_FUKUANFANGSHI=个人付款方式", "GEREN_JINE=个人付款金额", "ZONGJINE_XIAOXIE=总金额_小写",
                "ZONGJINE_DAXIE=总金额_大写", "SHEBAOKAHAO=社保卡号", "SHOUFEIRIQI=收费日期",
                "SHOUFEIYUANXINGMING=收费员", "YISHENGXINGMING=开单医生", "KESHIMINGCHENG=开单科室",
                "SHOUFEIDANJUHAO=收费单据号", "DAYINRIQI=打印日期", "YaoPinJiYaoXiaoJi=基药药品小计",
                "YaoPinFeiJiYaoXiaoJi=非基药药品小计", "YiBaoJiaLeiXiaoJi=医保甲类小计",
                "YiBaoYiLeiXiaoJi=医保乙类小计", "YiBaoFeiJiaYiLeiXiaoJi=医保非甲乙类小计",
                "JIGOUERWEIMA_WEIXINZHIFU=微信支付二维码图片", "JIGOUERWEIMA_ZHIFUBAOZHIFU=支付宝支付二维码图片",
                "JIGOUERWEIMA_QITAZHIFU=其他支付二维码图片"})},
        {TFrame_PRN_ShouFeiDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan, QStringLiteral("F_B"),
         lines({"LB_3MDLB=大类别名称", "LB_3MDLB_XJ_K2=大类别小计"})},
        {TFrame_PRN_ShouFeiDan::FrameContract(), _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan, QStringLiteral("F_C"),
         lines({"LB_3MDLB=大类别名称", "LBMC=小类别名称", "MLSN=目录ID", "MC=明细项目名称", "GG=规格", "DW=单位",
                "SL=数量", "DJ_K2=单价", "XJ_K2=明细项目小计", "YPSFJY=药品基药标志", "YBLB=医保类别",
                "SCDWDZ=生产单位地址", "JX=剂型"})},
    };
    return rows;
}

} // namespace

// Works in two passes. The first checks each row against its contract and notes the data set under
// the frame's class; the second goes from the contracts back to those notes and fails for a table
// without a row. The second pass needs the notes complete, so it cannot be merged into the first:
// at the F_A row of a frame its F_B would not be listed yet. A frame with no row at all is not
// noticed by either pass.
TEST(PrintContracts, EveryFramePublishesItsAliasListsAsTheTemplatesKnowThem)
{
    // Keyed by FrameClass, so that name has to differ from frame to frame; two frames sharing it
    // would pool their data sets and could hide a missing row.
    QMap<QString, QSet<QString>> dataSetsListed; // frame -> data sets of the table
    for (const ContractRow &row : contractTable()) {
        const TPrintContract &c = row.contract;
        // The expectations below sit on the same source lines for all rows; the trace is what
        // tells which frame and data set a failure belongs to.
        SCOPED_TRACE((c.FrameClass + QLatin1Char(' ') + row.dataSet).toStdString());
        // The first row of a frame creates its set and later ones extend it, for example from
        // {F_A} to {F_A, F_B}.
        dataSetsListed[c.FrameClass] << row.dataSet;
        EXPECT_EQ(c.Category, row.category);
        const TPrintTable *table = c.Table(row.dataSet);
        // Fatal, because the pointer is dereferenced below. It ends the whole test, so after a
        // data set the contract lacks, neither the remaining rows nor the second pass are run.
        ASSERT_NE(table, nullptr);
        // Compares the whole list in order: a missing, extra, moved or respelled line fails. Case
        // counts too, so FABINGShiJian in the visit record's row would not match a published
        // FABINGSHIJIAN.
        EXPECT_EQ(table->AliasLines(), row.aliasLines);

        // Each line names a declared field; field names and aliases are unique.
        QSet<QString> fields, aliases;
        // Names are folded to upper case before they are stored, so two fields that differ only in
        // case count as one declared twice. The lookup comes before the insertion, or each field
        // would find itself.
        for (const TPrintField &f : table->Fields) {
            EXPECT_FALSE(fields.contains(f.Name.toUpper())) << "field declared twice: " << f.Name.toStdString();
            fields << f.Name.toUpper();
        }
        // Walks the lines of the row, not those of the contract. The comparison above does not
        // stop the test, so when the two differ this still tells whether the written lines fit the
        // declared fields.
        for (const QString &line : row.aliasLines) {
            // Splits at the first equals sign: BM1=自定码1 gives the field BM1 and the alias 自定码1.
            // The alias runs to the end of the line, so a further equals sign would stay in it.
            const QString field = line.section(QLatin1Char('='), 0, 0), alias = line.section(QLatin1Char('='), 1);
            // Ignores case like the set it looks in: BingRenDiZhi is sought as BINGRENDIZHI. The
            // check runs one way, so a declared field without an alias line passes here.
            EXPECT_TRUE(fields.contains(field.toUpper())) << "no field " << field.toStdString();
            // An alias resolves to a single column, so if two lines of a data set shared one, a
            // template could not reach both fields by it. Aliases are compared as written, without
            // folding case.
            EXPECT_FALSE(aliases.contains(alias)) << "alias twice: " << alias.toStdString();
            aliases << alias;
        }
        // Other data sets are exempt because they start with columns of their own, as F_B of the
        // infusion sheet does with FenZuNeiRong.
        if (row.dataSet == QLatin1String("F_A")) {
            // Tests the row's own text, and through the equality above the contract's as well.
            // With fewer than three lines mid() returns what there is, and the comparison fails
            // instead of reading past the end.
            EXPECT_EQ(row.aliasLines.mid(0, 3),
                      lines({"JIGOUMINGCHENG=机构名称", "JIGOUDIANHUA=机构电话", "JIGOUDIZHI=机构地址"}))
                << "the institution opens every header";
        }
    }
    // Every table a frame has is in the table above.
    for (const ContractRow &row : contractTable())
        for (const TPrintTable &t : row.contract.Tables)
            EXPECT_TRUE(dataSetsListed[row.contract.FrameClass].contains(t.DataSet))
                << row.contract.FrameClass.toStdString() << " " << t.DataSet.toStdString();
}

// Templates know the visit record's onset time as FABINGShiJian; the field
// is FABINGSHIJIAN, and the engine finds it under either spelling.
TEST(PrintContracts, TheOnsetTimeIsPublishedUnderTheTemplatesSpellingOfItsField)
{
    // An instance is needed here, not just the static contract, because the lookup below runs on
    // the frame's table FR_MT_A.
    TFrame_PRN_MenZhenRiZhi frame;
    const TPrintTable *a = frame.Contract().Table(QStringLiteral("F_A"));
    ASSERT_NE(a, nullptr);
    // This comparison is case-sensitive, so it pins the declared name to capitals. Were the field
    // itself renamed to the templates' spelling, the lookup below would no longer show that two
    // spellings meet.
    EXPECT_TRUE(std::any_of(a->Fields.begin(), a->Fields.end(),
                            [](const TPrintField &f) { return f.Name == QLatin1String("FABINGSHIJIAN"); }));
    TReportDataSet ds(QStringLiteral("F_A"));
    // The data set is given the address of a member of the frame. Being declared after the frame,
    // it is destroyed first and does not outlast that table.
    ds.SetDataSet(&frame.FR_MT_A);
    // These lines carry the templates' spelling, so the lookup has to go from 发病时间 through
    // FABINGShiJian to the column FABINGSHIJIAN.
    ds.FieldAliases = a->AliasLines();
    // The expected index is found by the declared name and not written as a number, so the test
    // holds when columns are added or moved.
    EXPECT_EQ(ds.FieldIndexOfAlias(QStringLiteral("发病时间")), frame.FR_MT_A.FieldIndex(QStringLiteral("FABINGSHIJIAN")));
    // Guards the equality above, which would also hold if both lookups failed with the same
    // negative index.
    EXPECT_GE(ds.FieldIndexOfAlias(QStringLiteral("发病时间")), 0);
}
