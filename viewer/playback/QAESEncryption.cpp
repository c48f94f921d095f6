/*
 * Enciphers and deciphers byte arrays with AES-128-CBC through libcrypto's EVP calls. Both
 * directions meet in run(); encode() pads first, while decode() leaves the pad for the caller to
 * strip with removePadding(). Failures come back as an empty array.
 */
#include "QAESEncryption.h"

#include <openssl/evp.h>

#include <memory>

QAESEncryption::QAESEncryption(Aes, Mode, Padding, const QByteArray& key, const QByteArray& iv)
    : key(key)
    , iv(iv)
{
}

QByteArray QAESEncryption::decode(const QByteArray& rawText) const
{
    if (rawText.size() % kBlockSize != 0)
        return QByteArray();
    return run(rawText, false);
}

QByteArray QAESEncryption::encode(const QByteArray& plainText) const
{
    QByteArray padded = plainText;
    // The 0x80 byte goes on even when the text already fills its blocks: 5 bytes become 16, and 16
    // become 32.
    padded.append(char(0x80));
    while (padded.size() % kBlockSize != 0)
        padded.append('\0');
    return run(padded, true);
}

QByteArray QAESEncryption::removePadding(const QByteArray& padded)
{
    int end = padded.size();
    while (end > 0 && padded.at(end - 1) == '\0')
        --end;
    // Bytes 41 80 00 00 leave end at 2 and come back as 41.
    if (end == 0 || static_cast<unsigned char>(padded.at(end - 1)) != 0x80)
        return padded;
    return padded.left(end - 1);
}

// The padding is ours, so libcrypto's own (PKCS#7) is off: input and output
// are whole blocks of the same length.
QByteArray QAESEncryption::run(const QByteArray& input, bool encipher) const
{
    // libcrypto takes bare pointers and reads 16 bytes from each, so a shorter array must be
    // stopped here.
    if (key.size() != kKeySize || iv.size() != kBlockSize || input.isEmpty())
        return QByteArray();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx)
        return QByteArray();
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v, encipher ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return QByteArray();
    // libcrypto asks for room of up to one block beyond the input; the resize below cuts it to
    // what was written.
    QByteArray out(input.size() + kBlockSize, '\0');
    int written = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         input.size())
            != 1
        || EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        return QByteArray();
    out.resize(written + last);
    return out;
}
