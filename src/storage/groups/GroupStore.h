#pragma once

#include "platform/db/Table.h"
#include "readings/data/DataSet.h"
#include "storage/groups/Statements.h"
#include "trend/data/Survey.h"

#include <vector>

namespace sonmetra {

namespace db {
class Connection;
} // namespace db

namespace storage {

// The declared fields of [group], as the program opens it: GID, Time, Sen, Rem, Vel, Mat, the
// first four with the captions the Data Management grid shows.
std::vector<db::FieldDef> groupTableFields();

// The most readings a load takes: the most a data set's count can express.
inline constexpr int MaxLoadedReadings = 65535;

// Saves readings 1..Count of `rec` as a new group with the parameters of `row` (its gid is
// ignored): the group number is the largest stored one plus one; the group row and one row per
// reading are written in one transaction, so a failure at any statement stores nothing and throws
// PlatformError with the engine's message. Connects `connection` if needed. Returns the number
// given to the group. Nothing is written for an empty data set (returns 0).
qint64 saveGroup(db::Connection& connection, GroupRow row, const TDataRec& rec);

// Reads the current row of the open group table and its readings, in DID order, at most
// MaxLoadedReadings of them. A NULL that cannot be converted, a reading that is not finite once
// kept in single precision (the message names the group and the reading's place), or a failing
// statement, throws PlatformError. A row whose GID is NULL loads without readings. The group number
// put into the statement is the stored whole number, written by the program.
LoadedGroup loadGroup(db::Connection& connection, const db::Table& groups);

// Row `row` of the open group table as a survey: its number, time (invalid when NULL or no
// date), parameters, and each reading at its own number (DID), so that reading k stays point k
// even where the group lacks a number; a NULL reading is NaN. A reading that does not convert, or
// is not finite in single precision, throws PlatformError naming the group and the number.
trend::Survey loadSurvey(db::Connection& connection, const db::Table& groups, int row);

} // namespace storage
} // namespace sonmetra
