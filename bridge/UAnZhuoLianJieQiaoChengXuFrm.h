#pragma once
// The window that opens the clinic to the Android apps: it holds the bridge
// server, shows the addresses this workstation can be reached under, lets
// the operator allow or refuse the apps' connections, and warns while the
// delivered user name and password are still in force. The server exists
// only while this window is open.

#include "UServerContainerUnit1.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TmyUserSecurityData;

class TAnZhuoLianJieQiaoChengXuFrm : public QWidget
{
    Q_OBJECT
public:
    TAnZhuoLianJieQiaoChengXuFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TAnZhuoLianJieQiaoChengXuFrm() override;

    // What the server's methods run on, where it is not the bridge's data
    // class on the program's connection (a test's instrumented one); an
    // empty factory goes back to that.
    static void SetDatabaseFactory(TServerContainer1::TDatabaseFactory factory);

    TmyUserSecurityData *m_pUSD;
    TServerContainer1 *m_ServerContainer;

    QComboBox *ComboBox_SelfIPList;
    QRadioButton *RadioButton_LianJie;
    QRadioButton *RadioButton_DuanKai;
    QLabel *Label_MoRenMiMa;
    QPushButton *Button_XiuGaiMiMa;
    QPushButton *Button1;

public slots:
    void RadioButton_LianJieChange();
    void RadioButton_DuanKaiChange();
    void Button_XiuGaiMiMaClick();
    void Button1Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCredentialsWarning();
    void clearChoice();

    QButtonGroup *m_choice;
};
