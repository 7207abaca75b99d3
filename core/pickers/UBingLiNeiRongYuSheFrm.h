#pragma once
// The operator's record-content presets: short texts of one record subject,
// grouped in up to three levels, edited straight in the grid. "检视效果"
// shows the pick menu the editors will build from them.

#include "UGloDefinition.h"
#include "URecordPresetList.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

class TBingLiNeiRongYuSheFrm : public QDialog
{
    Q_OBJECT
public:
    TBingLiNeiRongYuSheFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &kemu);

    TmyUserSecurityData *m_pUSD; // not owned

    QLabel *Label_Caption;
    QTabWidget *TabControl1;
    QComboBox *ComboBox_KeMu;
    QTableView *StringGrid_DiZhi;
    QPushButton *Button_ZengJia;
    QPushButton *Button_JianShiXiaoGuo;
    QPushButton *Button_ShuaXin;
    QPushButton *Button_ShanChu;
    QPushButton *Button_Exit;
    QMenu *PopupMenu_CeShi;

    TRecordPresetList &FDQuery_GeRenDingZhi() { return *m_list; }
    // The subject the list shows (the selected one).
    QString SelectedSubject() const;

    // The 17 record subjects in the order the window lists them.
    static const QStringList &Subjects();

public slots:
    void ComboBox_KeMuChange();
    void Button_ZengJiaClick();
    void Button_JianShiXiaoGuoClick();
    void Button_ShuaXinClick();
    void Button_ShanChuClick();
    void reject() override;

private:
    // Saves a pending edit; False (after telling the user) when it failed.
    bool savePending();
    void openList(const QString &kemu);
    int currentRow() const;

    TRecordPresetList *m_list;
    QString m_kemu;
};
