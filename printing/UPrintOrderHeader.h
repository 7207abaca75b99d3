#pragma once
// The patient, doctor and order fields that the documents printed from an
// order share (prescription, decoction card, ...): each document gets those
// its header record declares.

#include "UMainDataModule_Print.h"
#include "UPrintFrame.h"

class TReportTable;

// The declarations these documents share, in the order of their alias lists:
// the patient (name, sex, age, number, address, telephone, occupation) and
// the order (diagnosis, kind of medication, advice, doctor, department,
// date, number).
QVector<TPrintField> OrderPatientFields();
QVector<TPrintField> OrderFields();

// Fills the order's fields of the header record; the age is the patient's
// age at the order time.
void FillOrderHeader(TReportTable &FR_MT_A, const TPrintOrderHeader &h, qint64 yizhujilusn);
