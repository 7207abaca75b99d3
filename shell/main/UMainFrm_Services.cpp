// The main window's own services: the operator's status line, recent
// patients and the own-password change.
#include "UMainFrm.h"

#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UJZQCalendar.h"
#include "UMainDataModule.h"
#include "UStyleDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// Fills the title, the status bar and the background from the session. m_pUSD is dereferenced at
// once, so a session must exist before this is called.
void TMainFrm::ShowLoggedInOperator()
{
    const TmyUserSecurityData &usd = *m_pUSD;
    Image_BeiJing->SetTitle(usd.XiTongGuiZeCanShuRec.GLO_JIGOUMINGCHENG);
    setWindowTitle(_GLOBAL_IDS_OEM_ProductName);
    Label_OrganName->setText(_GLOBAL_IDS_OEM_ProductName);
    Label_StatusBar_UserName->setText(_ucsvT_Person_UserName_1 + usd.UserName);
    Label_StatusBar_UserSN->setText(_ucsvT_Person_UserSN_1 + QString::number(usd.UserSN));

    // The date comes from the data module, not from the workstation's clock, and all three
    // notations below are made from this one value.
    const QDate today = MyDataModule->DBExecProc_GetDBServerDateTime().date();
    Label_StatusBar_DBEngineDate->setText(_ucsvT_SystemDate_1 + today.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
                                          + TJZQCalendar::ToTGDZ(today, true, true, false, false, true)
                                          + TJZQCalendar::ToLunar(today, false, true, true));

    // Department 内科 with room 2 shows as "内科 [2]"; without a room the brackets are left out too.
    QString dept = usd.UserDeptName;
    if (!usd.ZhenDuanShi.isEmpty())
        dept += QStringLiteral(" [") + usd.ZhenDuanShi + QLatin1Char(']');
    Label_StatusBar_UserDept->setText(dept);

    // The background picture: a JPEG or PNG file; anything else leaves the
    // previous picture.
    try {
        const QString path = usd.XiTongGuiZeCanShuRec.LOCAL_BEIJINGTUPIANLUJING;
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            QImageReader reader(path);
            QString type = QString::fromLatin1(reader.format()).toUpper();
            // The suffix counts only when the reader reports no format.
            if (type.isEmpty())
                type = QFileInfo(path).suffix().toUpper();
            // Both spellings become one: a reported "jpeg" turns into "JPEG" and then "JPG", which
            // the test below accepts.
            if (type == QStringLiteral("JPEG"))
                type = QStringLiteral("JPG");
            if (type == QStringLiteral("JPG") || type == QStringLiteral("PNG")) {
                const QImage picture = reader.read();
                // A damaged file gives a null image rather than an exception, so it has to be
                // caught here.
                if (!picture.isNull())
                    Image_BeiJing->SetPicture(picture);
            }
        }
    } catch (const std::exception &) {
        // A background picture that cannot be read leaves the plain one.
    }
}

// Rebuilds the pop-up on each call, so it shows the patients as they are read now.
void TMainFrm::Action_JinQiBingRenExecute()
{
    PopupMenu_JinQiBingRen->clear();
    for (const TRecentPatientRow &patient : MyDataModule->ReadRecentPatients()) {
        const QDate birthday = patient.CSRQ.date();
        // Gives "[2024-03-05]-NAME(男,AGE)-ADDRESS". An invalid visit date leaves "[]", an invalid
        // birthday nothing after the comma.
        const QString text = QLatin1Char('[')
            + (patient.ZUIJINJIUZHENSHIJIAN.isValid() ? patient.ZUIJINJIUZHENSHIJIAN.toString(QStringLiteral("yyyy-MM-dd"))
                                                      : QString())
            + QStringLiteral("]-") + patient.AAC003 + QLatin1Char('(') + patient.XB + QLatin1Char(',')
            + (birthday.isValid() ? TjzqFunPack::jzqConvertBirthdayToAge(birthday) : QString()) + QStringLiteral(")-")
            + patient.LXDZ_TXDZ;
        QAction *item = PopupMenu_JinQiBingRen->addAction(text);
        // Copied for the lambda, which runs on a later click, when the loop's patient is gone.
        const qint64 aac001 = patient.AAC001;
        item->setData(aac001);
        connect(item, &QAction::triggered, this, [this, aac001] { OpenVisitWindow(aac001); });
    }
    // An empty menu would open as an invisible pop-up that swallows the next
    // click: say that there is nobody instead.
    if (PopupMenu_JinQiBingRen->isEmpty())
        PopupMenu_JinQiBingRen->addAction(_ucsvMainFrm_JinQiBingRen_Wu)->setEnabled(false);
    if (SpeedButton_JinQiBingRen)
        PopupMenu_JinQiBingRen->popup(SpeedButton_JinQiBingRen->mapToGlobal(SpeedButton_JinQiBingRen->rect().bottomLeft()));
}

// Asks for the new password, checks it and stores it for the operator's own UserSN; each refusal
// ends the method before anything is written.
void TMainFrm::Action_XiuGaiWoDeDengLuMiMaExecute()
{
    // Starts as cancelled, so a prompt that ends without calling back changes nothing.
    int result = mrCancel;
    QString entered;
    // A prompt starting with a control character asks for a hidden entry.
    TjzqFunPack::InputQuery_Multi(_ucsvT_InputBox_Title,
                                  {QStringLiteral("\x01") + FormatText(_ucsvWorkManageFrm_ResetPasswordHint, {m_pUSD->UserName})},
                                  {QString()}, [&](int modalResult, const QStringList &values) {
                                      result = modalResult;
                                      // value(0) yields an empty string if the list is empty,
                                      // where an index would be out of range.
                                      entered = values.value(0);
                                  });
    if (result != mrOk)
        return;
    const QString password = entered.trimmed();
    // Counted after trimming: eight characters with a blank on either side pass, nine do not.
    if (password.size() > 8) {
        TjzqFunPack::MessageBox_Error(_ucsvWorkManageFrm_ResetPasswordError);
        return;
    }
    // A set password is never empty: the login would let anyone in.
    if (password.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvWorkManageFrm_PasswordEmpty);
        return;
    }
    TOperatorValues values;
    values.mima = password;
    if (!MyDataModule->CaoZuoYuan_XiuGai(m_pUSD, m_pUSD->UserSN, values)) {
        ShowOperationFailed();
        return;
    }
    TjzqFunPack::MessageBox_Information(_ucsvWorkManageFrm_ResetPasswordSuccess);
}

void TMainFrm::ApplySkin(int index)
{
    // The pointer is null before TProgramModules creates the style module and again once it is
    // being taken down.
    if (!StyleDataModule)
        return;
    StyleDataModule->QieHuanPiFu(index); // every open window takes the new sheet
}
