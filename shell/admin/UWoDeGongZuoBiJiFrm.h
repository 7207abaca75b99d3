#pragma once
// The operator's notebook: his notes, newest first, and the summary and text
// of the selected one.

#include "UMainDataModule.h"

#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TWoDeGongZuoBiJiFrm : public QWidget
{
    Q_OBJECT
public:
    TWoDeGongZuoBiJiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TWoDeGongZuoBiJiFrm() override;

    TmyUserSecurityData *m_pUSD;

    QLabel *Label_LieBiao;
    QTableWidget *StringGrid;
    QLabel *Label_ZhaiYao;
    QLineEdit *Edit_ZhaiYao;
    QPlainTextEdit *Memo_NeiRong;
    QPushButton *Button_TianJia;
    QPushButton *Button_CunPan;
    QPushButton *Button_ShanChu;
    QPushButton *Button_Exit;

    // The list: the operator's notes as last read, newest first.
    qint64 SQLUSERSN = -1;
    QVector<TWorkNoteRow> FDQuery_BiJi;
    bool ListOpen() const { return m_listOpen; }
    // The note of the current row; nullptr when the list is empty.
    const TWorkNoteRow *CurrentNote() const;

public slots:
    void Button_TianJiaClick();
    void Button_CunPanClick();
    void Button_ShanChuClick();
    void BindSourceDB_BiJiSubDataSourceDataChange();
    void Button_ExitClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Re-reads the list and moves to the note with that id (the current row
    // stays when there is none).
    void refreshList(qint64 locateId);
    void FormClose();

    bool m_listOpen = false;
};

// The one open instance; the window clears it when it is destroyed.
extern TWoDeGongZuoBiJiFrm *WoDeGongZuoBiJiFrm;
