#pragma once

#include "toolkit/core/CCTypes.h"

// The 16-byte record of one zone row: the payload of zone-row requests and the
// unit of both settings files. Multi-byte fields are little-endian.
constexpr u32 ZONE_BLOCK_SIZE = 16;

struct ZoneBlock
{
    u8 bytes[ZONE_BLOCK_SIZE];
};

// The 16 parameters of one zone row, addressed by their offset in the row,
// through the parameter table's accessors (absent slots answer 0 / null and
// ignore writes, as the table does).
class ZoneRowParameters
{
public:
    virtual ~ZoneRowParameters() = default;
    virtual f32 GetValue(u32 offset) const = 0;
    virtual u8 GetByte(u32 offset) const = 0;
    virtual u8 GetScaled(u32 offset, u8 n) const = 0;
    virtual const void* GetData(u32 offset) const = 0;
    virtual void SetValue(u32 offset, f32 value) = 0;
    virtual void SetValueRatio(u32 offset, u8 a, u8 b) = 0;
    virtual void SetFromByte(u32 offset, u8 byte) = 0;
    virtual void SetData(u32 offset, const void* source) = 0;
};

// Adapts a parameter table (PARAMETER_TABLE or any type with its accessors)
// to one zone row starting at the table index rowBase.
template <class Table>
class ZoneRowOfTable : public ZoneRowParameters
{
public:
    ZoneRowOfTable(Table& table, i64 rowBase) : table(table), rowBase(rowBase) {}
    f32 GetValue(u32 offset) const override { return table.GetValue(rowBase + offset); }
    u8 GetByte(u32 offset) const override { return table.GetByte(rowBase + offset); }
    u8 GetScaled(u32 offset, u8 n) const override { return table.GetScaled(rowBase + offset, n); }
    const void* GetData(u32 offset) const override { return table.GetData(rowBase + offset); }
    void SetValue(u32 offset, f32 value) override { table.SetValue(rowBase + offset, value); }
    void SetValueRatio(u32 offset, u8 a, u8 b) override { table.SetValueRatio(rowBase + offset, a, b); }
    void SetFromByte(u32 offset, u8 byte) override { table.SetFromByte(rowBase + offset, byte); }
    void SetData(u32 offset, const void* source) override { table.SetData(rowBase + offset, source); }

private:
    Table& table;
    i64 rowBase;
};

// Fills out from the row's parameters. A keptScaleWord other than 0 goes into the
// scale bytes as it stands, in place of the row's scale and key.
void ZoneBlockEncode(const ZoneRowParameters& row, u8 out[ZONE_BLOCK_SIZE], u16 keptScaleWord = 0);
// Sets the row's parameters from block, without notification. A note delay above
// the device's last step is taken as that step and corrected in block. Gives the
// scale word when no scale has its mask (the row then shows no scale), else 0:
// whoever keeps the row keeps that word, so that writing the row loses nothing.
u16 ZoneBlockDecode(u8 block[ZONE_BLOCK_SIZE], ZoneRowParameters& row);
