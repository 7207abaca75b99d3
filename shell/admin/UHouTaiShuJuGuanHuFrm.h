#pragma once
// The maintenance console: runs the SQL statements and script files the
// maintainer types or loads, shows query results, keeps a history of what
// ran, switches the user indices, shows the database structure as a tree and
// produces a GUID and the server's time. It runs on a connection and a
// transaction of its own.

#include "UMaintenanceConsoleData.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The rows of the last query. Where they can be written back to their table
// (TConsoleEditTarget), the cells of that table's columns can be edited; the
// edits wait in the model, marked, until they are posted or dropped.
class TConsoleResultModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetResult(TConsoleResult result);
    void Clear();
    const TConsoleResult &Result() const { return m_result; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // An edit typed into a cell: the text, where an empty text is NULL
    // except in a character column.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // How a value reads in the grid.
    static QString DisplayText(const QVariant &value);

    bool HasEdits() const { return !m_edits.isEmpty(); }
    bool RowEdited(int row) const { return m_edits.contains(row); }
    // The edits waiting to be posted: of one row, or of all.
    QVector<TConsoleRowEdit> Edits(int row = -1) const;
    // The posted edits become the rows' values.
    void EditsPosted(int row = -1);
    void DropEdits();

private:
    TConsoleResult m_result;
    QHash<int, QHash<int, QVariant>> m_edits; // row -> column -> new value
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
    // Under the grid: whether its rows can be edited, and if not, why.
    QLabel *Label_GridState = nullptr;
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

    // Posts the edits waiting in the grid (of one row, or of all); false,
    // with the database's message shown and the edits kept, when it fails.
    bool PostGridEdits(int row = -1);

protected:
    void done(int result) override;

private:
    void RefreshDBStructureTree();
    void switchIndices(bool active);
    void showSqlError(const QString &message);
    void showGridState();
    // Ends the editing of a cell, its text handed to the model.
    void finishCellEditing();

    TMaintenanceConsoleData m_data;
    bool m_postOnRowChange = true;
};

// Opens the console modally (owned by the application) and frees it when it
// closes; the login window's hidden entry calls this.
void ShowMaintenanceConsole(QWidget *owner);
