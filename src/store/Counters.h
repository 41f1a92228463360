#pragma once
// The number counters of the single 自社情報 row: the highest estimate
// number (見積書番号max) and the highest customer code (顧客番号MAX). A
// counter only grows; the maintenance's deletes set it back to Null.
#include "platform/db/Database.h"

#include <optional>

namespace store {

enum class Counter {
    EstimateNumber,  // 見積書番号max: the next estimate number is this plus 1
    CustomerCode,    // 顧客番号MAX
};

struct CounterValue {
    bool hasRow = false;                 // 自社情報 has a row
    std::optional<qint64> value;         // nullopt: Null or an empty text
};

// The stored counter; nullopt when 自社情報 cannot be read.
std::optional<CounterValue> readCounter(vk::Database& db, Counter c);

// Raises the counter to n when n is larger; a counter never set becomes n,
// at least 1. Without a 自社情報 row the estimate counter adds one; the
// customer counter is then left alone. Runs inside the caller's transaction
// when there is one. False (and lastError()) when the write failed.
bool raiseCounter(vk::Database& db, Counter c, qint64 n);

// Sets the counter back to Null (the maintenance's deletes).
bool clearCounter(vk::Database& db, Counter c);

}  // namespace store
