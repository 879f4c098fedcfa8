/*
 * Checks Rq5Process's conversion between a zone row's parameters and its 16-byte record. A fresh
 * row encodes to a fixed record. A decoded record lands only in its own row and encodes back byte
 * for byte. The fixture runs Init before each test, so the parameter table starts at its creation
 * values.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "device/Rq5Parameters.h"
#include "device/Rq5Process.h"
#include "toolkit/params/PARAMETER_TABLE.h"

namespace
{

struct ProcessRows : ::testing::Test
{
    void SetUp() override { process.Init(); }
    PARAMETER_TABLE& Table() { return *process.GetParameterTable(); }
    Rq5Process process;
};

}

TEST_F(ProcessRows, ARowAtItsCreationValuesEncodesAsTheFactoryRecord)
{
    u8 out[ZONE_BLOCK_SIZE];
    // Filling with 0xAA makes any byte that EncodeBlock leaves unwritten differ from the expected
    // record, so the compare fails.
    std::memset(out, 0xAA, sizeof out);
    process.EncodeBlock(3, 5, out);
    const u8 expected[ZONE_BLOCK_SIZE] = {0, 0, 0, 220, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(out, expected, sizeof out));
}

TEST_F(ProcessRows, ARecordDecodesIntoItsOwnRowAndComesBackUnchanged)
{
    // Enabled, range 0x2460, scale on, Lydian (20) in key 7, transposition -12, bend 35, channel 9, delay 40.
    u8 record[ZONE_BLOCK_SIZE] = {0x01, 0x24, 0x60, 0xF4, 0, 0, 9, 36, 0x2A, 0x75, 40, 0, 0, 0, 0, 0};
    process.DecodeBlock(record, 2, 5);

    EXPECT_EQ(Table().GetValue(ZoneParameterIndex(2, 5, ZONE_ENABLE)), 1.0f);
    EXPECT_EQ(Table().GetValue(ZoneParameterIndex(2, 5, ZONE_SCALE)), 20.0f);
    EXPECT_EQ(Table().GetValue(ZoneParameterIndex(2, 5, ZONE_KEY)), 7.0f);
    EXPECT_EQ(Table().GetValue(ZoneParameterIndex(2, 5, ZONE_CHANNEL)), 9.0f);
    EXPECT_EQ(Table().GetValue(ZoneParameterIndex(2, 5, ZONE_NOTE_DELAY)), 40.0f);
    // The range bytes 0x24 then 0x60 are expected to read back as the text "6024", with the second
    // byte's digits first.
    EXPECT_STREQ(static_cast<const char*>(Table().GetData(ZoneParameterIndex(2, 5, ZONE_NOTE_RANGE))), "6024");

    u8 neighbour[ZONE_BLOCK_SIZE];
    process.EncodeBlock(2, 4, neighbour);
    EXPECT_EQ(neighbour[0], 0) << "the row before is untouched";
    process.EncodeBlock(3, 5, neighbour);
    EXPECT_EQ(neighbour[0], 0) << "the same row of the next configuration is untouched";

    u8 again[ZONE_BLOCK_SIZE];
    process.EncodeBlock(2, 5, again);
    // Comparing against the input record shows that every byte the decode took in is written back
    // out by the encode.
    EXPECT_EQ(0, std::memcmp(record, again, sizeof again));
}
