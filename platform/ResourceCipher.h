#pragma once

#include "toolkit/core/CCTypes.h"

// The image archive's blob cipher: Blowfish with a per-blob key, CBC with a
// zero vector and little-endian halves; a tail shorter than a block stays plain.
struct ResourceCipherState
{
    u32 p[18];
    u32 s[4][256];
};

void ResourceCipherBlock(const ResourceCipherState& state, u32* left, u32* right);
void ResourceDecipherBlock(const ResourceCipherState& state, u32* left, u32* right);

// Standard Blowfish key schedule over the initial tables.
void ResourceCipherSetKey(ResourceCipherState& state, const u8 key[16]);

// The blob key: the archive's key block mixed with the resource id's two low bytes.
void ResourceCipherBlobKey(u32 archiveIndex, u32 resourceId, u8 key[16]);

// The resource-data hook: deciphers size bytes at data in place. Returns the
// last word written, or 0 when there is no whole block.
u32 DecipherResourceData(u32 archiveIndex, u32 resourceId, u32* data, u32 size);

// CBC decryption of separate block ranges is independent, so a large blob is split over
// several threads. Starting one costs about as much as deciphering 32 KB. The archive is
// deciphered while the framework starts, and every thread beside it slows that start:
// with two the editor's first paint comes soonest, with four it comes later than with one.
constexpr u32 kDecipherBytesPerThread = 64u << 10;
constexpr u32 kMaxDecipherThreads = 2;

// The threads DecipherResourceData takes for a blob of size bytes.
u32 ResourceDecipherThreads(u32 size);

// DecipherResourceData split over the given number of threads (clamped to 1 ... the
// cap and to one per block): the same bytes and result for every count.
u32 DecipherResourceDataOn(u32 threads, u32 archiveIndex, u32 resourceId, u32* data, u32 size);

// The packer's inverse of DecipherResourceData.
void EncipherResourceData(u32 archiveIndex, u32 resourceId, u8* data, u64 size);
