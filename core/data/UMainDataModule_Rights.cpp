// The rights catalogue table and the operators' grants.

#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UTextFormat.h"

#include <QSqlError>
#include <QSqlQuery>

// Puts the rights catalogue into its fixed fill order, writes it to the table G_AC03_A1, and
// separately runs the stored procedure PROCE04. The order is worked out once, on first use, and
// kept in a static list that UpdateSystemRights walks to replace the table's whole content.
// UpdateSystemRights reports failure by its return value, whereas DBExecProc_UpdateUserRights
// throws.
const QVector<TRightCatalogueEntry> &RightsCatalogueFillOrder()
{
    // Ascending ids, except where rights were added to the program after
    // their neighbours: they were appended, and the catalogue has always been
    // written in that order.
    static const QVector<TRightCatalogueEntry> ordered = [] {
        // Takes the ids out first and looks up the anchor afterwards, since removing them can
        // shift its position. With 10611, 10613, 10614, 10615 the first call below gives 10613,
        // 10614, 10615, 10611. The anchor must be in the catalogue and not among the moved ids, or
        // indexOf yields -1.
        auto moveBefore = [](QVector<int> &ids, const QVector<int> &move, int before) {
            for (int id : move)
                ids.removeOne(id);
            const int at = int(ids.indexOf(before));
            for (int i = 0; i < move.size(); ++i)
                ids.insert(at + i, move.at(i));
        };
        QVector<int> ids;
        for (const TRightCatalogueEntry &entry : RightsCatalogue())
            ids << entry.id;
        moveBefore(ids, {10613, 10614, 10615}, 10611);
        moveBefore(ids, {10840, 10850}, 10830);
        moveBefore(ids, {10920, 10930}, 10910);
        // Each id goes to the very end in turn, so the finished list closes in exactly the order
        // written here.
        for (int id : {10631, 10632, 10370, 10371, 12010, 12020, 12030, 12040, 12050}) {
            ids.removeOne(id);
            ids << id;
        }
        QVector<TRightCatalogueEntry> result;
        // Ids are matched back to their entries; an id named above that the catalogue lacks finds
        // no entry and drops out.
        for (int id : ids)
            for (const TRightCatalogueEntry &entry : RightsCatalogue())
                if (entry.id == id)
                    result << entry;
        return result;
    }();
    return ordered;
}

bool TMyDataModule::UpdateSystemRights()
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // Delete and refill belong to the same write operation, so the old rows are not given up
        // separately from the new ones.
        tx.Execute(QStringLiteral("DELETE FROM G_AC03_A1"));
        // One prepared statement run for the whole catalogue as one batch.
        QSqlQuery q(Kit().Database());
        if (!q.prepare(QStringLiteral("INSERT INTO G_AC03_A1 (QUANXIANSN, QUANXIANMINGCHENG, XIANSHISHUNXU, R_GUID, "
                                      "R_LASTMODIFYTIME) VALUES (:P1, :P2, :P3, FUN_GENUUID_D(), LOCALTIMESTAMP)")))
            throw EPardexaError(q.lastError().text());
        QVariantList ids, labels, order;
        for (const TRightCatalogueEntry &entry : RightsCatalogueFillOrder()) {
            ids << entry.id;
            labels << entry.label;
            // The display order is the id itself, not the position in the fill order: 10613 is
            // inserted before 10611 but still carries the higher value.
            order << entry.id;
        }
        // Each bind is a list, and execBatch builds row n from the nth element of all three, so
        // the lists must stay equally long.
        q.bindValue(QStringLiteral(":P1"), ids);
        q.bindValue(QStringLiteral(":P2"), labels);
        q.bindValue(QStringLiteral(":P3"), order);
        if (!q.execBatch())
            throw EPardexaError(q.lastError().text());
        q.finish();
    });
}

void TMyDataModule::DBExecProc_UpdateUserRights()
{
    // Both handlers wrap the error in one message that names the procedure. The transaction object
    // is already destroyed when a handler runs, because it lives inside the try block.
    try {
        WriteTransaction tx(*this);
        tx.Execute(QStringLiteral("EXECUTE PROCEDURE PROCE04"));
        tx.Commit();
    } catch (const EPardexaError &e) {
        throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException, {QStringLiteral("PROCE04"), e.message()}));
    } catch (const std::exception &e) {
        throw EPardexaError(FormatText(_ucsvExeDelUpdSQLException,
                                       {QStringLiteral("PROCE04"), QString::fromLocal8Bit(e.what())}));
    }
}
