/*
 * Holds the program's Chinese texts as global string constants, with no logic of its own. The
 * first block is the vocabulary matched against database columns; after it come messages, prompts
 * and captions, grouped by the window or job that shows them. Each constant is inline, so the
 * source files that include this header share one object per name, and QStringLiteral builds the
 * character data at compile time. A text with placeholders is a contract with the call that fills
 * it: the number, order and type of the values must match. Many messages also spell out a limit or
 * a button's meaning, so they have to change together with the code that applies it.
 */
#pragma once

// The program's vocabulary: every text the user sees and every coded value
// the program writes into the database, kept in one place.
//
// Texts named _dbFieldValue_* are stored data: they are written to and compared
// with database columns, so they must never be translated or reworded.
// "\r\n" inside a text is a line break; placeholders follow FormatText().

#include <QString>

// Application title.
inline const QString _GLOBAL_IDS_OEM_ProductName = QStringLiteral("TessarineOravel门诊管护系统");

// Stored values (never translated).
inline const QString _dbFieldValue_3MDLB_XiYao = QStringLiteral("西药");
// The item classes form one closed set of ten, from 西药 to 其他. An item stored with a text outside
// the set has no class the item editor can show, and the user must choose one before saving.
inline const QString _dbFieldValue_3MDLB_CaoYao = QStringLiteral("草药");
inline const QString _dbFieldValue_3MDLB_ChengYao = QStringLiteral("成药");
inline const QString _dbFieldValue_3MDLB_WeiCai = QStringLiteral("卫材");
inline const QString _dbFieldValue_3MDLB_GuaHao = QStringLiteral("挂号");
inline const QString _dbFieldValue_3MDLB_ZhenLiao = QStringLiteral("诊疗");
inline const QString _dbFieldValue_3MDLB_JianYan = QStringLiteral("检验");
inline const QString _dbFieldValue_3MDLB_JianCha = QStringLiteral("检查");
inline const QString _dbFieldValue_3MDLB_FuWu = QStringLiteral("服务");
inline const QString _dbFieldValue_3MDLB_QiTa = QStringLiteral("其他");
// Insurance classes of an item. 其他 here is the same text as the item class 其他 and the payment
// means 其他, but belongs to another column; pick the constant by column and not by text, so that
// the sets can be told apart in the code.
inline const QString _dbFieldValue_3DICT_Insure_A = QStringLiteral("甲类");
inline const QString _dbFieldValue_3DICT_Insure_B = QStringLiteral("乙类");
inline const QString _dbFieldValue_3DICT_Insure_C = QStringLiteral("丙类");
inline const QString _dbFieldValue_3DICT_Insure_D = QStringLiteral("丁类");
inline const QString _dbFieldValue_3DICT_Insure_Other = QStringLiteral("其他");
inline const QString _dbFieldValue_SEX_Male = QStringLiteral("男");
inline const QString _dbFieldValue_SEX_Female = QStringLiteral("女");
// 未知 is a real stored value for sex, so a query that handles just 男 and 女 leaves out the rows that
// carry it.
inline const QString _dbFieldValue_SEX_Unknown = QStringLiteral("未知");
inline const QString _dbFieldValue_DEPTKIND_LINCHUANG = QStringLiteral("临床");
inline const QString _dbFieldValue_DEPTKIND_CAIWU = QStringLiteral("财务");
inline const QString _dbFieldValue_DEPTKIND_YAOFANG = QStringLiteral("药房");
// 检查 also occurs as an item class and as an order line kind. The department set uses 化验 for its
// laboratory where those two sets use 检验, so a department kind cannot be compared directly with an
// item class.
inline const QString _dbFieldValue_DEPTKIND_JIANCHA = QStringLiteral("检查");
inline const QString _dbFieldValue_DEPTKIND_HUAYAN = QStringLiteral("化验");
inline const QString _dbFieldValue_YiZhuYongYaoLeiXing_PuTong = QStringLiteral("普通处方");
inline const QString _dbFieldValue_YiZhuYongYaoLeiXing_JiZhen = QStringLiteral("急诊处方");
inline const QString _dbFieldValue_YiZhuYongYaoLeiXing_ErKe = QStringLiteral("儿科处方");
inline const QString _dbFieldValue_YiZhuYongYaoLeiXing_DuMa = QStringLiteral("毒麻处方");
// These six order line kinds are the ones the order sheet's summary text counts, in this same
// order. 单药 and 组药 describe how a medicine is given, not which item class it has, so a line kind
// and an item class are two separate values.
inline const QString _dbFieldValue_YiZhuMingXiFenLei_DanYao = QStringLiteral("单药");
inline const QString _dbFieldValue_YiZhuMingXiFenLei_ZuYao = QStringLiteral("组药");
inline const QString _dbFieldValue_YiZhuMingXiFenLei_CaoYao = QStringLiteral("草药");
inline const QString _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao = QStringLiteral("诊疗");
inline const QString _dbFieldValue_YiZhuMingXiFenLei_JianCha = QStringLiteral("检查");
inline const QString _dbFieldValue_YiZhuMingXiFenLei_JianYan = QStringLiteral("检验");
// Kinds of to-do entry. The two outpatient log kinds differ in their first character alone, 西医
// against 中医, so code that wants either kind of log must test for both.
inline const QString _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X = QStringLiteral("西医门诊日志");
inline const QString _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z = QStringLiteral("中医门诊日志");
inline const QString _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu = QStringLiteral("门诊医嘱");
// One name prefix covers two independent facts: the five texts from 普通门诊 to 专科门诊 tell the type of
// clinic, while 初诊 and 复诊 tell a first visit from a return visit. The record captions further down
// have a separate heading for each.
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_PuTong = QStringLiteral("普通门诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_FaRe = QStringLiteral("发热门诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_FuXie = QStringLiteral("腹泻门诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_ManBing = QStringLiteral("慢病门诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_ZhuanKe = QStringLiteral("专科门诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen = QStringLiteral("初诊");
inline const QString _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen = QStringLiteral("复诊");
// 全天 is a period of its own beside 上午, 下午 and 晚间. A text comparison with 上午 does not find a 全天
// row, so a search that should cover both has to name both.
inline const QString _dbFieldValue_GuaHaoJiuZhenShiJianDuan_QuanTian = QStringLiteral("全天");
inline const QString _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu = QStringLiteral("上午");
inline const QString _dbFieldValue_GuaHaoJiuZhenShiJianDuan_XiaWu = QStringLiteral("下午");
inline const QString _dbFieldValue_GuaHaoJiuZhenShiJianDuan_WanJian = QStringLiteral("晚间");
inline const QString _dbFieldValue_GuaHaoJiuZhenShiJianDuan_TeYue = QStringLiteral("特约");
inline const QString _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_A = QStringLiteral("A");
inline const QString _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_B = QStringLiteral("B");
inline const QString _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_C = QStringLiteral("C");
// Subjects under which preset texts for quick choice are filed. The text itself is the key: if a
// subject were reworded, presets already saved under the old wording would no longer be found by
// an exact match.
inline const QString _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi = QStringLiteral("人员地址");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_YongYaoYiZhu = QStringLiteral("用药医嘱");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_DanYaoYongFa = QStringLiteral("单药用法");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_ZuYaoYongFa = QStringLiteral("组药用法");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_CaoYaoYongFa = QStringLiteral("草药用法");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_ZhenLiaoDanYongFa = QStringLiteral("诊疗用法");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_BingShiZhuSu = QStringLiteral("病史主诉");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan = QStringLiteral("西医诊断");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan = QStringLiteral("中医诊断");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_BianZhengFenXi = QStringLiteral("辩证分析");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_FuZhuJianCha = QStringLiteral("辅助检查");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_BingShiJiLu = QStringLiteral("病史记录");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_WangWenZhenQie = QStringLiteral("望闻诊切");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhiFa = QStringLiteral("中医治法");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_TiGeJianCha = QStringLiteral("体格检查");
inline const QString _dbFieldValue_BingLiYuShe_KeMu_MenZhenChuLi = QStringLiteral("门诊处理");
// Same text as the to-do kind 门诊医嘱, yet here it names a subject of presets. The two constants stay
// separate because they are compared with different data.
inline const QString _dbFieldValue_BingLiYuShe_KeMu_MenZhenYiZhu = QStringLiteral("门诊医嘱");
// Kinds of stock-in document. 调拨入库 has its counterpart in 调拨出库 among the stock-out kinds, and
// 实物盘盈补上账 in 实物盘亏补下账, so a change to how one side is handled usually needs a look at the other.
inline const QString _dbFieldValue_RuKuDanLeiXing_PuTongRuKu = QStringLiteral("普通进货入库");
inline const QString _dbFieldValue_RuKuDanLeiXing_DiaoBoRuKu = QStringLiteral("调拨入库");
inline const QString _dbFieldValue_RuKuDanLeiXing_PanYingBuShangZhang = QStringLiteral("实物盘盈补上账");
// The first two stock-out kinds come from sales, one priced at the front desk and one priced from
// a doctor's order. The remaining four reduce stock without a sale: return to the supplier,
// damage, transfer and stocktake shortage.
inline const QString _dbFieldValue_ChuKuDanLeiXing_QianTaiHuaJia = QStringLiteral("前台划价销售");
inline const QString _dbFieldValue_ChuKuDanLeiXing_YiZhuHuaJia = QStringLiteral("医嘱划价出库");
inline const QString _dbFieldValue_ChuKuDanLeiXing_TuiHuoGongHuoShang = QStringLiteral("供货商退货");
inline const QString _dbFieldValue_ChuKuDanLeiXing_ShiWuBaoSun = QStringLiteral("实物报损");
inline const QString _dbFieldValue_ChuKuDanLeiXing_DiaoBoChuKu = QStringLiteral("调拨出库");
inline const QString _dbFieldValue_ChuKuDanLeiXing_PanKuiBuXiaZhang = QStringLiteral("实物盘亏补下账");
// The A1 set names the third party that pays part of a bill. Having none is stored as a text of
// its own, not as an empty field, so a test for an empty value does not find bills without a third
// party.
inline const QString _dbFieldValue_FuKuan_A1_WuDiSanFang = QStringLiteral("无第三方支付");
inline const QString _dbFieldValue_FuKuan_A1_ZhiGongYiBao = QStringLiteral("城镇职工基本医疗保险");
inline const QString _dbFieldValue_FuKuan_A1_JuMinYiBao = QStringLiteral("城乡居民基本医疗保险");
inline const QString _dbFieldValue_FuKuan_A1_YiLiaoJiuZhu = QStringLiteral("医疗救助");
inline const QString _dbFieldValue_FuKuan_A1_ShangYeBaoXian = QStringLiteral("商业保险");
inline const QString _dbFieldValue_FuKuan_A1_QiTaDiSanFang = QStringLiteral("其他第三方支付");
// The A2 set names the means of payment, separately from the third party in the A1 set. 预付费抵扣
// differs from the others in that it draws on the patient's prepaid account, so saving can be
// refused for its balance or state, and revoking the bill has to restore that account.
inline const QString _dbFieldValue_FuKuan_A2_XianJin = QStringLiteral("现金");
inline const QString _dbFieldValue_FuKuan_A2_YinHangKa = QStringLiteral("银行卡");
inline const QString _dbFieldValue_FuKuan_A2_ZhiFuBao = QStringLiteral("支付宝");
inline const QString _dbFieldValue_FuKuan_A2_WeiXin = QStringLiteral("微信");
inline const QString _dbFieldValue_FuKuan_A2_QiTaYiDongZhiFu = QStringLiteral("其他移动支付");
inline const QString _dbFieldValue_FuKuan_A2_YuFuFeiDiKou = QStringLiteral("预付费抵扣");
inline const QString _dbFieldValue_FuKuan_A2_QiTa = QStringLiteral("其他");
// Tells whether a charge also takes the goods out of stock. With 仅收费不出库 money is taken while the
// stock stays as it is.
inline const QString _dbFieldValue_ShouFeiChuKu_ChuKu = QStringLiteral("同步出库");
inline const QString _dbFieldValue_ShouFeiChuKu_BuChuKu = QStringLiteral("仅收费不出库");
inline const QString _dbFieldValue_ShouFeiFangShi_JiDongShouFei = QStringLiteral("机动收费");
inline const QString _dbFieldValue_ShouFeiFangShi_YiZhuShouFei = QStringLiteral("医嘱收费");
// Reasons for a deduction from a prepaid account: paying a bill at the desk, settling an earlier
// debt, or a deduction by hand.
inline const QString _dbFieldValue_YuFuFei_KouKuanFangShi_QianTaiShouFei = QStringLiteral("前台收费抵扣");
inline const QString _dbFieldValue_YuFuFei_KouKuanFangShi_QianFeiHuiKuan = QStringLiteral("欠费回款抵扣");
inline const QString _dbFieldValue_YuFuFei_KouKuanFangShi_ShouGongKouKuan = QStringLiteral("手工扣款");
// An attachment that belongs to nothing is marked with this explicit text, so unlinked attachments
// can be searched for like those of another kind.
inline const QString _dbFieldValue_FuJianZiLiao_GuanLianLeiXing_WeiGuanLian = QStringLiteral("未关联");
// Categories of print template. The category is what a preferred template is chosen for: one per
// category, and once it is set the template chooser is skipped when printing.
inline const QString _dbFieldValue_DaYinMuBanFenLei_MenZhenShouFeiDan = QStringLiteral("门诊收费单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_MenZhenDengJiRiZhi = QStringLiteral("门诊登记日志");
inline const QString _dbFieldValue_DaYinMuBanFenLei_ChuFangDan = QStringLiteral("处方单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_ShuYeDan = QStringLiteral("输液单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_ZhiLiaoDan = QStringLiteral("治疗单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_JianChaJianYanShenQingDan = QStringLiteral("检查检验申请单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_JianYaoKa = QStringLiteral("中药煎药卡");
inline const QString _dbFieldValue_DaYinMuBanFenLei_RuKuDan = QStringLiteral("进货入库单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_ChuKuDan = QStringLiteral("出库单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_YiXueZhengMingWenShu = QStringLiteral("医学证明文书");
inline const QString _dbFieldValue_DaYinMuBanFenLei_YaoPinYangHuDengJiBiao = QStringLiteral("药品养护登记表");
inline const QString _dbFieldValue_DaYinMuBanFenLei_KuCunPanDianBiao = QStringLiteral("库存盘点表");
inline const QString _dbFieldValue_DaYinMuBanFenLei_YaoCaiJiaGeTiaoZhengDan = QStringLiteral("药材调价单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_GuaHaoDan = QStringLiteral("挂号单");
inline const QString _dbFieldValue_DaYinMuBanFenLei_TongYongTuPianDaYin = QStringLiteral("通用图片打印");
// Results of a stocktake line: surplus, shortage or match. They are shorter than the names of the
// stock documents that correct the difference, so 盘盈 must not be compared with 实物盘盈补上账, nor 盘亏
// with 实物盘亏补下账.
inline const QString _dbFieldValue_PanDian_YingKuiLeiXing_PanYing = QStringLiteral("盘盈");
inline const QString _dbFieldValue_PanDian_YingKuiLeiXing_PanKui = QStringLiteral("盘亏");
inline const QString _dbFieldValue_PanDian_YingKuiLeiXing_XiangFu = QStringLiteral("相符");
// These name the kind of measurement and carry no unit, so a reading needs its unit from somewhere
// else.
inline const QString _dbFieldValue_JianKangJianCeLeiXing_XueYa = QStringLiteral("血压");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_TiWen = QStringLiteral("体温");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_XinLv = QStringLiteral("心率");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_HuXi = QStringLiteral("呼吸");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_TiZhong = QStringLiteral("体重");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_ShenGao = QStringLiteral("身高");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_XueTang = QStringLiteral("血糖");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_NiaoSuan = QStringLiteral("尿酸");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_GanYouSanZhi = QStringLiteral("甘油三酯");
inline const QString _dbFieldValue_JianKangJianCeLeiXing_DanGuChun = QStringLiteral("胆固醇");
inline const QString _dbFieldValue_ZhanShiPing_FangShi_JiaoHao = QStringLiteral("排队叫号");
inline const QString _dbFieldValue_ZhanShiPing_FangShi_WenZi = QStringLiteral("宣传文字");
inline const QString _dbFieldValue_ZhanShiPing_FangShi_TuPian = QStringLiteral("宣传图片");
// Two ways to put a patient's name on the display screen: in full, or blurred.
inline const QString _dbFieldValue_ZhanShiPing_XingMing_XianShi = QStringLiteral("显示");
inline const QString _dbFieldValue_ZhanShiPing_XingMing_MoHu = QStringLiteral("模糊");
inline const QString _dbFieldValue_SuoYou_DummyForQueryAll = QStringLiteral("(全部)");
inline const QString _dbFieldValue_Kong_DummyForQueryNone = QStringLiteral("(无)");
inline const QString _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan = QStringLiteral("(非会员)");
// Yes and no are stored as 是 and 否, while the essential-medicine mark below has its own pair, 基药
// and 非基药. A comparison across the pairs fails to match without any error.
inline const QString _dbFieldValue_Boolean_DummyTrue = QStringLiteral("是");
inline const QString _dbFieldValue_Boolean_DummyFalse = QStringLiteral("否");
inline const QString _dbFieldValue_JiYao_True = QStringLiteral("基药");
inline const QString _dbFieldValue_JiYao_False = QStringLiteral("非基药");

// Texts of the shared helper routines.
inline const QString _ucsvFunction_BirthdayToAge_Year = QStringLiteral("岁");
// The age units hold just the unit word and no placeholder, so the number has to be joined on by
// the code that builds the age.
inline const QString _ucsvFunction_BirthdayToAge_Month = QStringLiteral("月");
inline const QString _ucsvFunction_BirthdayToAge_Day = QStringLiteral("天");
inline const QString _ucsvFunction_ExportToExcel_SelectNone = QStringLiteral("你至少需要选择一个列才能导出数据!");
// An Excel 97 sheet has 65536 rows, so 65535 records leave one row free, enough for a heading.
// With 70000 records the last 4465 would be missing from the file. The figure is fixed in the text
// and has to agree with the limit the export applies.
inline const QString _ucsvFunction_ExportToExcel_65535 = QStringLiteral("由于数据量太多,Excel电子表格只能容纳最前面的65535条资料,之后的资料无法导出!");
inline const QString _ucsvFunction_ExportToExcel_Title = QStringLiteral("设置导出Excel-97数据电子表格文件名称和位置");
inline const QString _ucsvFunction_ExportToExcel_ExtensionFilter = QStringLiteral("Microsoft Excel-97电子表格文件|*.XLS");
inline const QString _ucsvFunction_ExportToExcel_Error = QStringLiteral("将数据导出电子表发生错误,错误信息如下:\r\n%s");
// Takes the file name first and the folder second. Both are plain strings, so swapped arguments
// would go unnoticed by a type check and would simply read wrong.
inline const QString _ucsvFunction_ExportToExcel_Success = QStringLiteral("导出电子表成功!\r\n\r\n导出文件名是:%s\r\n\r\n保存于文件夹:%s");
inline const QString _ucsvFunction_ExportToExcel_InitialNamePrefix = QStringLiteral("门诊导出电子表_");
// The name of the refused operation goes between the angle brackets; the brackets are already in
// the text and must not be supplied again.
inline const QString _ucsvFunction_NoPermitWarning = QStringLiteral("你没有执行 < %s > 的授权,请联系管理员获取该操作权限");
// Four separate outcomes of checking an identity number: wrong length, bad characters, failed
// check rule, bad birth date. An 18-character number ends in a check character, a digit or X,
// derived from the first 17; the older 15-digit form has none and gives the birth year in two
// digits.
inline const QString _ucsvFunction_ID15To118_BuShi15_18 = QStringLiteral("身份证号不是15或者18位");
inline const QString _ucsvFunction_ID15To118_WuXiaoZiFu = QStringLiteral("身份证号包含无效字符");
inline const QString _ucsvFunction_ID15To118_JiaoYanCuoWu = QStringLiteral("身份证号不符合逻辑校验规则");
inline const QString _ucsvFunction_ID15To118_ChuShengRiQiCuoWu = QStringLiteral("身份证号出生日期错误");

// General captions and messages.
inline const QString _ucsvT_Person_UserName_1 = QStringLiteral("登录员工:");
inline const QString _ucsvT_Person_UserSN_1 = QStringLiteral("登录员工ID:");
inline const QString _ucsvT_SystemDate_1 = QStringLiteral("数据库时间:");
inline const QString _ucsvT_Person_Name_1 = QStringLiteral("姓名:");
inline const QString _ucsvT_Person_Sex_1 = QStringLiteral("性别:");
inline const QString _ucsvT_Person_Birthday_CuoWu = QStringLiteral("出生日期错误");
inline const QString _ucsvT_Year = QStringLiteral("年");
// Marks an item the patient brings along. Such items are not charged: the order summary and the
// discounted total leave them out, and an order made up of nothing else cannot be charged.
inline const QString _ucsvT_YiZhu_ZiBei = QStringLiteral("自备");
inline const QString _ucsvT_YiZhu_DanYaoYongFa = QStringLiteral("用法");
// First the number of doses, as a whole number, then the usage text.
inline const QString _ucsvT_YiZhu_CaoYaoYongFa = QStringLiteral("中药共取 %d 副  %s");
inline const QString _ucsvT_InputBox_Title = QStringLiteral("输入");
inline const QString _ucsvT_XiTongGuanLi_XiuGai_ErrOr = QStringLiteral("<%s> 是系统内置管理项目,不允许修改!");
inline const QString _ucsvT_CaoZuo_ChengGong = QStringLiteral("操作成功!");
inline const QString _ucsvT_CaoZuo_ShiBai = QStringLiteral("操作失败!");
inline const QString _ucsvT_BingLiNeiRongYuShe_KuaiJieCaiDan_BiaoTi = QStringLiteral("快捷选择");
inline const QString _ucsvT_BingLiNeiRongYuShe_KuaiJieCaiDan_AnNiu = QStringLiteral("改");
inline const QString _ucsvBingLiNeiRongYuShe_ShuRu_TiShi = QStringLiteral("输入内容供以后快捷选择使用");
// Takes the subject first and then the preset text that will be deleted.
inline const QString _ucsvBingLiNeiRongYuShe_ShanChu_TiShi = QStringLiteral("确认删除这个设置内容吗?\r\n\r\n所属科目: %s\r\n设置内容: %s");
// Here printing goes on with the default printer. The later text about an invalid printer that
// must be set again describes the opposite outcome, so the two cannot stand in for each other.
inline const QString _ucsvDaYinMuBan_ZhiDingDaYinJiWuXiao_ShiYongMoRen = QStringLiteral("打印机<%s>无效,使用默认打印");
// Five values in this order: import time, width, height, size in Mb, summary. The size must
// already be converted from bytes; 3145728 bytes divided by 1024 twice is 3 and prints as 3.00,
// padded on the left to eight characters.
inline const QString _ucsvTuPianChaKan_FuJianTu_MiaoSu = QStringLiteral("导入时间:%s (尺寸:%d x %d,大小%8.2f Mb),摘要: %s");
// Shown in the picture viewer's description when an attachment cannot be read.
inline const QString _ucsvTuPianChaKan_FuJianTu_WuFaJiaZai = QStringLiteral("(附件图片无法读取)");

// Database server connection texts and the picker text.
inline const QString _ucsvt_DanJuXiaJiaXiangMuShuLiang = QStringLiteral("本单有 %d 个项目已经下架");
inline const QString _ucsvt_ConnectToFBdbError = QStringLiteral("连接到主机数据库错误，返回错误信息是:\r\n%s");
// Describes a host that cannot be reached over the network at all, so it has no error text to
// insert. The message before it is for the database connection and passes on the error that was
// returned.
inline const QString _ucsvt_ConnectToServerTCPError = QStringLiteral("到主机网络无法连通，可能是主机服务器IP地址发生变化、主机名或IP地址输入错误等，或主机的防火墙软件阻断了连接.");
inline const QString _ucsvt_ConnectServer_MustSetDBFileFullPath = QStringLiteral("必须设置核心数据文件在主机上所在文件夹位置和文件名.注意这是主机上的存放位置,分机不存放核心数据.");
inline const QString _ucsvt_ConnectToFBdbFileError = QStringLiteral("选择的核心数据文件不正确,它不是本软件配套的数据文件");
// Takes the engine version, the data file version and the name of the program to restart, in that
// order. The user is told to restart, so the new connection is not promised to work in the running
// session.
inline const QString _ucsvt_ConnectToFBdbSuccess = QStringLiteral("成功连接到服务器主机\r\n\r\nFirbird引擎组件版本号: %s\r\n核心数据文件版本号:%s \r\n\r\n请重新启动 %s ");
// Five values: host name, IP address, port, round trip in milliseconds, TTL. The first two are
// strings and the last three whole numbers.
inline const QString _ucsvt_ConnectServer_DetectOK = QStringLiteral("检测到主机 %s ( IP地址: %s )在端口 %d 连接成功. Ping往返时间 %d 毫秒,TTL = %d");
inline const QString _ucsvt_ConnectServer_NeedStartDetect = QStringLiteral("未检测到可连接的服务器主机,请确认主机及网络连接运行正常，或网络延迟,请尝试多次刷新寻找主机!");

// Error texts of the data-module SQL helpers.
inline const QString _ucsvExeDelUpdSQLException = QStringLiteral("执行SQL Update/Delete Command 报错,语句:%s\r\r错误信息:%s");
// The failing SQL comes first and the error second, each on lines of its own so that a long
// statement stays readable. The sequence message below is built the same way, with the sequence in
// the first place.
inline const QString _ucsvSQLLookException = QStringLiteral("执行SQLLook Proc报错,报错SQL:\r\n%s\r\n错误信息:\r\n%s");
inline const QString _ucsvSQLGetSeqNextValueException = QStringLiteral("执行SQL Next Value For报错,报错SEQ:\r\n%s\r\n错误信息:\r\n%s");

// Stock operations.
inline const QString _ucsvWuPinChuKuDengJi_ChuKu_KuCunBuZu = QStringLiteral("库存少 %d < %s >");
// Wording for the remark of a price adjustment that arises from a stock-in. It takes no values, so
// it does not tell which stock-in caused the change.
inline const QString _ucsvWuPinRuKuDengJi_TiaoJiaDanBeiZhu = QStringLiteral("物品入库同步调价");

// The grouped order-sheet print dialogs.
inline const QString _ucsvShuYeDanDaYin_FenZuMingCheng = QStringLiteral("===== 第 %d 组, 用法: %s x %d天 =====");
// The treatment heading counts times (次), whereas the infusion heading above it counts days (天).
// The values have the same types, so passing the wrong count would still format without complaint.
inline const QString _ucsvZhiLiaoDanDaYin_FenZuMingCheng = QStringLiteral("===== 第 %d 组, 用法: %s,共 %d次 =====");
inline const QString _ucsvJianChaJianYanDanDaYin_FenZuMingCheng = QStringLiteral("===== 第 %d 组检查检验, 医嘱: %s =====");

// Rule parameters store.
inline const QString _ucsvGuiZeCanShu_WuJiLu = QStringLiteral("数据库中没有业务规则参数记录,无法保存业务规则参数!");

// Report engine, print templates store and work notes.
inline const QString _ucsvFR_DaYin_DaYinGuoCheng_CuoWu = QStringLiteral("打印引擎出现错误,错误信息是:\r\n\r\n%s");
inline const QString _ucsvFR_MuBan_HangCuoWu = QStringLiteral("样式模板第 %d 行: %s");
inline const QString _ucsvFR_MuBan_XmlCuoWu = QStringLiteral("不是有效的 XML 文档: %s");
// Actual size first, permitted size second, both in bytes.
inline const QString _ucsvFR_MuBan_TaiDa = QStringLiteral("样式模板太大 (%d 字节), 最多允许 %d 字节");
inline const QString _ucsvFR_MuBan_KongMuBan = QStringLiteral("样式模板是空的");
// A DTD can declare entities that expand to far more text than the file contains or that refer to
// other files. A limit on the file size would therefore not bound the work, which is why
// declarations are refused outright.
inline const QString _ucsvFR_MuBan_JinZhiDTD = QStringLiteral("样式模板不能包含 DTD 或实体声明");
// Takes the bare entity name, since & and ; are already in the text: the name abc gives &abc;.
inline const QString _ucsvFR_MuBan_JinZhiShiTi = QStringLiteral("样式模板不能引用实体 &%s;");
inline const QString _ucsvFR_MuBan_GenYuanSu = QStringLiteral("样式模板的根元素必须是 <report>");
inline const QString _ucsvFR_MuBan_WeiZhiYuanSu = QStringLiteral("未知的元素 <%s>");
// Element first, attribute second, and the missing-attribute text below keeps that order. The
// invalid-value text after it starts with the attribute and does not name the element.
inline const QString _ucsvFR_MuBan_WeiZhiShuXing = QStringLiteral("元素 <%s> 没有属性 %s");
inline const QString _ucsvFR_MuBan_QueShaoShuXing = QStringLiteral("元素 <%s> 缺少属性 %s");
inline const QString _ucsvFR_MuBan_ShuXingZhiCuoWu = QStringLiteral("属性 %s 的值 \"%s\" 无效");
inline const QString _ucsvFR_MuBan_ChongFu = QStringLiteral("元素 <%s> 只能出现一次");
// One message stands for three limits: number of elements, depth of nesting and length of text. It
// names no figure, so the user is not told which one was exceeded.
inline const QString _ucsvFR_MuBan_ChaoXian = QStringLiteral("样式模板的元素太多、嵌套太深或文字太长");
inline const QString _ucsvFR_MuBan_BiaoDaShiCuoWu = QStringLiteral("无法识别的表达式 [%s]");
// The three permitted data set names are written into the text. A further data set needs this
// message changed too, or it would deny a name that is accepted.
inline const QString _ucsvFR_MuBan_ShuJuJiMingCuoWu = QStringLiteral("数据集名称必须是 F_A、F_B 或 F_C, 不能是 \"%s\"");
inline const QString _ucsvFR_MuBan_TuPianCuoWu = QStringLiteral("图片数据无法识别");
// The value is in units of 10000 pixels and covers all pictures of the template together. A limit
// of 20000000 pixels must be passed as 2000, not as the full count.
inline const QString _ucsvFR_MuBan_TuPianTaiDa = QStringLiteral("样式模板中的图片太大: 全部图片合计最多允许 %d 万像素");
inline const QString _ucsvFR_MuBan_WeiZhuangZai = QStringLiteral("没有装载样式模板");
// Two different causes of missing data: here the template uses a data set that has nothing bound
// to it, while the next text is for a data set that does not publish the requested field alias.
inline const QString _ucsvFR_ShuJu_WeiBangDing = QStringLiteral("样式模板使用的数据集 %s 没有绑定数据");
inline const QString _ucsvFR_ShuJu_BieMingWuXiao = QStringLiteral("数据集 %s 没有发布字段别名 \"%s\"");
inline const QString _ucsvFR_DaYin_WuDaYinJi = QStringLiteral("没有可用的打印机");
inline const QString _ucsvFR_DaoChu_CuoWu = QStringLiteral("不能写入文件 %s: %s");
// Printed in place of a total that could not be worked out, so that the page shows a visible mark
// and not a wrong amount. The two messages below quote the mark as their last value; pass this
// constant there, so that the message and the paper agree.
inline const QString _ucsvFR_HeJi_CuoWuBiaoJi = QStringLiteral("#合计错误");
// Five values: data set, field, row number, the offending text, and the mark printed instead. Data
// set F_A and field X give [SUM(F_A.X)], the form in which the total is written in the template.
inline const QString _ucsvFR_HeJi_BuShiJinE = QStringLiteral("合计 [SUM(%s.%s)] 无法计算: 第 %d 行的值 \"%s\" 不是金额, 合计处打印为 \"%s\"");
inline const QString _ucsvFR_HeJi_ChaoChuFanWei = QStringLiteral("合计 [SUM(%s.%s)] 超出金额范围, 合计处打印为 \"%s\"");
inline const QString _ucsvFR_YuLan_BiaoTi = QStringLiteral("打印预览");
inline const QString _ucsvFR_YuLan_DaYin = QStringLiteral("打印");
inline const QString _ucsvFR_YuLan_DaoChu = QStringLiteral("导出");
inline const QString _ucsvFR_YuLan_DaoChuPDF = QStringLiteral("导出为 PDF 文件");
// One picture per page means that a report of 5 pages gives 5 files, where PDF and RTF are
// described as a single file or document.
inline const QString _ucsvFR_YuLan_DaoChuJPEG = QStringLiteral("导出为 JPEG 图片 (每页一张)");
inline const QString _ucsvFR_YuLan_DaoChuRTF = QStringLiteral("导出为 RTF 文档");
inline const QString _ucsvFR_YuLan_FangDa = QStringLiteral("放大");
inline const QString _ucsvFR_YuLan_SuoXiao = QStringLiteral("缩小");
inline const QString _ucsvFR_YuLan_ShiHeYeKuan = QStringLiteral("适合页宽");
inline const QString _ucsvFR_YuLan_QuanPing = QStringLiteral("全屏");
inline const QString _ucsvFR_YuLan_ShouYe = QStringLiteral("首页");
inline const QString _ucsvFR_YuLan_ShangYiYe = QStringLiteral("上一页");
inline const QString _ucsvFR_YuLan_XiaYiYe = QStringLiteral("下一页");
inline const QString _ucsvFR_YuLan_MoYe = QStringLiteral("末页");
inline const QString _ucsvFR_YuLan_GuanBi = QStringLiteral("关闭");
inline const QString _ucsvFR_YuLan_MuLu = QStringLiteral("目录");
inline const QString _ucsvFR_YuLan_SuoLueTu = QStringLiteral("缩略图");
inline const QString _ucsvFR_YuLan_YeMianSheZhi = QStringLiteral("页面设置");
inline const QString _ucsvFR_YuLan_DiJiYe = QStringLiteral("第 %d 页");
// Current page first, then the total. Both are whole numbers, so reversed values would show page 8
// of 3 instead of page 3 of 8.
inline const QString _ucsvFR_YuLan_YeMa = QStringLiteral("第 %d 页 / 共 %d 页");
inline const QString _ucsvFR_YuLan_DaoChuChengGong = QStringLiteral("已导出到文件:\r\n%s");
inline const QString _ucsvFR_SheJi_BiaoTi = QStringLiteral("打印样式模板设计");
inline const QString _ucsvFR_SheJi_ZiDuan = QStringLiteral("可用字段 (双击插入)");
inline const QString _ucsvFR_SheJi_TeShuZiDuan = QStringLiteral("页码与统计");
inline const QString _ucsvFR_SheJi_WeiBangDing = QStringLiteral("(未绑定数据)");
inline const QString _ucsvFR_SheJi_DaKai = QStringLiteral("打开文件");
inline const QString _ucsvFR_SheJi_BaoCun = QStringLiteral("保存到文件");
inline const QString _ucsvFR_SheJi_MuBanZhengQue = QStringLiteral("样式模板正确, 共 %d 页");
// A Qt file dialog reads the patterns between the round brackets, separated by a space.
// Translating the words before them is harmless, but changing the brackets or patterns changes
// which files are offered.
inline const QString _ucsvFR_SheJi_WenJianLeiXing = QStringLiteral("打印样式模板文件 (*.fr3 *.xml)");
inline const QString _ucsvDaYinMuBan_MuBanGeShiCuoWu = QStringLiteral("这个文件不是有效的打印样式模板,不能导入:\r\n\r\n%s");
inline const QString _ucsvWoDeGongZuoBiJi_KongBiJi = QStringLiteral("笔记摘要和内容都是空的,请先输入再存盘");
inline const QString _ucsvWoDeGongZuoBiJi_ShanChuTiShi = QStringLiteral("确认要删除这条笔记吗?\r\n\r\n添加时间: %s\r\n\r\n笔记摘要:%s");

// Outpatient records, doctor's orders, attachments and order templates.
inline const QString _ucsvMenZhenRiZhi_ShenQianShiBai = QStringLiteral("门诊日志审签失败,可能已删除或被他人审签!");
// A charged order is kept until the charge is undone. Revoking the bill sets the order back to
// uncharged, after which it can be deleted, so the refund has to come first.
inline const QString _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu = QStringLiteral("当前门诊医嘱已经收费，不能删除。如果需要删除，请先退费后再删除!");
// Promises that the order is still there. It is therefore right only where the to-do entry failed
// to be withdrawn and the deletion was given up with it.
inline const QString _ucsvMenZhenYiZhu_ShanChu_DaiBanCuoWu = QStringLiteral("这张门诊医嘱的待办事项无法撤销，医嘱没有删除，请稍后再试!");
// Both byte counts are strings, so they must be turned into text before formatting. The 20 MB is
// fixed in the message, 20971520 bytes when counted in steps of 1024; if the limit changes, the
// second value and this wording must change together.
inline const QString _ucsvFuJianTuPian_TaiDa = QStringLiteral("附件文件太大(%s 字节)，单个附件最大允许 %s 字节(20 MB)，请缩小后再导入!");
inline const QString _ucsvMenZhenYiZhu_BianGengError_YiShouFei = QStringLiteral("该医嘱已收费,不能更改!");
// Editing another doctor's order is refused, and the order's author is named so the user knows
// whom to ask. The to-do push below has the same pair of refusals, already charged and written by
// someone else.
inline const QString _ucsvMenZhenYiZhu_BianGengError_WuQuanXian = QStringLiteral("该医嘱是他人开具,你不能更改!\r\n\r\n医嘱者: %s");
inline const QString _ucsvMenZhenYiZhu_PushBackLogError_YiShouFei = QStringLiteral("该医嘱已收费,不能推送待办!");
inline const QString _ucsvMenZhenYiZhu_PushBackLogError_WuQuanXian = QStringLiteral("禁止将他人写的门诊医嘱推送到待办!\r\n\r\n医嘱者: %s");
inline const QString _ucsvMenZhenYiZhu_PushBackLog_QueRen = QStringLiteral("确认将该医嘱推送待办吗?\r\n\r\n医嘱者: %s   医嘱时间: %s");
inline const QString _ucsvMenZhenYiZhu_PushBackLogError_ChongFu = QStringLiteral("该门诊医嘱已推送待办,请不要重复推送!");
inline const QString _ucsvMenZhenYiZhu_ShanChuBeiZhuXinXi_TiShi = QStringLiteral("输入删除备注信息(可选)");
inline const QString _ucsvMenZhenYiZhu_ShanChu_TiShi = QStringLiteral("确认删除该门诊医嘱吗?\r\n\r\n医嘱时间: %s\r\n\r\n临床诊断: %s");
// While an order is waiting as a to-do it cannot be printed; such an order also cannot be charged,
// as the charging message further down says.
inline const QString _ucsvMenZhenYiZhu_DaYinCuoWu_PushBack = QStringLiteral("该医嘱已推送待办,期间不能打印!");
inline const QString _ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuBiaoTi = QStringLiteral("输入煎药卡的总药液袋数");
inline const QString _ucsvMenZhenYiZhu_JianYaoKaDaYin_ShuRuCuoWu = QStringLiteral("煎药卡的总药液袋鼠输入错误");
inline const QString _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1 = QStringLiteral("输入验方名称和自动分类");
inline const QString _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_1 = QStringLiteral("验方名称(必录)");
// The category is optional and the name is not, so the check that follows these two prompts has a
// message for an empty name alone.
inline const QString _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A1_2 = QStringLiteral("验方分类(可选)");
inline const QString _ucsvYanFangChangYongYao_YanFang_JianLiTiShi_A12 = QStringLiteral("必须输入验方的名称");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1 = QStringLiteral("输入收藏的整单医嘱名称和自定分类");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_1 = QStringLiteral("整单医嘱名称(必录)");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A1_2 = QStringLiteral("医嘱自定分类(可选)");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_JianLiTiShi_A12 = QStringLiteral("必须输入收藏的整单医嘱名称");
// A formula template takes herbs, so an order without any herbal part has nothing to copy.
inline const QString _ucsvYanFangChangYongYao_YanFang_FuZhiYiZhu_CuoWu = QStringLiteral("你选择的医嘱处方不包含草药方剂，无法复制为验方方剂!");

// Database backup and restore.
inline const QString _ucsvShuJuBeiFenYuHuiFu_BeiFenLuJingCuoWu = QStringLiteral("备份路径错误");
inline const QString _ucsvShuJuBeiFenYuHuiFu_MoRenBeiFenWenJianMingQianZhui = QStringLiteral("门诊管护备份包_");
// The other computers should leave the program first, because data they change during the backup
// could make the copy inconsistent.
inline const QString _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenWenJianMingCheng = QStringLiteral("输入备份文件名(其他电脑都应退出本软件以确保备份正确)");
// The password is optional, but once set the backup cannot be restored without it. That is why it
// is asked for twice, and why two different entries end the job with no backup made.
inline const QString _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenMiMa = QStringLiteral("保护密码(如设置密码,还原这个备份必须提供正确密码)");
inline const QString _ucsvShuJuBeiFenYuHuiFu_ZaiCiShuRuBeiFenMiMa = QStringLiteral("再次输入保护密码");
inline const QString _ucsvShuJuBeiFenYuHuiFu_MiMaBuYiZhi = QStringLiteral("两次输入的保护密码不一致,没有备份");
inline const QString _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenChengGong = QStringLiteral("本次备份成功!\r\n\r\n该备份文件名及所在位置: %s");
inline const QString _ucsvShuJuBeiFenYuHuiFu_ShuRuBeiFenShiBai = QStringLiteral("数据备份失败,请检查设置的备份文件存放文件夹是否可用");
// A slash would turn the name into a path to another folder, and a leading dot makes a file hidden
// on Linux, so the user might not find the backup again. The inner quotation marks are escaped
// because they belong to the text.
inline const QString _ucsvShuJuBeiFenYuHuiFu_BeiFenWenJianMingCuoWu = QStringLiteral("备份文件名无效:文件名中不能有\"/\",也不能以\".\"开头");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_WenJianCuoWu = QStringLiteral("数据备份文件错误,无法用这个文件还原");
// Backup version first, program version second. A later text reports the version of the data
// inside the backup in the same order.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BanBenCuoWu = QStringLiteral("数据备份文件版本同当前版本不一致,无法用这个文件还原\r\n备份数据版本: %s\r\n程序版本:%s");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_MiMaCuoWu = QStringLiteral("输入密码错误,无法还原这个备份数据");
// Asked before anything is replaced, since a restore takes the data back to the time shown and
// cuts the other computers' connections.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiShi = QStringLiteral("还原前其他电脑都强制断开同数据库连接,其他电脑应当退出软件.\r\n\r\n确认要将软件数据还原到该备份时间状态吗?\r\n\r\n备份时间点: %s");
// The program ends after a successful restore, so that it starts afresh on the replaced data.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ChengGong = QStringLiteral("软件数据还原成功,软件将退出,请重新启动软件");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShiBai = QStringLiteral("软件数据还原失败");
// Why a restore was refused, shown under the failure message.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_JianChaChaoShi = QStringLiteral("备份中的数据库文件检查超过 %s 秒仍未完成,检查已终止。这个文件可能已损坏,不能用它还原");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuKuSunHuai = QStringLiteral("备份中的数据库文件已损坏,不能用它还原:\r\n%s");
// A truncated file and a file that is no backup of this program share this text. The neighbouring
// texts are for a database that is there but is damaged, cannot be opened or cannot be brought
// into normal use, and those pass on a detailed error.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_BuWanZheng = QStringLiteral("备份中没有完整的数据库文件(文件被截断或不是本软件的备份)");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_WuFaDaKai = QStringLiteral("备份中的数据库文件无法打开:\r\n%s");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_WuFaShangXian = QStringLiteral("备份中的数据库文件无法转为正常使用状态:\r\n%s");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_ShuJuBanBen = QStringLiteral("备份中的数据版本为 %s,本程序需要 %s");
// The missing tool leaves the backup unchecked, which is not the same as a damaged backup. The
// package name is part of the text and the program name is inserted.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_QueShaoGongJu = QStringLiteral("找不到数据库检查程序 %s(软件包 firebird3.0-utils),无法检查备份");
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_XieRuShiBai = QStringLiteral("无法在数据库所在文件夹写入还原的数据库文件: %s");
// Belongs to the step after the previous message: the restored file is first written into the
// database's own folder and then takes the place of the current one.
inline const QString _ucsvShuJuBeiFenYuHuiFu_HuanYuan_TiHuanShiBai = QStringLiteral("无法用还原的数据库文件替换当前数据库文件: %s");
inline const QString _ucsvShuJuBeiFenYuHuiFu_WuFaDuQu = QStringLiteral("无法读取");
inline const QString _ucsvShuJuBeiFenYuHuiFu_WenJianTouCuoWu = QStringLiteral("不是本软件的备份文件,或备份文件头已损坏");

// Charging: the charge posting (the charging desk and the order list's
// one-click charge), its refusals and the revocation of a charge.
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_LingJinE = QStringLiteral("合计金额为0,不能存盘");
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_SanFangYingFu = QStringLiteral("第三方应支付额不能小于0,可以为0");
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenYingFu = QStringLiteral("个人应支付额不能小于0,可以为0");
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_GeRenShiFu = QStringLiteral("个人实际支付额应大于0,小于个人应付额,没有足额支付则产生欠费!");
// The two shares must add up to the total: with a total of 100 and 70 from the third party, the
// personal share must be 30. If the patient then pays 20 of the 30, the remaining 10 becomes a
// debt and the shares stay unchanged.
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_ZongJinEBuDeng = QStringLiteral("第三方应付金额 加上 个人应付金额 必须等于总金额");
// A single item may have a price of 0, since just negative prices and amounts are refused. The
// bill as a whole may not: a total of 0 has its own refusal above.
inline const QString _ucsvHuaJiaShouFei_CunPan_JinEError_XiangMuFuShu = QStringLiteral("收费项目的数量必须大于0,单价和金额不能小于0");
inline const QString _ucsvHuaJiaShouFei_CunPan_WuXiangMu = QStringLiteral("没有需要收费的项目");
inline const QString _ucsvHuaJiaShouFei_CunPan_KaiShiTiShi = QStringLiteral("存盘后不允许修改,确认要存盘吗?\r\n收费项目共 %d 项\r\n合计共 %6.2f 元\r\n\r\n其中个人应支付 %6.2f 元\r\n其中个人欠费 %6.2f 元\r\n\r\n本单药材是否出库: %s");
// One message covers three causes, a balance that is too small, a locked account and no account at
// all, and it does not tell the user which one applies.
inline const QString _ucsvHuaJiaShouFei_CunPan_KouYuFuFei_ShiBai = QStringLiteral("你选择病人预付费用于抵扣个人缴费部分，但可能预付费余额不足、预付费账户被锁定、或还没有开设预付费账户等情况无法用预付费账户抵扣!");
// Guards against charging an order that the doctor has changed in the meantime, when the items and
// amounts on the bill may no longer be those of the order.
inline const QString _ucsvHuaJiaShouFei_CunPan_YiZhuWuXiao = QStringLiteral("这个医嘱已被医生编辑,此时不能收费");
// A single item short of stock makes the whole save fail, so a bill is not stored with part of its
// goods issued.
inline const QString _ucsvHuaJiaShouFei_CunPan_KuCunBuZu = QStringLiteral("有项目库存不足,无法出库,存盘失败");
inline const QString _ucsvHuaJiaShouFei_CunPan_XieShouFeiDan_ShiBai = QStringLiteral("Write AE23_A1/A2 Error");
inline const QString _ucsvHuaJiaShouFei_CunPan_ShiBai = QStringLiteral("存盘失败,返回的错误信息:\r\n%s");
// The charging desk: its bill, its modes, its price actions and its item entry.
inline const QString _ucsvHuaJiaShouFei_YiCunPan_Error = QStringLiteral("这个单据已存盘，不允许修改");
inline const QString _ucsvHuaJiaShouFei_YiCunPan_ChongFu_Error = QStringLiteral("这个单据已存盘了,不能重复存盘");
inline const QString _ucsvHuaJiaShouFei_QieHuanShouFeiMoShi_TiShi = QStringLiteral("当前有收费项目未存盘,改变收费模式，未存盘数据会丢失?\r\n\r\n确认吗?");
// One order has one bill of its own, because charging and revoking act on the order as a whole.
// The text fixes the meaning of the buttons: yes clears the unsaved items, no keeps the bill as it
// is, so the question needs exactly these two answers.
inline const QString _ucsvHuaJiaShouFei_YiZhuShouFei_XuanZeQueRen = QStringLiteral("本单已有收费项目了,一张医嘱单必须单独一张收费单。\r\n\r\n选择 <是> 则清空尚未存盘的已收费项目，以重新选择医嘱单收费\r\n\r\n选择 <否> 放弃本次医嘱选择,保持收费单不变");
inline const QString _ucsvHuaJiaShouFei_YiZhuShouFei_YiZhuWuXiangMu = QStringLiteral("你选择的医嘱单没有包含任何可收费项目,无法对该医嘱收费");
inline const QString _ucsvHuaJiaShouFei_DY_WeiCunPan = QStringLiteral("单据未存盘不能打印!");
inline const QString _ucsvHuaJiaShouFei_TuiChu_TiShi = QStringLiteral("有资料尚未存盘,直接退出将丢失未存盘数据,确认退出吗?");
inline const QString _ucsvHuaJiaShouFei_JiDongShouFei_LuRuJiaGe = QStringLiteral("输入< %s > 的执行价格");
inline const QString _ucsvHuaJiaShouFei_JiDongShouFei_LuRuJiaGeCuoWu = QStringLiteral("输入< %s >价格错误,必须大于 0 ");
// The user types the final amount, not a percentage or the sum to take off.
inline const QString _ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE = QStringLiteral("请直接输入优惠后的整单金额");
inline const QString _ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu1 = QStringLiteral("输入错误,优惠后的总金额必须大于0");
// Special-price items keep their price, so their sum is the lower bound. With 40 of special-price
// items and 60 of others, the text shows 40.000; an entered total of 85 leaves 45 for the others,
// which is 0.75 of their list price.
inline const QString _ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu2 = QStringLiteral("输入错误,因本单含特价品目(不能折扣),所以优惠后的总金额必须大于 %8.3f元");
// Every line without a special price is listed at 0: there is nothing to
// share a larger amount by.
inline const QString _ucsvHuaJiaShouFei_ZhengDanYouHuiHouJinE_CuoWu3 = QStringLiteral("输入错误,本单非特价品目的原价合计为0,优惠后的总金额只能等于特价品目合计 %8.3f元");
inline const QString _ucsvHuaJiaShouFei_JiDongShouFei_LuRuYongLiang = QStringLiteral("输入< %s > 的收费数量,单位< %s >");
inline const QString _ucsvHuaJiaShouFei_JiDongShouFei_LuRuShuLiangCuoWu = QStringLiteral("输入< %s >数量错误,必须大于 0 ");
// Five values: name, specification, unit, quantity as a whole number, subtotal. The barcode scan
// dialog asks with the same five in the same order, so a change to one list should be made in
// both.
inline const QString _ucsvHuaJiaShouFei_JiDongShouFei_TiChu_TiShi = QStringLiteral("确认剔除该收费项目吗?\r\n名称: %s\r\n规格: %s\r\n单位: %s\r\n数量: %d\r\n小计: %6.2f  元");
// The barcode scan dialog.
inline const QString _ucsvTiaoMaSaoMiao_SaoMiaoCuoWu_TiaoMaBuWeiYiHuoBuCunZai = QStringLiteral("扫描的条码 %s 系统没有配置这个条码,需要先配置品目对应条码才能扫描!");
inline const QString _ucsvTiaoMaSaoMiao_TiChu_TiShi = QStringLiteral("确认剔除该扫描项目吗?\r\n名称: %s\r\n规格: %s\r\n单位: %s\r\n数量: %d\r\n小计: %6.2f  元");
// A typed amount that is no number.
inline const QString _ucsvHuaJiaShouFei_JinE_GeShiCuoWu = QStringLiteral("金额只能是数字,最多一个小数点");
inline const QString _ucsvMenZhenYiZhu_ShouFei_YiShouFei = QStringLiteral("这个医嘱已收费,或正推送待办,现在不能收费");
inline const QString _ucsvMenZhenYiZhu_ShouFei_ShouFeiFangShiXuanZe = QStringLiteral("选择这个医嘱收费的个人付款方式");
// Self-supplied items carry no charge, so an order that consists of nothing else leaves an empty
// bill.
inline const QString _ucsvMenZhenYiZhu_ShouFei_WuXiangMu = QStringLiteral("这个医嘱没有需要收费的项目,可能全部是自备项目");
// The upper bound is inserted and 0 is allowed. With 50 due, an entry of 0 saves the charge with a
// debt of 50, and an entry of 50 leaves none.
inline const QString _ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRu = QStringLiteral("输入个人实缴费(0 - %8.2f)之间,不足额则产生欠费");
inline const QString _ucsvMenZhenYiZhu_ShouFei_GeRenJiaoFeiJinELuRuCuoWu = QStringLiteral("输入个人实缴费错误,只能大于等于0，且不超过总金额 %8.2f元");
inline const QString _ucsvShouFeiDanJuChaXun_CheXiao_ChaoGuoTianShu = QStringLiteral("收费单已经超过 %d 天,不允许撤销处理");
inline const QString _ucsvShouFeiDanJuChaXun_CheXiao_ShuRuBeiZhuXinXi = QStringLiteral("请输入单据撤销备注信息（可选）");
// Lists what a revocation undoes along with the bill: stock-out document, charged state of the
// order, prepaid deduction, and debt repayments or write-offs. The user agrees to exactly this
// list, so it must stay in step with what the revocation does. Values are date, total and customer
// name.
inline const QString _ucsvShouFeiDanJuChaXun_CheXiao_TiShi = QStringLiteral("确认撤销该收费单据吗?\r\n\r\n收费日期: %s\r\n总金额: %8.2f\r\n客户名:%s\r\n\r\n撤销后，该单据对应的药品材料出库单(若有)一并撤销，对应医嘱(若有)恢复为未收费状态，如果使用预付费支付(若有)则恢复预付费账户，收费单对应的欠费回款和欠费核销记录(若有)也将撤销");

// The order sheet and the order writing window.
inline const QString _ucsvYiZhuShuXie_YiZhuDanHuiZongXinXi = QStringLiteral("单药%d项,小计%6.2f元; 组药%d项,小计%6.2f元; 草药%d项,小计%6.2f元\r\n诊疗%d项,小计%6.2f元; 检查%d项,小计%6.2f元; 检验%d项,小计%6.2f元; 合计%d项,共%6.2f元(不计自备)");
inline const QString _ucsvYiZhuShuXie_ShanChuAnNiuTiShi = QStringLiteral("删除 <%s> 项目");
// Takes the name, the list price and the price actually applied. Both prices show three decimals,
// one more than the totals on the sheet.
inline const QString _ucsvYiZhuShuXie_TiaoJiaAnNiuTiShi = QStringLiteral(" <%s> 单价 %8.3f,执行价%8.3f");
inline const QString _ucsvYiZhuShuXie_ZiBeiAnNiuTiShi = QStringLiteral("设置病人自备 <%s> ,不计收费");
inline const QString _ucsvYiZhuShuXie_ChaiFenAnNiuTiShi = QStringLiteral("将 <%s> 从当前组拆分出去,组建新的分组");
inline const QString _ucsvYiZhuShuXie_ZhengDanShanChuQueRen = QStringLiteral("将删除这个分组的所有项目,确认删除吗?");
inline const QString _ucsvYiZhuShuXie_ShanChuQueRen = QStringLiteral("确认删除该医嘱项目吗?\r\n名称: %s\r\n数量: %s\r\n单位: %s");
// A group that was entered as a whole stays together, so the button that moves an item into a new
// group has to be refused for it.
inline const QString _ucsvYiZhuShuXie_ZhengDanChaiSanCuoWu = QStringLiteral("< %s >所在的分组是整单,不允许拆散!");
inline const QString _ucsvYiZhuShuXie_DaiBan = QStringLiteral("医嘱书写");
inline const QString _ucsvYiZhuShuXie_LuRuChongFuCuoWu = QStringLiteral("医嘱中已经有< %s >项目,不能重复。你可以修改它或者删除上次录入后再重新录入");
// This and the next three prompts take the same two values, name and unit, but ask for different
// quantities: the total, the amount per use within a group, the amount per dose, or a plain count.
// A herb entered as 10 per dose comes to 70 over 7 doses, so the wrong prompt leads to a wrong
// total.
inline const QString _ucsvYiZhuShuXie_LuRuDanYaoShuLiang = QStringLiteral("输入< %s >总用量,单位< %s >");
inline const QString _ucsvYiZhuShuXie_LuRuZuYaoShuLiang = QStringLiteral("输入< %s >组内单次用量,单位< %s >");
inline const QString _ucsvYiZhuShuXie_LuRuZhongYaoShuLiang = QStringLiteral("输入< %s >单副用量,单位< %s >");
inline const QString _ucsvYiZhuShuXie_LuRuZhenLiaoJianChaJianYanShuLiang = QStringLiteral("输入< %s >数量,单位< %s >");
inline const QString _ucsvYiZhuShuXie_LuRuShuLiangCuoWu = QStringLiteral("输入< %s >数量错误,必须大于 0 ");
// The amount boxes of the sheet go up to 5000: a larger amount could not be shown.
inline const QString _ucsvYiZhuShuXie_LuRuShuLiangChaoXian = QStringLiteral("输入< %s >数量错误,不能大于 %d ");
// An item whose class the chosen kind of row cannot hold.
inline const QString _ucsvYiZhuShuXie_LuRuFenLeiCuoWu = QStringLiteral("< %s >属于< %s >类,不能作为< %s >录入,请选择相符的医嘱类别后再录入");
// Special-price items are excluded from discounts, which is also why their sum sets the lower
// bound when a discounted total is typed in.
inline const QString _ucsvTeJiaGuanHu_JinZhiZheKouTiXing = QStringLiteral("< %s > 当前属于特价品目,不能进行折扣操作");
inline const QString _ucsvYiZhuShuXie_TiaoJia_DanGeShuRu = QStringLiteral("输入 %s 新的价格,必须大于0");
inline const QString _ucsvYiZhuShuXie_TiaoJia_DanGeShuRuCuoWu = QStringLiteral("输入新的价格错误,必须大于0");
inline const QString _ucsvHuaJiaShouFei_TiaoJia_Trackbar_TiShi = QStringLiteral("原价");
// The typed total covers just the items that are charged; self-supplied ones are outside it.
inline const QString _ucsvYiZhuShuXie_TiaoJia_ShuRuZongJinE = QStringLiteral("请直接输入优惠后的总金额(不计自备)");
inline const QString _ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu1 = QStringLiteral("输入错误,优惠后的总金额必须大于0");
// Same rule as at the charging desk: special-price items keep their price, and the total must
// exceed their sum so that something is left for the remaining items.
inline const QString _ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu2 = QStringLiteral("输入错误,因本医嘱含特价品目(不能折扣),所以优惠后的总金额必须大于 %8.3f元");
// Nothing of the order can take a share of the total.
inline const QString _ucsvYiZhuShuXie_TiaoJia_ZongJinECuoWu3 = QStringLiteral("本医嘱没有可以按比例优惠的品目(都是特价品目、自备项目或原价为0),不能输入优惠后的总金额");
inline const QString _ucsvYanFangChangYongYao_KuaiJieCaiDan_BiaoTi = QStringLiteral("医嘱");

// The order templates window.
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A1 = QStringLiteral("输入修改后的验方名称");
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A2 = QStringLiteral("输入修改后的验方分类");
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A3 = QStringLiteral("输入修改后的验方用法");
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A30 = QStringLiteral("必须输入验方用法才能修改");
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A4 = QStringLiteral("是否共享该验方给其他软件操作员?\r\n是  共享给他人使用\r\n否  禁止共享");
// The text ties the buttons to their effect, yes to share with the other operators and no to keep
// the template private. The question for saved whole orders uses the same meaning.
inline const QString _ucsvYanFangChangYongYao_YanFang_XiuGaiTiShi_A5 = QStringLiteral("输入修改后的验方备注信息");
inline const QString _ucsvYanFangChangYongYao_YanFang_ShanChuTiShi_A1 = QStringLiteral("确认要删除该验方吗?\r\n验方名: %s");
inline const QString _ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A1 = QStringLiteral("输入药品用量");
inline const QString _ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A11 = QStringLiteral("必须输入药品用量！");
inline const QString _ucsvYanFangChangYongYao_YanFang_JiaYaoPinTiShi_A3 = QStringLiteral("选择草药炮制");
inline const QString _ucsvYanFangChangYongYao_YanFang_ShanYaoPinTiShi_A3 = QStringLiteral("确认要剔除该草药吗?\r\n草药名: %s");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A1 = QStringLiteral("输入修改后的整单医嘱名称");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A2 = QStringLiteral("输入修改后的整单医嘱自定分类");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A3 = QStringLiteral("输入修改后的整单医嘱备注信息");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_XiuGaiTiShi_A4 = QStringLiteral("是否共享该收藏整单医嘱给其他软件操作员?\r\n是  共享给他人使用\r\n否  禁止共享");
inline const QString _ucsvYanFangChangYongYao_ZhengDanYiZhu_ShanChuTiShi_A1 = QStringLiteral("确认要删除该收藏的整单医嘱吗?\r\n整单医嘱名: %s");
// Herbs are entered per dose as part of a formula, so they belong in the formula templates and are
// kept out of the list of frequent single items.
inline const QString _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A1 = QStringLiteral("不能选择草药作为常用医嘱快捷选择");
inline const QString _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A10 = QStringLiteral("请先选择一个品目,再录入用量，用法");
inline const QString _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A11 = QStringLiteral("用量必须大于0！");
inline const QString _ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A12 = QStringLiteral("必须输入用法");
// Four values: name, quantity as a whole number, unit, usage.
inline const QString _ucsvYanFangChangYongYao_ChangYongYao_ShanYaoPinTiShi_A1 = QStringLiteral("确认要删除该常用医嘱吗?删除后就不能快捷选择使用了,你还可以重新添加.\r\n\r\n名称: %s\r\n\r\n用量: %d  %s\r\n\r\n用法: %s");

// The earlier-record text of the record and order windows.
inline const QString _ucsvMenZhenRiZhi_T_MENZHENLIUSHUIHAO = QStringLiteral("门诊流水ID:");
// Headings for the text made from an earlier record. Each already ends in its colon, so the value
// follows directly.
inline const QString _ucsvMenZhenRiZhi_T_MENZHENLEIXING = QStringLiteral("门诊类型:");
inline const QString _ucsvMenZhenRiZhi_T_CHUZHENFUZHEN = QStringLiteral("初/复诊:");
inline const QString _ucsvMenZhenRiZhi_T_MENZHENYISHI = QStringLiteral("门诊医师:");
inline const QString _ucsvMenZhenRiZhi_T_FABINGSHIJIAN = QStringLiteral("发病时间:");
inline const QString _ucsvMenZhenRiZhi_T_JIUZHENSHIJIAN = QStringLiteral("就诊时间:");
inline const QString _ucsvMenZhenRiZhi_T_ZHILIAOXIAOGUO = QStringLiteral("治疗效果:");
// From here on the headings are set in 【】, which makes the clinical sections stand out from the
// plain visit data above them in one running text.
inline const QString _ucsvMenZhenRiZhi_T_TIWEN = QStringLiteral("【体温】:");
// Among these headings temperature is the one with a unit text of its own, to be put after the
// value.
inline const QString _ucsvMenZhenRiZhi_T_TiWen_DanWei = QStringLiteral("℃");
inline const QString _ucsvMenZhenRiZhi_T_XUEYA = QStringLiteral("【血压】:");
inline const QString _ucsvMenZhenRiZhi_T_XUETANG = QStringLiteral("【血糖】:");
inline const QString _ucsvMenZhenRiZhi_T_TIZHONG = QStringLiteral("【体重】:");
inline const QString _ucsvMenZhenRiZhi_T_ZHUSHU = QStringLiteral("【主诉】:");
inline const QString _ucsvMenZhenRiZhi_T_XIANBINGSHI = QStringLiteral("【病史】:");
inline const QString _ucsvMenZhenRiZhi_T_WANGWENZHENQIE = QStringLiteral("【望闻诊切】:");
inline const QString _ucsvMenZhenRiZhi_T_TIGEJIANCHA = QStringLiteral("【体格检查】:");
inline const QString _ucsvMenZhenRiZhi_T_FUZHUJIANCHA = QStringLiteral("【辅助检查】:");
inline const QString _ucsvMenZhenRiZhi_T_ZHONGYIZHENDUAN = QStringLiteral("【中医诊断】:");
inline const QString _ucsvMenZhenRiZhi_T_MENZHENZHENDUAN = QStringLiteral("【门诊诊断】:");
inline const QString _ucsvMenZhenRiZhi_T_BIANZHENGFENXI = QStringLiteral("【辩证分析】:");
inline const QString _ucsvMenZhenRiZhi_T_ZHONGYIZHIFA = QStringLiteral("【中医治法】:");
inline const QString _ucsvMenZhenRiZhi_T_MENZHENCHULI = QStringLiteral("【门诊处理】:");
inline const QString _ucsvMenZhenRiZhi_T_MENZHENYIZHU = QStringLiteral("【门诊医嘱】:");

// Main window, login window and the operator's own password.
inline const QString _ucsvMainFrm_QuitConfirm = QStringLiteral("确认退出软件吗?");
inline const QString _ucsvMainFrm_Logout_NotPermitted = QStringLiteral("请先关闭所有已打开的子窗口模块，再注销登录!");
// Stricter than logging out: besides the windows of this computer, the program must also be closed
// on the other ones, since a backup concerns the shared database.
inline const QString _ucsvMainFrm_Backup_NotPermitted = QStringLiteral("请先关闭所有已打开的子窗口模块(网络版其他分机也需关闭软件)，再进入备份!");
inline const QString _ucsvMainFrm_JinQiBingRen_Wu = QStringLiteral("(没有近期就诊的病人)");
// The limit is one instance per program folder, not per computer; a copy in another folder is not
// covered by this refusal.
inline const QString _ucsvMainFrm_YiJingYunXing =
    QStringLiteral("本程序已经在这个程序文件夹中运行,同一个程序文件夹只能运行一个实例。");
// Database version first, program version second. Login is refused on a mismatch, so a program of
// one version does not work on data laid out for another.
inline const QString _ucsvLoginFrm_LoginError_VersionError = QStringLiteral("程序版本和数据库版本不一致,无法登录软件\r\n数据库版本: %s\r\n程序版本:%s");
inline const QString _ucsvLoginFrm_LoginError_NoSelect = QStringLiteral("请在上面先选择一个登录操作员账号,再输入密码，点击登录");
// A wrong password and a closed account give the same answer, so the message does not reveal which
// of the two it was.
inline const QString _ucsvLoginFrm_LoginError_Right = QStringLiteral("登录失败,可能输入密码错误或账号登录权限被关闭!");
inline const QString _ucsvLoginFrm_SysInfo_RunAtPlatForm = QStringLiteral("运行平台: %s");
inline const QString _ucsvLoginFrm_SysInfo_DBEngine = QStringLiteral("数据库引擎组件版本: FireBird %s ");
inline const QString _ucsvLoginFrm_SysInfo_DBServerNameIP = QStringLiteral("服务器主机地址(名称): %s 核心数据文件: %s");
inline const QString _ucsvLoginFrm_SysInfo_DBFullPathName = QStringLiteral("数据文件: %s");
inline const QString _ucsvWorkManageFrm_ResetPasswordHint = QStringLiteral("重置< %s >的密码(8位以内)");
// The limit of 8 is written into the prompt above, this refusal and the empty-password text below.
// A new limit needs all three changed along with the check.
inline const QString _ucsvWorkManageFrm_ResetPasswordError = QStringLiteral("密码不能超过8位,空格无效!");
inline const QString _ucsvWorkManageFrm_PasswordEmpty = QStringLiteral("密码不能为空,请输入密码(8位以内)");
inline const QString _ucsvWorkManageFrm_ResetPasswordSuccess = QStringLiteral("密码修改成功,下次登录软件请使用新密码!");

// The dashboard's reminder board.
inline const QString _ucsvFrame_Main3D_TiShiPing_KuCunDaoQi = QStringLiteral("有 %d 个进货批次将在 %d日内到期(过期)");
inline const QString _ucsvFrame_Main3D_TiShiPing_KuCunDiLiang = QStringLiteral("有 %d 个品种库存量不足");
inline const QString _ucsvFrame_Main3D_TiShiPing_TeJiaHuoDong = QStringLiteral("有 %d 个品种正在执行特价");
inline const QString _ucsvFrame_Main3D_TiShiPing_QianFeiTiShi = QStringLiteral("有 %d 张收费单累计欠费 %8.2f元");
inline const QString _ucsvFrame_Main3D_TiShiPing_GuaHaoDan = QStringLiteral("今日有 %d 张挂号单待诊");
// Here the number of days comes first and the count second. The expiry reminder at the top of this
// group has the count first and then the days; both are whole numbers, so a mix-up would show
// plausible but false figures.
inline const QString _ucsvFrame_Main3D_TiShiPing_SuiFangDaiChuLi = QStringLiteral("近 %d 日有 %d 个随访预约需要办理");

// Staff and rights, departments, rule parameters, stock clearing, pictures.
inline const QString _ucsvWorkManageFrm_SaveUserErrOr = QStringLiteral("必须输入员工的姓名,科室,才能存盘新录入的员工资料！");
// Prevents operators from shutting themselves out: closing the account in use, or taking away its
// right to log in, could leave nobody able to undo it.
inline const QString _ucsvWorkManageFrm_ZiJiZhangHao_BuNengGuanBi = QStringLiteral("不能关闭自己正在登录使用的账号,也不能取消自己的登录软件岗位!");
inline const QString _ucsvDeptManageFrm_SaveUserErrOr = QStringLiteral("必须输入科室名称,才能存盘科室资料！");
// Two departments with one name could not be told apart wherever just the name is shown, so the
// name has to be unique.
inline const QString _ucsvDeptManageFrm_KeShiMingChengChongFu = QStringLiteral("输入的科室名称 <%s> 与其他科室名称重复,不允许科室名称同名,不能保存!");
inline const QString _ucsvDeptManageFrm_XiuGaiBaoCunTiShi = QStringLiteral("确认修改科室信息存盘吗\r\n科室名称: %s");
inline const QString _ucsvFuJianZiLiao_LoadImageError1 = QStringLiteral("软件支持JPG(JPEG)),PNG两种格式图片,不提供其他格式图片导入!");
inline const QString _ucsvFuJianZiLiao_LoadImageError2 = QStringLiteral("保存选择的图片文件错误，可能是不支持的图片格式.\r\n%s");
// Yes enables the member type and no closes it, so no is a change here and not a way to cancel.
// Closing affects new members alone; existing ones of the type stay valid.
inline const QString _ucsvHuiYuanKongZhiGuiZe_QiYongGuanBi_TiShi = QStringLiteral("请选择 使用 或者 关闭  <%s> 类型\r\n\r\n选择 否 ，关闭该会员类型，新增会员不能再选择该类型,原属该类型会员继续有效\r\n\r\n选择 是 ，启用该会员类型，新增会员可以选择该类型");
inline const QString _ucsvHuiYuanKongZhiGuiZe_XiuGaiMingCheng_TiShi = QStringLiteral("输入这个类型的会员显示名称，各类会员名不能重复");
inline const QString _ucsvHuiYuanKongZhiGuiZe_XiuGaiShouFeiBiLi_TiShi = QStringLiteral("输入<%s>类型的会员收费执行原价比例(0.01-500)之间");
inline const QString _ucsvHuiYuanKongZhiGuiZe_XiuGaiShouFeiBiLi_CuoWu = QStringLiteral("输入收费比例错误,应该介于0.01-500之间");
inline const QString _ucsvBenDiShuJuQingKong_QingKongTiShi = QStringLiteral("输入随机确认码以确认清空操作");
// The code to be typed is shown in the prompt, so it is no secret. It makes the user stop and act
// on purpose before stock data is lost for good.
inline const QString _ucsvBenDiShuJuQingKong_QingKongTiShi1 = QStringLiteral("输入 %s 以确认清空操作");
inline const QString _ucsvBenDiShuJuQingKong_QingKongQueRenMaCuoWu = QStringLiteral("输入的随机确认码不一致,停止清空操作");
// States the full extent of the clearing: stock documents, maintenance, price and stocktake
// records, batches and quantities go, while names, units and specifications stay. Keep the list
// equal to what is really deleted, as the user decides by it.
inline const QString _ucsvBenDiShuJuQingKong_QingKongNeiRong = QStringLiteral("确认清空全部药材库存数据吗?\r\n\r\n清空后无法恢复,将永久删除:\r\n  所有进货入库单和出库单,\r\n  所有药品养护、价格调整和库存盘点记录,\r\n  所有库存批次,全部药材的库存量归0。\r\n\r\n只保留药材名称、单位、规格等基础信息。");
// Yes leaves the clearing and opens the backup window; no goes on without a backup. The
// destructive path is therefore behind no, and swapping the answers would clear the data of a user
// who asked for a backup.
inline const QString _ucsvBenDiShuJuQingKong_XianBeiFen = QStringLiteral("清空的数据无法恢复,建议先备份数据。\r\n\r\n选择 是 ,关闭本窗口,打开 数据备份与还原 窗口先备份;\r\n选择 否 ,不备份,继续清空。");

// Print frames, invoice overprint, print-template manager and export chooser.
inline const QString _ucsvYiZhuShuXie_Dayin_JieWeiKongBaiTiShi = QStringLiteral("----处方正文结尾,以下空白----");
inline const QString _ucsvFR_DaYin_TaoDaFaPiaoYangShiXuHao_CuoWu = QStringLiteral("请先在机打发票套打设置里面选择个一个发票格式，然后才能套打发票");
// Overprinting on a preprinted form depends on exact positions, which cannot be worked out without
// the printer's resolution, so printing stops instead of using a guess.
inline const QString _ucsvFR_DaYin_HuoQuDaYinJiFenBianLvShiBai = QStringLiteral("无法获取打印机 %s 驱动提供的分辨率支持,打印停止");
inline const QString _ucsvDaYinMuBan_ShuRuMingCheng = QStringLiteral("输入样式模板名称便于使用识别");
inline const QString _ucsvDaYinMuBan_DaoRuChengGong = QStringLiteral("打印样式模板成功导入,下次打印可以选择使用!");
inline const QString _ucsvDaYinMuBan_DaoChuMuBanCuoWu = QStringLiteral("导出样式模板到文件发生错误,错误信息是:\r\n\r\n%s");
inline const QString _ucsvDaYinMuBan_ShanChu_NeiZhiMuBanCuoWu = QStringLiteral("这个样式模板是内置模板,你不能删除");
inline const QString _ucsvDaYinMuBan_ShanChuQueRen = QStringLiteral("确认从系统里删除该打印样式模板吗?\r\n\r\n样式模板类别:%s\r\n样式模板名称:%s");
// Takes the category and then the template name. Setting a preferred template also removes the
// chooser from later prints of that category, which is why the effect is spelled out before the
// user agrees.
inline const QString _ucsvDaYinMuBan_QuRenSheZhiMoRen = QStringLiteral("每个打印样式模板分类只能有一个首选样式模板,设置了首选模板后打印时将直接选用,不再显示模板选择窗口.\r\n确认要将该模板设为首选模板吗?\r\n\r\n模板类别:%s\r\n模板名称:%s");
inline const QString _ucsvDaYinMuBan_ShiYongMoRenDaYinJi = QStringLiteral("使用默认打印机");
// Unlike the text that falls back to the default printer, this one asks for a new setting.
inline const QString _ucsvDaYinMuBan_ZhiDingDaYinJiWuXiao_ChongShe = QStringLiteral("打印机<%s>无效,需要重新设置");
inline const QString _ucsvShuJuDaoChu_ShuRuGeShiMingCheng = QStringLiteral("输入存盘的导出格式名称");
inline const QString _ucsvShuJuDaoChu_ShuRuGeShiMingCheng_CuoWu = QStringLiteral("输入错误,必须输入名称,才能保存导出格式");
inline const QString _ucsvShuJuDaoChu_TaoYongGeShi = QStringLiteral("套用以下表格导出格式");
inline const QString _ucsvShuJuDaoChu_ShanChuGeShi = QStringLiteral("删除以下表格导出格式");

// The Android bridge and the TV display content.
inline const QString _ucsvAnZhuoZhanShiPingJiPingBanGuanHu_ShengJiWenJianBuCunZai = QStringLiteral("请先选择安卓端文件，再上传");
inline const QString _ucsvAnZhuoZhanShiPing_ShuRuWenZi = QStringLiteral("输入展示屏滚动显示的文字(少于200字)");
inline const QString _ucsvAnZhuoZhanShiPing_WenZiKong = QStringLiteral("没有输入文字,不能加入");
// The limit comes first and the actual length second.
inline const QString _ucsvAnZhuoZhanShiPing_WenZiChaoChang = QStringLiteral("文字不能超过 %d 字,现在是 %d 字");
// Has no placeholder: it ends in a colon and a space so that the reason or the statement can be
// appended directly.
inline const QString _ucsvLianJieQiao_YuJuBeiJuJue = QStringLiteral("连接桥拒绝执行此语句: ");
inline const QString _ucsvLianJieQiao_PiChuLiGeShiCuoWu = QStringLiteral("批处理第 %d 项的语句或参数格式错误");
inline const QString _ucsvLianJieQiao_BangZhu = QStringLiteral("可选配的智能电视机顶盒排队叫号展示屏和手机应用程序，只有在连接桥启动后才能与本软件交换数据。\r\n本机的防火墙需要允许这些连接通过；安卓设备必须与本机处于同一网络(同一无线网络或同一网段)。");
// The name and password must match on both sides, so after a change here the Android devices
// cannot connect until they are given the same pair.
inline const QString _ucsvLianJieQiao_MoRenMiMaJingGao = QStringLiteral("连接桥仍在使用出厂默认的用户名和密码，同一网络中的任何设备都能用它们连接，请尽快修改(安卓设备端需改成相同的用户名和密码)");
inline const QString _ucsvLianJieQiao_XiuGaiMiMa = QStringLiteral("修改连接桥用户名和密码");
inline const QString _ucsvLianJieQiao_YongHuMing = QStringLiteral("用户名");
inline const QString _ucsvLianJieQiao_MiMa = QStringLiteral("密码");
inline const QString _ucsvLianJieQiao_ZaiCiShuRuMiMa = QStringLiteral("再次输入密码");
// Spaces at either end are refused because they are invisible on screen and would make a name
// typed on the device fail to match.
inline const QString _ucsvLianJieQiao_YongHuMingCuoWu = QStringLiteral("用户名不能为空,前后也不能有空格");
inline const QString _ucsvLianJieQiao_MiMaKong = QStringLiteral("密码不能为空");
inline const QString _ucsvLianJieQiao_MiMaBuYiZhi = QStringLiteral("两次输入的密码不一致,没有修改");
inline const QString _ucsvLianJieQiao_BaoHuLie = QStringLiteral("不允许引用 %s 的 %s 列");
// A star would return the protected columns without naming them, and so slip past a rule that
// looks for column names. Statements on such a table must therefore list the columns they want.
inline const QString _ucsvLianJieQiao_BaoHuBiaoQuanBuLie = QStringLiteral("涉及 %s 的语句不能用 * 取全部列,请写出所需的列");
// Two limits apply together, rows first and then megabytes, because a few very wide rows can be as
// heavy as many small ones.
inline const QString _ucsvLianJieQiao_JieGuoChaoXian = QStringLiteral("查询结果超过连接桥的上限(最多 %d 行、%d MB),请缩小查询范围");
// Setting up the account and logging in with it are separate steps with separate messages. This
// one points to the rights of the workstation's own database user, while the last text of the
// group reports that the finished account could not log in.
inline const QString _ucsvLianJieQiao_ZhangHuSheZhiShiBai = QStringLiteral("连接桥无法设置它的数据库账户 %s(本工作站登录数据库服务器的用户需要有管理用户的权限,如 SYSDBA):\r\n%s");
inline const QString _ucsvLianJieQiao_JianTingShiBai = QStringLiteral("连接桥无法在端口 %d 上等待安卓设备连接(该端口可能已被其他程序占用):\r\n%s");
inline const QString _ucsvLianJieQiao_ZhangHuDengLuShiBai = QStringLiteral("连接桥无法以数据库账户 %s 登录数据库:\r\n%s");
// Catalogue window and item editors, suppliers, barcodes and insurance codes.
inline const QString _ucsvDictItemManageFrm_ZL_MC_SaveError = QStringLiteral("必须输项目名称才能保存！");
inline const QString _ucsvDictItemManageFrm_ZL_DW_SaveError = QStringLiteral("必须输项目单位才能保存！");
inline const QString _ucsvDictItemManageFrm_ZL_SaveConfirm = QStringLiteral("保存项目吗?");
inline const QString _ucsvDictItemManageFrm_YP_MC_SaveError = QStringLiteral("必须输入品目名称才能保存！");
inline const QString _ucsvDictItemManageFrm_YP_DW_SaveError = QStringLiteral("必须输入品目单位才能保存！");
inline const QString _ucsvDictItemManageFrm_YP_SaveConfirm = QStringLiteral("保存项目吗?");
// A row whose stored class is none of the ten: the editor needs one chosen.
inline const QString _ucsvDictItemManageFrm_3MDLB_SaveError = QStringLiteral("必须选择大类别才能保存！");
inline const QString _ucsvDictItemManageFrm_AppendLBMC_Hint = QStringLiteral("输入新的小类别名称");
inline const QString _ucsvDictItemManageFrm_ModifyLBMC_Hint = QStringLiteral("输入修改后的小类别名称");
// Names of subclasses must be unique, as two with the same name could not be told apart in a list.
inline const QString _ucsvDictItemManageFrm_LBMC_Duplicate = QStringLiteral("输入的小类别名称和已有的重名了,输入无效!");
inline const QString _ucsvDictItemManageFrm_LBMC_Error = QStringLiteral("输入的小类别名称无效!");
// The name cannot be changed later, so the checks for an empty, duplicate or overlong name all
// have to happen at this first entry.
inline const QString _ucsvGongHuoShangGuanLi_ShuRuTiShi = QStringLiteral("输入供货商名称(之后不能更改)");
inline const QString _ucsvGongHuoShangGuanLi_ShuRu_Error = QStringLiteral("必须录入供货商名称");
inline const QString _ucsvGongHuoShangGuanLi_ShuRu_ChongFuError = QStringLiteral("输入的供货商名字同已有的供货商信息重复,供货商名称必须唯一,不能重复!");
inline const QString _ucsvGongHuoShangGuanLi_ShuRu_ChangDuError = QStringLiteral("供货商名称不能超过%d个字");
inline const QString _ucsvTiaoXingMaGuanLi_ShuRu_TiShi = QStringLiteral("选择一个目录项目用以配置条码");
// The latest barcode entry wins and the earlier one is overwritten; this text announces it without
// asking. The insurance code text below ends in a question, so there the user can still decline.
inline const QString _ucsvTiaoXingMaGuanLi_TiShi_ChongFu = QStringLiteral("你配置的项目已经配置了条码,重复配置条码,本次输入的条码有效,以前条码信息将被覆盖\r\n重复项目名称: %s");
inline const QString _ucsvTiaoXingMaGuanLi_Error_TiaoMa = QStringLiteral("项目需要录入一个条码");
inline const QString _ucsvTiaoXingMaGuanLi_Error_TiaoMaChangDu = QStringLiteral("条码至少需要2个字符");
// One scan can stand for several units: with a quantity of 10 on a carton's barcode, scanning it
// once counts as 10. An empty quantity would leave the scan without a meaning.
inline const QString _ucsvTiaoXingMaGuanLi_Error_ShuLiang = QStringLiteral("项目需要录入每次扫码表示的数量");
inline const QString _ucsvTiaoXingMaGuanLi_ShuRu_QueRenTiChu = QStringLiteral("确认将该项目从配置表剔除吗?\r\n项目ID: %d\r\n项目名称: %s");
inline const QString _ucsvYiBaoMuLuDuiMa_ShuRu_TiShi = QStringLiteral("选择一个目录项目用以医保对码");
inline const QString _ucsvYiBaoMuLuDuiMa_TiShi_ChongFu = QStringLiteral("你配置的项目已经有医保赋码,重复配置,将会覆盖这个项目的上一次赋码信息\r\n重复项目名称: %s \r\n确认覆盖吗?");
// No single insurance code is compulsory, but at least one has to be filled in, as an entry
// without any would assign nothing.
inline const QString _ucsvYiBaoMuLuDuiMa_Error_DuiMa = QStringLiteral("至少需要录入一个赋码信息才能保存");
// Why a catalogue or code save wrote nothing (shown beneath "操作失败!").
inline const QString _ucsvSanDaMuLu_XiangMuYiBuCunZai = QStringLiteral("该项目已不在目录中,可能已被其他工作站删除");
// An overlong input is refused as a whole instead of being cut, so the user does not end up with a
// shortened value stored unnoticed.
inline const QString _ucsvShuRu_NeiRongGuoChang = QStringLiteral("输入的内容过长,不能保存");
inline const QString _ucsvShuRu_LanMuBuNengXiuGai = QStringLiteral("该栏目不能在这里修改");
