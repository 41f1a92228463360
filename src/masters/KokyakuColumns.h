#pragma once
// The columns of the customer screen's list.
namespace kokyaku {
inline constexpr int colCheck = 0;
inline constexpr int colCode = 1;
inline constexpr int col顧客名 = 2;
inline constexpr int col郵便番号 = 3;
inline constexpr int col住所1 = 4;
inline constexpr int col住所2 = 5;
inline constexpr int col電話番号 = 6;
inline constexpr int col顧客区分 = 7;
inline constexpr int colふりがな = 8;
// No column of the grid: kept hidden.
inline constexpr int colFAX = 9;
inline constexpr int col敬称 = 10;
}  // namespace kokyaku
