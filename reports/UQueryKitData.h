#pragma once
// What the query windows read beside their own queries: the doctor and
// operator list of their choice lists and popups. No widget here.

#include "UMainDataModule.h"

class TQueryKitData
{
public:
    explicit TQueryKitData(TMyDataModule &dm) : m_dm(dm) {}

    // The doctor query (FDQuery_YiShengXinXi, FDQuery_ShanChuZhe): every
    // operator not locked, by department name and then by name, with USERSN,
    // USERNAME, DEPTSN, USERSEX, DEPTNAME and the text they are shown by,
    // MC_A0: the name, two blanks and the department in square brackets.
    // Database errors raise EPardexaError.
    TQueryRows ReadDoctorList();

private:
    TMyDataModule &m_dm;
};
