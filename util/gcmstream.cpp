// Runs AES-256-GCM over data handed in piece by piece, on one libcrypto context held from
// constructor to destructor. The constructor fixes key, IV and direction; update() calls follow in
// data order, then the one finish call that matches the direction. Decrypted bytes leave update()
// before the tag is checked, so a caller must hold them back until finishDecrypt() returns true.
#define OPENSSL_API_COMPAT 30000
#define OPENSSL_NO_DEPRECATED

#include "util/gcmstream.h"

#include <openssl/evp.h>

#include <climits>

namespace panekit {

namespace {
EVP_CIPHER_CTX *ctxOf(void *p)
{
    return static_cast<EVP_CIPHER_CTX *>(p);
}
} // namespace

GcmStream::GcmStream(bool encrypt, const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv)
{
    if (key.size() != 32 || iv.size() != 12)
        return;
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    if (ctx && EVP_CipherInit_ex2(ctx, EVP_aes_256_gcm(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1)
        m_ctx = ctx;
    else
        EVP_CIPHER_CTX_free(ctx);
}

GcmStream::~GcmStream()
{
    EVP_CIPHER_CTX_free(ctxOf(m_ctx));
}

bool GcmStream::update(const unsigned char *in, unsigned char *out, size_t n)
{
    if (!m_ctx || n > size_t(INT_MAX))
        return false;
    int outLen = 0;
    return EVP_CipherUpdate(ctxOf(m_ctx), out, &outLen, in, int(n)) == 1 && size_t(outLen) == n;
}

bool GcmStream::finishEncrypt(unsigned char *tag)
{
    unsigned char rest[16];
    int restLen = 0;
    return m_ctx && EVP_CipherFinal_ex(ctxOf(m_ctx), rest, &restLen) == 1 && restLen == 0
           && EVP_CIPHER_CTX_ctrl(ctxOf(m_ctx), EVP_CTRL_GCM_GET_TAG, 16, tag) == 1;
}

bool GcmStream::finishDecrypt(const unsigned char *tag)
{
    unsigned char rest[16];
    int restLen = 0;
    // The expected tag has to be set before the final call, because that call does the comparison.
    return m_ctx && EVP_CIPHER_CTX_ctrl(ctxOf(m_ctx), EVP_CTRL_GCM_SET_TAG, 16, const_cast<unsigned char *>(tag)) == 1
           && EVP_CipherFinal_ex(ctxOf(m_ctx), rest, &restLen) == 1 && restLen == 0;
}

} // namespace panekit
