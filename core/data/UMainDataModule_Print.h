#pragma once
// What the print frames read: an order with its patient and doctor, its
// lines for the prescription text and its amounts, and a charge document
// with its categories and lines. Texts come as stored (NULL as empty), dates
// not on file as null date-times, amounts exact.

#include "UMainDataModule_Orders.h"
#include "UMoney.h"

#include <QDateTime>
#include <QString>

// An order with its patient and ordering doctor, as the prescription and the
// decoction card print it.
struct TPrintOrderHeader {
    qint64 AAC001 = -1;
    QString AAC003;
    QString XB;
    QDateTime CSRQ; // null: no birth date on file
    QString LXDZ_TXDZ;
    QString LXDH;
    QString PROFESSIONAL;
    QString CARD_SBK;
    QString ALLERGYDRUG;
    QString PASTILLNESS;
    QString BM1;
    QString BM2;
    qint64 YIZHUZHESN = -1;
    QDateTime YIZHUSHIJIAN;
    QString YONGYAOYIZHU;
    QString LINCHUANGZHENDUAN;
    qint64 YIZHUJILUSN = -1;
    QString YONGYAOLEIXING;
    QString YISHENGMINGCHENG; // the ordering doctor's name
    QString DEPTNAME;         // his department
};

// One order line as the prescription text lays it out, with the storage
// place of its item (empty when the item left the catalogue).
struct TPrescriptionLine : _YiZhuMingXiRec {
    QString BAIFANGWEIZHI;
};

// The subtotals a prescription and a charge slip print. The drug subtotals
// count the lines of the three drug classes of the catalogue by their
// essential-drug flag; the insurance subtotals split every line by its
// insurance class, a line without a class counting among the others, so
// that the three add up to the whole.
struct TPrintSubtotals {
    Money JiYao;       // essential drugs
    Money FeiJiYao;    // other drugs
    Money YiBaoJiaLei; // insurance class A
    Money YiBaoYiLei;  // insurance class B
    Money YiBaoQiTa;   // any other class, or none
};

// A charge document as the charge slip and the invoice overprint print it.
struct TChargeSlipHeader {
    QString XM;
    QString XB;
    QDateTime SHOUFEISHIJIAN;
    qint64 BINGRENSN = -1;
    QString FUKUAN_A1;
    QString FUKUAN_A2;
    Money XJ_A1K2;
    Money XJ_A2K2;
    Money ZJE; // XJ_A1K2 + XJ_A2K2
    QDateTime CSRQ; // null: no archive or no birth date on file
    QString CARD_SBK;
    QString BM1;
    QString BM2;
    QString YISHENGMINGCHENG;
    QString DEPTNAME;
    QString SHOUFEIYUANMINGCHENG;
};

// The amount of one main category of a charge document (empty category: the
// lines whose item left the catalogue).
struct TChargeSlipCategory {
    QString LB_3MDLB;
    Money LB_3MDLB_XJ_K2;
};

// One line of a charge document with its item's catalogue data (empty when
// the item left the catalogue).
struct TChargeSlipLine {
    QString LB_3MDLB;
    QString LBMC;
    qint64 MLSN = -1;
    QString MC;
    QString GG;
    QString DW;
    int SL = 0;
    Money DJ_K2;
    Money XJ_K2; // SL x DJ_K2
    QString YBLB;
    bool YPSFJY = false; // NULL reads as false
    QString SCDWDZ;
    QString JX;
};
