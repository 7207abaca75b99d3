#pragma once
// What the two registers of the stock keeper (consumables destruction,
// disinfection) share: the entry list of lines added but not yet saved,
// saved all together or not at all; the query tab with its period, result,
// export and the revocation of one saved line.

#include "UGloDefinition.h"
#include "UGridLink.h"
#include "UMainDataModule.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class TExportPopup;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;

// The entries added but not saved, shown in a grid; each has its line id in
// the key field. They live only in the window.
class TEntryList : public QObject
{
    Q_OBJECT
public:
    TEntryList(QWidget *parent, const QString &gridName, const QString &dataSetName, const QVector<TMemField> &fields,
               const QVector<TLinkGridColumn> &columns, const QString &keyField, const QString &indexFieldNames = QString());

    QTableView *Grid;
    TLinkGridToDataSource *Link;
    TMemDataSet *DataSet;

    // Adds an entry (its values in the fields' order) and makes it current.
    void Append(const QVector<QVariant> &values);
    bool IsEmpty() const { return m_entries.isEmpty(); }
    int Count() const { return int(m_entries.size()); }
    // The current entry's value of a field (invalid without one).
    QVariant Current(const QString &field) const;
    void RemoveCurrent();
    // Sets fields of the current entry; nothing without one.
    void UpdateCurrent(const QVector<QPair<QString, QVariant>> &values);
    void Clear();
    // Every entry, as its values, in the order the list shows them.
    QVector<QVector<QVariant>> Entries() const;
    // Whether an entry holds the value in the field.
    bool Holds(const QString &field, const QVariant &value) const;
    int FieldIndex(const QString &field) const { return DataSet->FindField(field); }

private:
    void show(qint64 currentKey);

    QVector<QVector<QVariant>> m_entries; // in the order they were added
    QString m_keyField;
    QString m_index;
};

// The query tab of a register: the period with its presets, an optional
// item condition, "执行查询", "导出Excel表", "单个撤销登记" and "退出" over
// the result (FDQuery_ChaXun), which has no total line.
class TRegisterQueryTab : public QObject
{
    Q_OBJECT
public:
    TRegisterQueryTab(QWidget *tab, TmyUserSecurityData *usd, const QString &beginCaption, const QString &endCaption,
                      TPickEdit *item, const QString &itemCaption, const QVector<TMemField> &fields,
                      const QVector<TLinkGridColumn> &columns, const QString &indexFieldNames,
                      const QString &filterField);

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_ShiJianDuanXuanZe;
    QPushButton *Button_ChaXun;        // 执行查询
    QPushButton *Button_CheXiaoDengJi; // 单个撤销登记
    QPushButton *Button_ChaXun_Exit;   // 退出
    TQueryResult *ChaXun;              // StringGrid_ChaXun on FDQuery_ChaXun, Edit_JieGuoZhongJianSuo,
                                       // CornerButton_ExportToXls
    TExportPopup *Popup_DaoChuShuJu;
};

// "本单存盘": nothing for an empty list; otherwise the question with the
// number of entries, and on Yes the write of all of them. Success shows
// "操作成功!" and empties the list; a failure shows "操作失败!" with its
// reason and keeps the list, to be saved again.
void SaveEntryList(TEntryList &list, const QString &question, const std::function<bool()> &write);

// "单个撤销登记": nothing while the result is closed or empty; otherwise the
// question about its current row, and on Yes the revocation: success reads
// the result again and shows "操作成功!", a failure shows "操作失败!".
void RevokeResultRow(TQueryResult &result, const std::function<QString()> &question,
                     const std::function<bool()> &revoke, const std::function<void()> &rerun);

// A list of people or suppliers to choose one from: each row's text, its
// key as the item's data; the first is chosen.
void FillKeyedList(QComboBox *box, const TQueryRows &rows, const QString &keyField, const QString &textField);
// The chosen item's key; -1 when none is chosen.
qint64 KeyOf(const QComboBox *box);

// A date typed as eight digits yyyyMMdd (year 1900 to 2100, a real day);
// an invalid date otherwise.
QDate TypedDate(const QString &text);

// The two tabs of a register window under its title banner: TabControl1
// with TabItem_DengJi (the entries) and TabItem_ChaXun (the query).
struct TRegisterTabs {
    QTabWidget *TabControl1;
    QWidget *TabItem_DengJi;
    QWidget *TabItem_ChaXun;
};
TRegisterTabs MakeRegisterTabs(QWidget *window, const QString &title, const QString &entryCaption,
                               const QString &queryCaption);

// A named text input that takes at most maxLength characters.
QLineEdit *MakeTextEdit(QWidget *parent, const char *name, int maxLength);
