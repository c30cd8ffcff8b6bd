// The program's data list: items read in order as text, numbers or integers, lists switched
// and restarted, and reading past the end (or with no list) ending the program with code 20.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "corvid/app.h"
#include "corvid/core.h"
#include "support/child_program.h"
#include "support/fatal_end.h"
#include "support/scratch_folder.h"

namespace corvid::testing {
namespace {

// Eight items of mixed kinds, at positions 0 to 7, read back as text, numbers and integers below.
const DataItem kLevels[] = {"Castle", 12, 0.75, "  42.9 knights", -3.99, 1e12, "", "x"};

TEST(DataList, ItemsAreReadInOrderAndConvertedAsAsked) {
    DataList levels(kLevels);
    RestoreData(levels);
    EXPECT_STREQ(ReadDataText().c_str(), "Castle");
    EXPECT_STREQ(ReadDataText().c_str(), "12");
    EXPECT_STREQ(ReadDataText().c_str(), "0.75");
    EXPECT_STREQ(ReadDataText().c_str(), "  42.9 knights");
    // Position counts the items read, so four reads leave it at 4.
    EXPECT_EQ(levels.position, 4);

    // Restoring rewinds to the first item; numbers are read from leading text, so "  42.9 knights"
    // gives 42.9.
    RestoreData(levels);
    EXPECT_EQ(ReadDataNumber(), 0) << "a text without a number reads as 0";
    EXPECT_EQ(ReadDataNumber(), 12);
    EXPECT_EQ(ReadDataNumber(), 0.75);
    EXPECT_EQ(ReadDataNumber(), 42.9);
    EXPECT_EQ(ReadDataNumber(), -3.99);

    RestoreData(levels);
    // Integers cut toward zero (0.75 to 0, -3.99 to -3), 1e12 is held at the int32 maximum, and ""
    // and "x" give 0; eight reads bring the position to the count.
    const std::vector<int32_t> expected = {0, 12, 0, 42, -3, std::numeric_limits<int32_t>::max(), 0, 0};
    for (int32_t value : expected) EXPECT_EQ(ReadDataInt(), value);
    EXPECT_EQ(levels.position, levels.count);
}

// Switching lists leaves the other list's position as it was (nameList stays at 1); restoring a
// list starts it again.
TEST(DataList, EachListKeepsItsOwnPosition) {
    static const DataItem names[] = {"ann", "bob"};
    static const DataItem ages[] = {31, 42};
    DataList nameList(names);
    DataList ageList(ages);
    RestoreData(nameList);
    EXPECT_STREQ(ReadDataText().c_str(), "ann");
    RestoreData(ageList);
    EXPECT_EQ(ReadDataInt(), 31);
    EXPECT_EQ(nameList.position, 1);
    RestoreData(nameList);
    EXPECT_STREQ(ReadDataText().c_str(), "ann") << "restoring starts the list again";
}

// The run log after the statement ended the program (line 8 of module 3).
std::vector<std::string> RunLogAfterFatalRead(const std::function<void()>& statement) {
    return RunLogAfterFatalEnd(statement, 3, 8);
}

TEST(DataList, ReadingPastTheEndOrWithoutAListEndsTheProgramOutOfData) {
    const std::vector<std::string> endRecord = {"-End On Line", "20", "7", "8", "3"};
    // A single item, so any second read is past the end.
    static const DataItem one[] = {5};
    const std::vector<std::function<void()>> roads = {
        [] {
            static DataList list(one);
            RestoreData(list);
            ReadDataInt();
            ReadDataInt();
        },
        [] {
            static DataList list(one);
            RestoreData(list);
            ReadDataNumber();
            ReadDataText();
        },
        [] {
            // A default list has no items, so the very first read runs out of data.
            static DataList empty;
            RestoreData(empty);
            ReadDataNumber();
        },
    };
    for (const auto& road : roads) EXPECT_EQ(RunLogAfterFatalRead(road), endRecord);
}

}  // namespace
}  // namespace corvid::testing
