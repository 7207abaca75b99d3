#pragma once
// The vocabulary of the public-health report forms, the medical
// certificates, archive sealing, the code browser and the clinic queries.

#include <QString>

// Adverse drug reaction report.
inline const QString _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_WuBingRen =
    QStringLiteral("必须选择一个报告的病人才能保存!");
inline const QString _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_FaShengShiJian =
    QStringLiteral("发生时间填写错误,应当形如:20200721");
inline const QString _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_BaoGaoRiQi =
    QStringLiteral("报告日期填写错误,应当形如:20200721");
// A death time was typed but names no day: refused rather than stored as
// "no death time".
inline const QString _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_SiWangShiJian =
    QStringLiteral("死亡时间填写错误,应当形如:20200721,或者清空");
inline const QString _ucsvYaoPinBuLiangFanYingBaoGao_QueRenShanChu =
    QStringLiteral("确认删除该报告单吗?\r\n\r\n报告日期:%s\r\n病人姓名:%s\r\n不良反应事件名称:%s");

// Infectious disease report card.
inline const QString _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuFaBingRiQi = QStringLiteral("必须输入发病日期才能保存");
inline const QString _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuZhenDuanRiQi =
    QStringLiteral("必须输入诊断日期才能保存");
inline const QString _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_ShuRuTianKaRiQi =
    QStringLiteral("必须输入填卡日期才能保存");
inline const QString _ucsvChuanRanBingBaoGaoKa_BaoCunCuoWu_SiWangRiQi =
    QStringLiteral("死亡日期填写错误,应当形如:20200721,或者清空");
inline const QString _ucsvChuanRanBingBaoGaoKa_QueRenShanChu =
    QStringLiteral("确认删除该报告卡吗?\r\n\r\n填卡日期:%s\r\n病人姓名:%s");

// What a report form's save refuses before writing (shown beneath "操作失败!").
inline const QString _ucsvBaoGaoBiao_WenBenChaoChang = QStringLiteral("“%s”的内容超过了%d个字,请删减后再保存");

// The sheet as a picture.
inline const QString _ucsvBaoGaoBiao_TuPian_BiaoTi = QStringLiteral("输入要另存的图片文件名");
inline const QString _ucsvBaoGaoBiao_TuPian_LeiXing = QStringLiteral("JPEG或PNG图像|*.JPG;*.JPEG;*.PNG");
// A picture could not be written in the chosen file (shown after "操作失败!").
inline const QString _ucsvBaoGaoBiao_TuPian_XieRuShiBai = QStringLiteral("无法写入图片文件:%s");

// Medical certificates.
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_CunPan_ChongFu =
    QStringLiteral("当前文书已存盘，不能重复存盘.你可以打印文书，或者另选病人新开文书!");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_XuanZeRenYuan = QStringLiteral("必须选择一个开证明的病人");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_WenShuBiaoTi = QStringLiteral("必须输入文书标题");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_CunPan_QueRen =
    QStringLiteral("确认保存这个文书吗?\r\n\r\n人员姓名:%s\r\n文书标题:%s");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_CunPan_ChengGong =
    QStringLiteral("存盘成功,你可以打印文书或者今后查询利用!");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_DaYinCuoWu = QStringLiteral("当前还没有开医学文书存盘,无法打印");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_CheXiao_WuQuan = QStringLiteral("这个文书是 < %s > 出具，你不能撤销!");
inline const QString _ucsvYiXueZhengMingWenShuGuanLi_CheXiao_QueRen =
    QStringLiteral("确认要撤销这个文书吗?\r\n\r\n人员姓名:%s\r\n文书标题:%s\r\n书写者:%s");

// Patient archive sealing.
inline const QString _ucsvBingRenDangAnFengCun_XuanZeCuoWu = QStringLiteral("请先选择一个待封存的病人档案");
inline const QString _ucsvBingRenDangAnFengCun_FengCunQueRen =
    QStringLiteral("确认要封存该人员档案吗?\r\n姓名:%s\r\n年龄:%s\r\n地址:%s");
inline const QString _ucsvBingRenDangAnFengCun_JieChuFengCunQueRen =
    QStringLiteral("确认要解除封存该人员档案吗?\r\n姓名:%s\r\n年龄:%s\r\n地址:%s");

// Outpatient log query.
inline const QString _ucsvMenZhenDengJiRiZhiChaXun_ZongJi = QStringLiteral("共计 %d 人次(其中中医%d人次,西医%d人次)");

// Registration visit statistics.
inline const QString _ucsvGuaHaoJieZhenTongJiChaXun_MingXi_JieGuo =
    QStringLiteral("共接诊 %d 张挂号单,合计挂号费 %8.2f元");
inline const QString _ucsvGuaHaoJieZhenTongJiChaXun_HuiZong_JieGuo =
    QStringLiteral("共%d 位医生累计接诊 %d 张挂号单,合计挂号费 %8.2f元");

// Order query and statistics.
inline const QString _ucsvYiZhuDanChaXunTongJi_HuiZong =
    QStringLiteral("总计 %d 张医嘱单,优惠前合计%8.2f元, 优惠后合计%8.2f元, "
                   "优惠金额%8.2f元（收费处可以恢复原价或另行优惠收费,实际收费价以收费单为准）");
inline const QString _ucsvYiZhuDanChaXunTongJi_MX_HuiZong =
    QStringLiteral("(不含自备)总计 %d 项,合计使用数量%d,优惠前合计%8.2f元, 优惠后合计%8.2f元, "
                   "优惠金额%8.2f元（收费处可以恢复原价或另行优惠收费,实际收费价以收费单为准）");
