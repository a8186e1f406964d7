#pragma once

#include <vector>

#include "SqliteDatabase.h"
#include "engine/sdk/AnalyticsRecords.h"

namespace engine::sdk {

// What one frame logged; stored in one transaction.
struct AnalyticsBatch {
    std::vector<RecordedEvent> events;
    std::vector<RecordedUserProperty> userProperties;
    bool empty() const { return events.empty() && userProperties.empty(); }
};

// The tables of an analytics database: events, their parameters in order (the value column has
// no declared type, so integers, doubles and text keep their own), and user properties by key.
void CreateAnalyticsSchema(SqliteDatabase& db);
bool HasAnalyticsSchema(SqliteDatabase& db);
// Writes the batch in one transaction; on failure the transaction is rolled back and rethrown.
void WriteAnalyticsBatch(SqliteDatabase& db, const AnalyticsBatch& batch);
AnalyticsRecords ReadAnalyticsRecords(SqliteDatabase& db);

}  // namespace engine::sdk
