/*
 * Defines the Chinese messages of the stock screens as inline constants, so every source file that
 * includes the header shares one QString object per text. Some are fixed sentences; the others are
 * printf-style templates whose arguments must match the placeholders in number, order and type. A
 * change to a placeholder therefore has to be made together with the code that fills it.
 */
#pragma once
// The vocabulary of the stock views and the registers of the stock keeper:
// current stock, expiry and low-stock reminders, the stock movement, the
// consumables destruction register and the disinfection register.

#include <QString>

// The stock queries take only items of the four stock classes.
inline const QString _ucsvWuPinRuKuMingXiChaXun_XuanZeCuoWu =
    QStringLiteral("只能选择  西药,草药,成药,卫材 四个类别项目进行查询!");

// Current stock.
inline const QString _ucsvKuCunChaXun_MingXi_ZongJi =
    QStringLiteral("库存共有 %d 个进货批次，合计库存售价余额 %8.2f元");
// Counts items, where the text above counts purchase batches: one item received in three batches
// is 1 here and 3 there. %8.2f pads to eight characters, so 12.5 appears as three spaces and
// 12.50.
inline const QString _ucsvKuCunChaXun_HuiZong_ZongJi = QStringLiteral("库存共有 %d 个品目，合计库存售价余额 %8.2f元");

// Expiry reminder.
inline const QString _ucsvKuCunYouXiaoQiTiXing_ShengYu = QStringLiteral("余%d天");
// The wording already says "expired", so the number must be the positive count of days past; -3
// would show a minus sign.
inline const QString _ucsvKuCunYouXiaoQiTiXing_YiGuoQi = QStringLiteral("过期%d天");

// Consumables destruction register.
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_Error = QStringLiteral("请先检索一个毁损品目,再录数量等信息后登记");
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_ChongFu =
    QStringLiteral("你选择的毁损品目 < %s > 本批已经有了,不能重复录入.如需要修改,可以剔除重新录入");
// Eight digits without separators, year first: 20210318 is 18 March 2021.
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error = QStringLiteral("日期输入错误,请输入形如 :20210318格式");
inline const QString _ucsvYiLiaoYongPinHuiSun_TiChu_TiShi =
    QStringLiteral("确认剔除该毁损品目吗?\r\n名称: %s\r\n规格: %s\r\n单位: %s\r\n毁损数量: %d");
inline const QString _ucsvYiLiaoYongPinHuiSun_CunPan_TiShi = QStringLiteral("确认存盘吗?\r\n\r\n本单共  %d 条品目");
// The catalogue ID and the quantity are both %d, so swapping them would format without complaint
// and show wrong figures.
inline const QString _ucsvYiLiaoYongPinHuiSun_CheXiaoDengJi_QueRen =
    QStringLiteral("确认要撤销该毁损登记吗?\r\n\r\n目录ID：%d\r\n\r\n名称:%s\r\n数量: %d\r\n毁损日期: %s");

// Disinfection register.
inline const QString _ucsvXiaoDuMieJunDengJi_XiaoDuDuiXiangHeFangShi_Error =
    QStringLiteral("必须输入消毒对象和消毒方式才能登记");
inline const QString _ucsvXiaoDuMieJunDengJi_TiChu_TiShi =
    QStringLiteral("确认剔除该条目吗?\r\n消毒对象: %s\r\n消毒方式: %s\r\n操作时间: %s");
inline const QString _ucsvXiaoDuMieJunDengJi_CunPan_TiShi = QStringLiteral("确认存盘吗?\r\n\r\n本单共  %d 条品目");
inline const QString _ucsvXiaoDuMieJunDengJi_CheXiaoDengJi_QueRen =
    QStringLiteral("确认要撤销该消毒登记吗?\r\n\r\n消毒对象：%s\r\n\r\n消毒方式:%s\r\n消毒时间: %s");

// Stock-in document entry.
inline const QString _ucsvWuPinRuKuDengJi_YiCunPan_JinZhiCaoZuo =
    QStringLiteral("本单已经存盘,不能再录入或剔除品目。如果需要继续入库,可以重新打开登记窗口");
inline const QString _ucsvWuPinRuKuDengJi_XuanZe_Error =
    QStringLiteral("请先检索一个入库品目,再录入价格，数量等信息后登记入库");
// Unlike the destruction register's duplicate text, this one only cautions, since the same item
// may be entered twice under different batch numbers.
inline const QString _ucsvWuPinRuKuDengJi_ChongFuLuRuTiShi =
    QStringLiteral("入库表已经有 <%s >,注意勿重复录入。同一品目不同批号的，才可以做两次录入。");
inline const QString _ucsvWuPinRuKuDengJi_XuanZe_RiQi_Error = QStringLiteral("日期输入错误,请输入形如 :20210318格式");
inline const QString _ucsvWuPinRuKuDengJi_TiChu_TiShi =
    QStringLiteral("确认剔除该入库品目吗?\r\n名称: %s\r\n规格: %s\r\n单位: %s\r\n进货数量: %d");
// Takes the count, then cost, sale and profit; the profit must arrive already worked out.
inline const QString _ucsvWuPinRuKuDengJi_HuiZong =
    QStringLiteral("本批进货登记共 %d 个品目,进价合计 %8.2f元,售价合计 %8.2f元，预计利润 %8.2f元");
inline const QString _ucsvWuPinRuKuDengJi_YiCunPan_ChongFu = QStringLiteral("本单已经存盘,不能重复存盘,你可以打印入库单");
inline const QString _ucsvWuPinRuKuDengJi_CunPan_XuanGongHuoShang_Error =
    QStringLiteral("必须选择一个供货商,作为本单的供货商");
inline const QString _ucsvWuPinRuKuDengJi_CunPan_TiShi =
    QStringLiteral("确认存盘吗?\r\n\r\n本单共  %d 条品目\r\n\r\n本单存盘入库类型: %s");
inline const QString _ucsvWuPinRuKuDengJi_DaYin_TiShi = QStringLiteral("当前进货入库单还未存盘,请存盘后再打印!");
inline const QString _ucsvWuPinRuKuDengJi_TuiChu_TiShi =
    QStringLiteral("有资料尚未存盘,直接退出将丢失未存盘数据,确认退出吗?");

// Stock-in summary.
inline const QString _ucsvWuPinRuKuHuiZong_TongJiHuiZong = QStringLiteral("共 %d 项 合计进价金额 %8.2f 元");
