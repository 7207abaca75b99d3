#pragma once
// The vocabulary of the patient card, the outpatient record editors, the
// record-writing window, the record list and the backlog window.

#include <QString>

// Patient card.
inline const QString _ucsvPatientDataFrm_Save_NULLError =
    QStringLiteral("当前没有打开的病人病案,请先调取老病人档案或者新建病案再操作!");
inline const QString _ucsvPatientDataFrm_NongLiChuShengRiQi = QStringLiteral("输入农历出生日期");
// A birth date that was typed but is no date: the card refuses to store it
// rather than replace the stored date.
inline const QString _ucsvPatientDataFrm_Save_ChuShengRiQiError =
    QStringLiteral("出生日期错误,请按形如20200501的格式输入出生日期,或者清空不修改");

// Outpatient record editors.
inline const QString _ucsvMenZhenRiZhi_X_SaveError_JiuZhenShiJian = QStringLiteral("就诊日期不能晚于系统当前日期!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_TiWen = QStringLiteral("体温录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_XueYa = QStringLiteral("血压录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_XueTang = QStringLiteral("血糖录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_TiZhong = QStringLiteral("体重录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_ZhuSu = QStringLiteral("至少需要录入主诉内容!");

// Record templates.
inline const QString _ucsvMenZhenRiZhi_MuBan_BiaoTi = QStringLiteral("套用模板");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng = QStringLiteral("输入模板名称和自定分类");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_1 = QStringLiteral("模板名称(必录)");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_2 = QStringLiteral("自定分类(选填)");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_MingCheng_Error = QStringLiteral("必须给模板命名,才能收藏保存");

// Record-writing window.
inline const QString _ucsvMenZhenRiZhiShuXie_BiaoTi_ZhongYi = QStringLiteral("中医门诊日志");
inline const QString _ucsvMenZhenRiZhiShuXie_BiaoTi_XiYi = QStringLiteral("西医门诊日志");

// Record list.
inline const QString _ucsvMenZhenRiZhi_XiuGai_CuoWu = QStringLiteral("该门诊日志已经审签,不能修改");
inline const QString _ucsvMenZhenRiZhi_ShanChu_CuoWu = QStringLiteral("该门诊日志已经审签,不能删除");
inline const QString _ucsvMenZhenRiZhi_ShanChu_TiShi_BeiZhuXinXi = QStringLiteral("输入删除备注信息(可选)");
inline const QString _ucsvMenZhenRiZhi_ShanChu_TiShi =
    QStringLiteral("确认删除该门诊日志吗?\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_ShenQianCuoWu_DaiBanZhuangTai =
    QStringLiteral("该门诊日志正处于待办状态,不能审签。需要办结待办后才能审签");
inline const QString _ucsvMenZhenRiZhi_ShenQianCuoWu_YiShenQian =
    QStringLiteral("该门诊日志已经审签,不能重复审签\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_ShenQianQueRen =
    QStringLiteral("确认审签该门诊日志吗?审签后不能修改，也不能删除\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_WeiShenQian =
    QStringLiteral("该门诊日志还未被审签,不需要撤销审签\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_ChaoShiXian =
    QStringLiteral("门诊日志审签已经超过 %d 天,不允许撤销审签");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianQueRen = QStringLiteral(
    "确认撤销审签该门诊日志吗?撤销审签后门诊日志可修改，也可删除\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianChengGong =
    QStringLiteral("门诊日志撤销审签成功,你可以修改或对门诊日志做其他处理!");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianShiBai = QStringLiteral("门诊日志撤销审签失败!");
inline const QString _ucsvMenZhenRiZhi_PushBackLog_YiShenQian = QStringLiteral("该门诊日志已被审签,不能推送待办");
inline const QString _ucsvMenZhenRiZhi_PushBackLog_WuQuanXian =
    QStringLiteral("禁止将他人写的门诊日志推送到待办!\r\n\r\n日志者: %s");
inline const QString _ucsvMenZhenRiZhi_PushBackLog_ZaiCi = QStringLiteral("确认要将本日志推送到待办吗?\r\n\r\n%s");
inline const QString _ucsvMenZhenRiZhi_PushBackLog_AlreadyDo =
    QStringLiteral("该门诊日志已经推送待办,请刷新门诊日志列表!");

// Backlog window.
inline const QString _ucsvDaiBan_T_TuiSongRiQi_1 = QStringLiteral("推送日期:");
inline const QString _ucsvDaiBan_T_DaiBanLeiXing_1 = QStringLiteral("待办类型:");
inline const QString _ucsvDaiBan_T_TuiSongZhe_1 = QStringLiteral("推送者:");
inline const QString _ucsvDaiBan_T_ZhaiYaoXinXi_1 = QStringLiteral("摘要信息:");
inline const QString _ucsvDaiBan_Delete_Confirm =
    QStringLiteral("确认删除该待办吗?\r\n删除后该待办对应的尚未办结的单据将会一并删除.\r\n\r\n%s");
inline const QString _ucsvDaiBan_ReplyError = QStringLiteral("处理失败,可能关联的业务单据已被处理或锁定!");
inline const QString _ucsvDaiBan_Reply_Confirm =
    QStringLiteral("确认处理该待办吗?\r\n确认后将进入该待办业务办理,同时该待办将被标记为已处理.\r\n\r\n%s");
