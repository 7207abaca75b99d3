#pragma once
// TGloInputDlg: the typed input dialog behind DoInputBox and
// DoInputBoxCallBack. One row per kind of value; only the row of the asked
// kind is shown.

#include "UjzqFunPackTypes.h"

#include <QDialog>
#include <cstdint>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class TjzqParam;

// Texts of the dialog (vocabulary prefix _ucsvGloInputFrm).
inline const QString _ucsvGloInputFrm_DecimalInputHInt =
    QStringLiteral("使用键盘上、下键，或滚动鼠标滚轮，快捷增减数值大小");
inline const QString _ucsvGloInputFrm_InputIntegerError = QStringLiteral("请输入一个有效的整数");
inline const QString _ucsvGloInputFrm_InputFloatErrOr = QStringLiteral("请输入一个有效的数字");

class TGloInputDlg : public QDialog
{
    Q_OBJECT
public:
    // The list kind raises EPardexaError when inivalue holds no text list.
    TGloInputDlg(QWidget *Owner, TUsualInputFrmType nType, const QVariant &inivalue, const QVariant &inivalueextra,
                 const QString &strPrompt, TjzqParam *returnParam);

    TUsualInputFrmType m_type;
    TjzqParam *m_returnparam; // not owned
    // Millisecond tick at construction: a key released within 300 ms of it
    // (the Enter that opened the dialog) is not taken as an answer.
    uint32_t m_StartTimeTick;

    // The millisecond tick count the dialog measures with (wraps at 2^32).
    static uint32_t TickCount();

    QWidget *Layout_String;
    QLabel *Label_String;
    QLineEdit *Edit_String;
    QWidget *Layout_Date;
    QLabel *Label_Date;
    QDateEdit *DateEdit_Date;
    QWidget *Layout_Time;
    QLabel *Label_Time;
    QTimeEdit *TimeEdit_Time;
    QWidget *Layout_DateTime;
    QLabel *Label_DateTime;
    QDateEdit *DateEdit_DateTime;
    QTimeEdit *TimeEdit_DateTime;
    QWidget *Layout_SingleList;
    QLabel *Label_SingleList;
    QComboBox *ComboBox_SingleList;
    QPushButton *Button_OK;
    QPushButton *Button_Cancle;

public slots:
    void Button_OKClick();
    void Button_CancleClick();
    void reject() override; // Escape anywhere: cancel (modal result 2)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyWindowOpen() const;
    void stepNumber(int delta);
};
