/*
 * Two filters with one length limit: Clean prepares the text an edit commits, and Accept filters
 * text as it is typed or pasted.
 */
#include "toolkit/text/CCEditText.h"

#include <algorithm>
#include <cstring>

bool CCEditText::Clean(const char* typed, u16 maxLen, char (&out)[CCEDIT_TEXT_SIZE])
{
    out[0] = '\0';
    if (typed == nullptr)
        return false;
    // The limit is the smaller of maxLen and 127; maxLen 0 leaves nothing, so Clean returns false.
    const std::size_t limit = std::min<std::size_t>(maxLen, CCEDIT_TEXT_SIZE - 1);
    std::size_t n = ::strnlen(typed, limit);
    char cleaned[CCEDIT_TEXT_SIZE];
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto c = static_cast<unsigned char>(typed[i]);
        cleaned[i] = (c < 32 || c == 127) ? ' ' : static_cast<char>(c);
    }
    std::size_t start = 0;
    while (start < n && cleaned[start] == ' ')
        ++start;
    while (n > start && cleaned[n - 1] == ' ')
        --n;
    if (n == start)
        return false;
    std::memcpy(out, cleaned + start, n - start);
    out[n - start] = '\0';
    return true;
}

std::string CCEditText::Accept(const char* typed, std::size_t kept, u16 maxLen)
{
    std::string accepted;
    const std::size_t limit = std::min<std::size_t>(maxLen, CCEDIT_TEXT_SIZE - 1);
    if (typed == nullptr || kept >= limit)
        return accepted;
    // Bytes from 0x80 up are dropped, not counted, and at most limit - kept bytes are taken; kept
    // 120 under limit 127 takes 7.
    for (const char* p = typed; *p != '\0' && accepted.size() < limit - kept; ++p)
    {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80)
            continue;
        accepted += (c < 32 || c == 127) ? ' ' : static_cast<char>(c);
    }
    return accepted;
}
