#pragma once
// The maintenance console: runs the SQL statements and script files the
// maintainer types or loads, shows query results, keeps a history of what
// ran, switches the user indices, shows the database structure as a tree and
// produces a GUID and the server's time. It runs on a connection and a
// transaction of its own.

#include "UMaintenanceConsoleData.h"

#include <QAbstractTableModel>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The rows of the last query, read-only.
class TConsoleResultModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetResult(TConsoleResult result);
    void Clear();
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // How a value reads in the grid.
    static QString DisplayText(const QVariant &value);

private:
    TConsoleResult m_result;
};

class THouTaiShuJuGuanHuFrm : public QDialog
{
    Q_OBJECT
public:
    explicit THouTaiShuJuGuanHuFrm(QWidget *Owner);
    ~THouTaiShuJuGuanHuFrm() override;

    QTabWidget *TabControl1 = nullptr;
    QPlainTextEdit *Memo_Command = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QLabel *Label_Result = nullptr;
    QPlainTextEdit *Memo_History = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button11 = nullptr;
    QPushButton *Button12 = nullptr;
    QLineEdit *Edit_GuidStr = nullptr;
    QPushButton *Button13 = nullptr;
    QLineEdit *Edit_NowFloatString = nullptr;
    QTableView *StringGrid1 = nullptr;
    TConsoleResultModel *FDQuery1 = nullptr;
    QTreeWidget *TreeView_Struct = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button_Exit = nullptr;

    TMaintenanceConsoleData &Data() { return m_data; }

    // The text "RunSelect" and "Exe DDL/DML" run: the selection, trimmed,
    // when it holds more than blanks, otherwise the whole editor.
    QString StatementText() const;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void OnDbStructureItemDblClick(QTreeWidgetItem *item);

private:
    void RefreshDBStructureTree();
    void switchIndices(bool active);
    void showSqlError(const QString &message);

    TMaintenanceConsoleData m_data;
};

// Opens the console modally (owned by the application) and frees it when it
// closes; the login window's hidden entry calls this.
void ShowMaintenanceConsole(QWidget *owner);
