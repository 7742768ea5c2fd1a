#ifndef PANEKIT_ENCRYPTION_H
#define PANEKIT_ENCRYPTION_H

#include "panekit_export.h"

#include <cstdint>
#include <string>
#include <vector>

// Key pairs, RSA, ECDSA (secp256k1, SHA-256), AES-256-GCM and signed,
// encrypted container files, on libcrypto's EVP interface. Keys are PEM
// files named by path, never built in; a key file is written as a new file
// renamed over the path, 0600 for a private key and 0644 for a public one.
// Every operation returns true on success; failures it reports print one
// line to standard error.
//
// Container: header[64] | L1 (BE32) | AES key wrapped with the RSA private
// key [256] | IV [12] | ciphertext [L1] | GCM tag [16] | L2 (BE32) |
// ECDSA signature [L2] over everything before L2. The wrapped key can be
// read by any holder of the RSA public key: containers are signed, not
// secret, and stored ones rely on that.
class PANEKIT_EXPORT Encryption
{
public:
    Encryption();
    ~Encryption();

    bool generateRSAKeyPair(const std::string &privateKeyFile, const std::string &publicKeyFile);
    bool generateECDSAKeyPair(const std::string &privateKeyFile, const std::string &publicKeyFile);

    bool rsaEncrypt(const std::vector<unsigned char> &data, const std::string &publicKeyFile,
                    std::vector<unsigned char> &encrypted);
    bool rsaDecrypt(const std::vector<unsigned char> &encrypted, const std::string &privateKeyFile,
                    std::vector<unsigned char> &decrypted);
    bool rsaEncryptWithPrivateKey(const std::vector<unsigned char> &data, const std::string &privateKeyFile,
                                  std::vector<unsigned char> &encrypted);
    bool rsaDecryptWithPublicKey(const std::vector<unsigned char> &encrypted, const std::string &publicKeyFile,
                                 std::vector<unsigned char> &decrypted);

    bool ecdsaSign(const std::vector<unsigned char> &data, const std::string &privateKeyFile,
                   std::vector<unsigned char> &signature);
    bool ecdsaSignFile(const std::string &filePath, const std::string &privateKeyFile,
                       std::vector<unsigned char> &signature);
    bool ecdsaVerify(const std::vector<unsigned char> &data, const std::vector<unsigned char> &signature,
                     const std::string &publicKeyFile);

    bool aes256gcmEncrypt(const std::vector<unsigned char> &plaintext, const std::vector<unsigned char> &key,
                          const std::vector<unsigned char> &iv, std::vector<unsigned char> &ciphertext,
                          std::vector<unsigned char> &tag);
    bool aes256gcmDecrypt(const std::vector<unsigned char> &ciphertext, const std::vector<unsigned char> &key,
                          const std::vector<unsigned char> &iv, const std::vector<unsigned char> &tag,
                          std::vector<unsigned char> &plaintext);

    // Whole files of at most 10 MiB.
    bool readFile(const std::string &path, std::vector<unsigned char> &data);
    bool writeFile(const std::string &path, const std::vector<unsigned char> &data);

    // Builds the container in "<outputFile>.tmp" (created anew, never
    // through a link), syncs it and renames it over outputFile; header may
    // be null (64 zero bytes). Inputs of 2^32 bytes or more are refused.
    bool encryptFile(const std::string &inputFile, const std::string &outputFile,
                     const std::string &rsaPrivateKeyFile, const std::string &ecdsaPrivateKeyFile,
                     const unsigned char *header);
    // Verifies the signature before any key is unwrapped, then decrypts
    // into a private temporary while hashing the signed part again; output
    // and header (may be null) are written only once the tag checks and the
    // file read the same both times. A failure leaves an old output alone.
    bool decryptFile(const std::string &inputFile, const std::string &outputFile,
                     const std::string &rsaPublicKeyFile, const std::string &ecdsaPublicKeyFile,
                     unsigned char *header);

    // Appends the AES-256-GCM ciphertext of inputFile to outputFile.
    bool encryptFileChunked(const std::string &inputFile, const std::string &outputFile,
                            const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv,
                            std::vector<unsigned char> &tag);
    // Decrypts length bytes at offset 336 of inputFile; outputFile is
    // replaced only when the tag checks.
    bool decryptFileChunked(const std::string &inputFile, const std::string &outputFile,
                            const std::vector<unsigned char> &key, const std::vector<unsigned char> &iv,
                            const std::vector<unsigned char> &tag, uint32_t length);
};

#endif
