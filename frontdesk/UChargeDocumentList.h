#pragma once
// What the live and the revoked charge-document lists share: the person
// number shown "--" for a document charged without a patient file, the
// document columns, and the totals line under the list.

#include "UGridLink.h"

#include <QVector>

class TQueryResult;

// A person number: its digits above 0, "--" otherwise.
TMemField ChargePersonField(const QString &name);
// The fields of a document row (the document view's columns).
QVector<TMemField> ChargeDocumentFields();
// "总计 %d 张收费单,..." over the rows the list shows now, summed in the
// money type; 0 documents and zero amounts for a closed or empty list.
void ShowChargeDocumentTotals(TQueryResult *list);
