#pragma once
// Work notes as a subject of the data layer (G_GERENDINGZHI_BIJI): each
// operator's own notes, listed newest first, written by the work notes
// window. TMyDataModule forwards its work-note operations here.

#include "UMainDataModule_PrintStore.h"

#include <QString>
#include <QVector>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class NoteData
{
public:
    explicit NoteData(TMyDataModule &dm);

    // The new note's number, or -1 (the reason in TMyDataModule::LastFailure()).
    qint64 AddNote(const TmyUserSecurityData &usd, const QString &zhaiyao, const QString &neirong);
    // False when the note is gone (deleted meanwhile on another workstation)
    // or the write failed; the reason is then TMyDataModule::LastFailure().
    bool ChangeNote(qint64 liushuisn, const QString &zhaiyao, const QString &neirong);
    bool DeleteNote(qint64 liushuisn);
    // The operator's notes, newest first. Database errors raise.
    QVector<TWorkNoteRow> ReadNotes(qint64 usersn);

private:
    TSqlKit &m_kit;
};
