#pragma once
// The reference library: herbal pieces, formulas, medical terms and patent
// medicines, one tab each with a search box, a list and the current entry.
// Nothing here writes to the database.

#include "UMainDataModule.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TXueXiYuanDiFrm : public QWidget
{
    Q_OBJECT
public:
    TXueXiYuanDiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TXueXiYuanDiFrm() override;

    TmyUserSecurityData *m_pUSD;

    QLabel *Label_BiaoTi;
    QTabWidget *TabControl1;
    QLineEdit *Edit_CaoYao_JianSuo = nullptr;
    QLineEdit *Edit_FangJi_JianSuo = nullptr;
    QLineEdit *Edit_ShuYu_JianSuo = nullptr;
    QLineEdit *Edit_ChengYao_JianSuo = nullptr;
    QTableWidget *StringGrid_CaoYao;
    QTableWidget *StringGrid_FangJi;
    QTableWidget *StringGrid_ShuYu;
    QTableWidget *StringGrid_ChengYao;
    QLabel *Label_TiShi;
    QPushButton *Button_Exit;

    // The rows a tab's list shows, and the text of one detail field of its
    // current entry (empty when the list has none).
    const TReferenceRows &Rows(TReferenceTable table) const;
    QString DetailText(TReferenceTable table, const QString &field) const;

public slots:
    // Enter released in a search box starts its search; other keys do nothing.
    void Edit_CaoYao_JianSuoKeyUp(int Key);
    void Edit_FangJi_JianSuoKeyUp(int Key);
    void Edit_ShuYu_JianSuoKeyUp(int Key);
    void Edit_ChengYao_JianSuoKeyUp(int Key);
    void Button_ExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tab;
    Tab &tab(TReferenceTable table);
    const Tab &tab(TReferenceTable table) const;
    QWidget *buildTab(Tab &t, const QString &listLabel);
    void keyUp(TReferenceTable table, int key);
    void fill(Tab &t, const TReferenceRows &rows);
    void showCurrent(Tab &t);

    QVector<Tab *> m_tabs;
};

// The one open instance; the window clears it when it is destroyed.
extern TXueXiYuanDiFrm *XueXiYuanDiFrm;
