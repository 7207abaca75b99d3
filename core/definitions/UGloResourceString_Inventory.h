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
inline const QString _ucsvKuCunChaXun_HuiZong_ZongJi = QStringLiteral("库存共有 %d 个品目，合计库存售价余额 %8.2f元");

// Expiry reminder.
inline const QString _ucsvKuCunYouXiaoQiTiXing_ShengYu = QStringLiteral("余%d天");
inline const QString _ucsvKuCunYouXiaoQiTiXing_YiGuoQi = QStringLiteral("过期%d天");

// Consumables destruction register.
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_Error = QStringLiteral("请先检索一个毁损品目,再录数量等信息后登记");
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_ChongFu =
    QStringLiteral("你选择的毁损品目 < %s > 本批已经有了,不能重复录入.如需要修改,可以剔除重新录入");
inline const QString _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error = QStringLiteral("日期输入错误,请输入形如 :20210318格式");
inline const QString _ucsvYiLiaoYongPinHuiSun_TiChu_TiShi =
    QStringLiteral("确认剔除该毁损品目吗?\r\n名称: %s\r\n规格: %s\r\n单位: %s\r\n毁损数量: %d");
inline const QString _ucsvYiLiaoYongPinHuiSun_CunPan_TiShi = QStringLiteral("确认存盘吗?\r\n\r\n本单共  %d 条品目");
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
