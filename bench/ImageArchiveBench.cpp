#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <vector>

#include "PeerRatio.h"

#include "platform/ResourceCipher.h"
#include "toolkit/draw/CCBitmapCache.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"

namespace
{
const u32 kIds[] = {200, 128, 131, 132, 133, 134, 129, 172, 206, 207, 208, 402, 401, 400,
                    170, 171, 135, 136, 137, 138, 139, 140, 141, 144, 150, 213, 142, 143,
                    145, 146, 211, 212, 214, 148, 149, 147, 160, 161, 209, 210};

// Loading every image of the page from the built archive, deciphering each blob.
void LoadWholeArchive(benchmark::State& state)
{
    CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
    CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
    CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
    CCInitToolkit();
    for (auto _ : state)
    {
        CCBitmapCache* cache = CCGetBitmapCache();
        for (u32 id : kIds)
            benchmark::DoNotOptimize(cache->GetBitmap(id, 1));
        cache->ReleaseAll();
    }
    CCExitToolkit();
}
BENCHMARK(LoadWholeArchive)->Unit(benchmark::kMillisecond);

// The per-blob key schedule alone (521 block encipherings).
void DecipherOneSmallBlob(benchmark::State& state)
{
    std::vector<u32> blob(16);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecipherResourceData(0, 136, blob.data(), 64));
}
BENCHMARK(DecipherOneSmallBlob);

// OpenSSL's Blowfish CBC decryption (the legacy provider's), key set once outside the timing,
// as `openssl speed -evp bf-cbc -decrypt` measures it.
class OpenSslBlowfish
{
public:
    OpenSslBlowfish()
    {
        legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        base = OSSL_PROVIDER_load(nullptr, "default");
        cipher = EVP_CIPHER_fetch(nullptr, "BF-CBC", nullptr);
        ctx = EVP_CIPHER_CTX_new();
        const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        const unsigned char iv[8] = {};
        ok = cipher && ctx &&
             EVP_DecryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_key_length(ctx, 16) == 1 && EVP_DecryptInit_ex(ctx, nullptr, nullptr, key, iv) == 1 &&
             EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    }
    ~OpenSslBlowfish()
    {
        EVP_CIPHER_CTX_free(ctx);
        EVP_CIPHER_free(cipher);
        if (base)
            OSSL_PROVIDER_unload(base);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
    }
    OpenSslBlowfish(const OpenSslBlowfish&) = delete;
    OpenSslBlowfish& operator=(const OpenSslBlowfish&) = delete;

    void Decrypt(u8* data, int size)
    {
        int written = 0;
        EVP_DecryptUpdate(ctx, data, &written, data, size);
    }

    bool ok = false;

private:
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* base = nullptr;
    EVP_CIPHER* cipher = nullptr;
    EVP_CIPHER_CTX* ctx = nullptr;
};

// The page background's size, key schedule included, deciphered as the editor does it (the
// resource-data hook, which splits so large a blob over threads), against OpenSSL on as many bytes.
void DecipherBackgroundVsOpenSsl(benchmark::State& state)
{
    std::vector<u32> ours(640 * 480);
    std::vector<u32> theirs(ours.size());
    OpenSslBlowfish openssl;
    if (!openssl.ok)
    {
        state.SkipWithError("OpenSSL has no Blowfish (legacy provider)");
        return;
    }
    const u32 bytes = u32(ours.size() * 4);
    const bool editorPath = state.range(0) == 0;
    MeasureAgainstPeer(
        state, 1.0, 1,
        [&] {
            benchmark::DoNotOptimize(editorPath ? DecipherResourceData(0, 200, ours.data(), bytes)
                                                : DecipherResourceDataOn(1, 0, 200, ours.data(), bytes));
        },
        [&] { openssl.Decrypt(reinterpret_cast<u8*>(theirs.data()), int(bytes)); });
    state.counters["threads"] = editorPath ? ResourceDecipherThreads(bytes) : 1;
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes));
}
// 0: the editor's path (as many threads as the hook takes); 1: one thread, core for core with OpenSSL.
BENCHMARK(DecipherBackgroundVsOpenSsl)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
} // namespace
