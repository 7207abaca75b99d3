#pragma once
// Record types of the administration windows: the staff list, departments,
// an operator's grants, the clinic's QR pictures and the reference library.

#include "UMoney.h"
#include "UQueryRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One operator as the staff window lists him. The password is not part of
// it: no window ever shows a stored password.
struct TStaffRow {
    int USERSN = -1;
    QString USERNAME;
    QString USERSEX;
    int DEPTSN = -1;
    QByteArray USERPICTURE; // null: no picture
    bool ISLOCKED = false;
    bool ISDOCTORROLE = false;
    bool ISNURSEROLE = false;
    bool ISOPERATORROLE = false;
    QString TELNO;
    QString IDNO;
    QString ZHIWU;
    QString ZHICHENG;
    QString ZHENDUANSHI;
    QVariant GUAHAOFEISN; // null: none
    QString GUAHAODANQIANZHUI;
    QString DEPTNAME;     // empty when the department no longer exists
    QString GUAHAOFEI_MC; // "(price) name" of the fee item, empty when none
};

// One entry of a choice list: the stored key and the text shown.
struct TChoiceItem {
    int value = -1;
    QString text;
};

// One department as the department window lists it.
struct TDepartmentRow {
    int DEPTSN = -1;
    QString DEPTNAME;
    QString DEPTKIND;
    QString R_GUID;
    QDateTime R_LASTMODIFYTIME;
    bool ISLOCKED = false;
    QString GUAHAODANQIANZHUI;
};

// One grant of one operator, with the right's label.
struct TGrantRow {
    int QUANXIANSN = 0;
    int USERSN = -1;
    bool SHIFOUSHOUQUAN = false;
    QString QUANXIANMINGCHENG;
};

// The four QR pictures of the clinic, in their column order.
enum class TRulePicture { FuWu = 0, WeiXin = 1, ZhiFuBao = 2, QiTa = 3 };
inline constexpr int kRulePictureCount = 4;
struct TRulePictures {
    QByteArray bytes[kRulePictureCount]; // null: no picture
    const QByteArray &operator[](TRulePicture which) const { return bytes[int(which)]; }
};

// The four libraries of the reference window.
enum class TReferenceTable { CaoYao, FangJi, ShuYu, ChengYao };

// Rows of one reference library, with every column of its table by name.
using TReferenceRows = TQueryRows;

// One member type as the rule-parameter window lists it, with the number of
// members of that type whose patient file is not sealed.
struct TMemberTypeRow {
    QString HUIYUANLEIXINGHAO;
    bool SHIYONGBIAOZHI = false;
    QString HUIYUANLEIXINGMINGCHENG;
    Money SHOUFEIBILI;
    int JIARURENSHU = 0;
};
