#pragma once
// The operator's own record-content presets of one subject as the preset
// window's grid edits them: shared flag, three levels and the text. An edit
// stays pending on its row until the row is saved (when the user leaves it,
// adds a preset or refreshes); one save writes only the changed columns.

#include "UMainDataModule.h"

#include <QAbstractTableModel>
#include <QSet>

class TRecordPresetList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { GongXiang, DaLei, ZhongLei, XiaoLei, NeiRong, ColumnCount };

    explicit TRecordPresetList(TMyDataModule &dm, QObject *parent = nullptr);

    // Reads the operator's presets of the subject (database errors raise);
    // a pending edit is dropped.
    void Open(int usersn, const QString &kemu);
    bool IsOpen() const { return m_open; }
    int UserSN() const { return m_usersn; }
    QString Subject() const { return m_kemu; }
    // The rows as shown (edits included), by their columns' names.
    const TQueryRows &Rows() const { return m_rows; }
    qint64 KeyOf(int row) const;
    QString TextOf(int row) const;

    bool HasPendingEdit() const { return m_pendingRow >= 0; }
    int PendingRow() const { return m_pendingRow; }
    // Writes the pending edit. True when there was none or it was stored;
    // False when the database refused it (the edit stays pending).
    bool SavePending();

    // The most characters each column stores.
    static int MaxLength(Column column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static QString fieldOf(Column column);

    TMyDataModule &m_dm;
    bool m_open = false;
    int m_usersn = -1;
    QString m_kemu;
    TQueryRows m_rows;
    int m_pendingRow = -1;
    QSet<int> m_pendingColumns;
};
