#pragma once
// Reads that write operations use to refuse bad input inside their own
// transaction (they see the transaction's own changes).

#include "UKitSeal.h"
#include "UWriteTransaction.h"

// The first column of the first row of a COUNT query (0 when there is none).
int CountRows(WriteTransaction &tx, const QString &sql, const TBinds &binds = {});
// The first column of the first row (an invalid QVariant when there is no
// row); the read is closed before the operation goes on.
QVariant ReadSingleValue(WriteTransaction &tx, const QString &sql, const TBinds &binds = {});
// Whether the patient archive holds this patient.
bool PatientOnFile(WriteTransaction &tx, int aac001);

class TMyDataModule;
// Reserves `count` (at least 1) consecutive values of one of our sequences in
// one step and answers the first; values that end up unused are lost, as any
// drawn value of a failed call is. A name that is not an identifier is
// refused before any SQL runs; errors raise EPardexaError naming the sequence.
qint64 ReserveSequenceValues(TMyDataModule &dm, const QString &sequence, int count);
