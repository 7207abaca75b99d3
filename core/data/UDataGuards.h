#pragma once
// Reads that write operations use to refuse bad input inside their own
// transaction (they see the transaction's own changes).

#include "UWriteTransaction.h"

// The first column of the first row of a COUNT query (0 when there is none).
int CountRows(WriteTransaction &tx, const QString &sql, const TBinds &binds = {});
// The first column of the first row (an invalid QVariant when there is no
// row); the read is closed before the operation goes on.
QVariant ReadSingleValue(WriteTransaction &tx, const QString &sql, const TBinds &binds = {});
// Whether the patient archive holds this patient.
bool PatientOnFile(WriteTransaction &tx, int aac001);
