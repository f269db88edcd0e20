#pragma once
// Calendar dates as the change history keeps them: whole days since
// 1899-12-30, as the class library's TDateTime.
namespace model {

// False (and date untouched) when year, month and day form no valid date.
bool TryEncodeDate(int year, int month, int day, double& date);

}  // namespace model
