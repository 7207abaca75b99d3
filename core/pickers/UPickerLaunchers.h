#pragma once
// The launchers of the pickers, the picture viewer, the preset window and
// the print-template choice. Every caller follows one protocol on the shared
// block jzqUParam: empty it, put the picker's inputs into their slots, call
// the launcher, and on a result of 1 read the outputs at once, before any
// other picker, template choice or input box runs. Results: 1 a row was
// chosen, 2 cancelled (Esc, "退出" or the window closed).
//
// New code picks through TPick (UTypedPicks.h), which follows the protocol
// and hands the choice back typed, so it cannot read another call's values.

#include "UGloDefinition.h"

#include <QBuffer>
#include <QImage>
#include <QString>

class QWidget;

class TPickerLaunchers
{
public:
    // The patient picker. Inputs: val1 the heading (empty keeps the
    // window's), val2 whether sealed patients are listed. Outputs on 1: val1
    // AAC001, val2 name, val3 birth date, val4 sex. The dialog works on a
    // private copy of the block; all eight values come back whatever the
    // result.
    static int ShowCaseListBox(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *ps);
    // The catalogue-item picker. Inputs: val1 heading, val2 delisted items
    // too, val3 catalogue class (empty: all). Outputs on 1: val1 MLSN, val2
    // name, val3 pack size, val4 unit, val5 class. Private copy as above.
    static int Show3MXXListBox(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *ps);
    // Outputs on 1: val1 GONGHUOSHANGSN, val2 name.
    static int ShowGongHuoShangXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps);
    // Outputs on 1: val1 LIUSHUISN, val2 name, val3 usage, val4 owner.
    static int ShowYanFangXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps);
    // Outputs on 1: val1 YIZHUJILUSN, val2 name, val3 category, val4 owner.
    static int ShowZhengDanYiZhuXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps);
    // Orders of one patient (bingrensn > 0) or of all, only uncharged ones
    // when asked. Outputs on 1: val1 YIZHUJILUSN, val2 prescriber, val3
    // patient, val4 order time.
    static int ShowYiZhuXuanZeFrm(TmyUserSecurityData *usd, qint64 bingrensn, TjzqParam *ps,
                                  bool bZhiXianShiWeiShouFei);
    // Chinese-medicine (True) or Western templates. Outputs on 1: val1
    // LIUSHUISN, val2 owner, val3 name.
    static int ShowMenZhenRiZhiMuBanXuanZeFrm(TmyUserSecurityData *usd, bool shifouzhongyi, TjzqParam *ps);
    // Inputs: val1 patient, val2 writer, each a filter when above 0.
    // Outputs on 1: val1 MENZHENJILUSN, val2 patient, val3 writer, val4 visit
    // time, val5 complaint, val6 diagnosis, val7 Chinese medicine, val8
    // history (the last three keep their leading blanks).
    static int ShowMenZhenRiZhiXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps);
    // Outputs on 1: val1 code, val2 disease name.
    static int ShowICDBianMaXuanZeFrm(TmyUserSecurityData *usd, TjzqParam *ps);
    // The picture viewer: the patient's attachments (bingrensn > 0) or the
    // one picture given with its description.
    static int ShowTuPianChaKanFrm(TmyUserSecurityData *usd, const QImage *tupian, const QString &miaosu,
                                   qint64 bingrensn);
    // The record-content preset window on a subject.
    static int ShowBingLiNeiRongYuSheFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &kemu);
    // The print template of a category: with bShiYongShouXuan and exactly
    // one preferred template, that one without a window (stream at 0);
    // otherwise the chooser. On 1 ms holds the template and val1 of param
    // its printer name, trimmed (empty: the default printer). Database
    // errors of the preferred lookup raise.
    static int ShowDaYinMuBanXuanZeFrm(TmyUserSecurityData *usd, const QString &fenlei, QBuffer &ms,
                                       bool bShiYongShouXuan, TjzqParam *param);

    // The application's active, visible window, or none: the owner of the
    // pickers that are not given one.
    static QWidget *ActiveForm();
};
