#ifndef PANEKIT_GCMSTREAM_H
#define PANEKIT_GCMSTREAM_H

#include "panekit_export.h"

#include <cstddef>
#include <vector>

namespace panekit {

// The container's streaming AES-256-GCM (no additional data), block by
// block from wherever the bytes are. A 32-byte key and a 12-byte IV, else
// isValid() is false and every call fails.
class PANEKIT_EXPORT GcmStream
{
public:
    GcmStream(bool encrypt, const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv);
    ~GcmStream();
    GcmStream(const GcmStream &) = delete;
    GcmStream &operator=(const GcmStream &) = delete;

    bool isValid() const { return m_ctx != nullptr; }
    // n bytes of in to n bytes of out; out may be in.
    bool update(const unsigned char *in, unsigned char *out, size_t n);
    // Ends encryption and gives the 16-byte tag.
    bool finishEncrypt(unsigned char *tag);
    // Ends decryption; false when the 16-byte tag does not match.
    bool finishDecrypt(const unsigned char *tag);

private:
    void *m_ctx = nullptr;
};

} // namespace panekit

#endif
